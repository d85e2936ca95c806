#pragma once
// Unit SendMail: the mail component TMAPIMail, which sends one message through Simple MAPI, and
// its four routines MapiErrorText, GetDefaultProfile, SendMapiMessage and ResolveRecipient.
//
// Plain C++: every text is a byte string in the system's ANSI code page (Windows-1250) and goes to
// Simple MAPI as it is, ending in a zero byte. The component reaches Simple MAPI through a
// MapiLibrary table and the settings through a Registry, by default the process-wide ones.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapi.h"
#include "platform/registry.h"

namespace torvena {

// A list of lines, such as the recipients or the attachment paths.
using StringList = std::vector<std::string>;

// The platform services of one send.
struct MapiServices {
    MapiLibrary& mapi;
    const Registry& registry;
    // The application window, parent of the send call and of the mail client's windows. An opaque
    // handle that the caller supplies; 0 means none.
    mapi::ULONG_PTR applicationWindow = 0;
};

// A failed logon: what() is "MAPI Error %d: %s" with the code in signed decimal and its
// MapiErrorText.
class MapiError : public std::runtime_error {
public:
    explicit MapiError(mapi::ULONG code);
    std::int32_t code() const { return code_; }

private:
    std::int32_t code_;
};

// The English text of a Simple MAPI result code; "Unknown Error Code: N" for a code without one.
std::string MapiErrorText(std::int32_t code);

// Reads the name of the default messaging profile from the current user's registry. True when a
// profile key opened and its "DefaultProfile" value read as text (a missing value reads as empty);
// false, with an empty name, when no key opened or the value is not a text.
bool GetDefaultProfile(const Registry& registry, std::string& profileName);

// The memory of one send: every text and entry-identifier copy that the message's arrays point
// at. Each buffer is sized to what it holds; everything is released with the object.
class MapiSendMemory {
public:
    // A copy of the text with its closing zero byte; null for a null text.
    char* copy(const char* text);
    char* copy(std::string_view text);
    // A copy of `size` bytes; null when size is 0 or bytes is null.
    void* copyBytes(const void* bytes, std::size_t size);

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
};

// Looks the recipient text up in the address book and fills the entry's name, address and entry
// identifier with copies held by `memory`. A result of 14 or 21 (unknown or ambiguous recipient)
// is retried once with the mail client's dialog. On success the resolved record is released at
// once: its entry identifier is copied, so it stays valid for the send call. Returns the final
// result; on failure the entry's name, address and entry identifier are left as they were.
mapi::ULONG ResolveRecipient(MapiLibrary& mapi, const std::string& text, MapiRecipDesc& entry,
                             MapiSendMemory& memory);

// The whole send: logon with the default profile (when there is one), the message, the send call,
// the release of every copy and array, logoff. Returns the result of the send call.
//
// `recipients` and `attachments` may be null, which counts as empty; a null `attachmentNames`
// counts as a list without lines. A successful logon leaves the session handle in `session`.
// A failed logon sets `session` to 0 and throws MapiError before anything else happens. An
// exception from a later step still releases everything and logs the session off.
mapi::ULONG SendMapiMessage(const MapiServices& services, const std::string& senderName,
                            const std::string& senderAddress, const std::string& subject, const std::string& body,
                            const StringList* recipients, const StringList* attachments,
                            const StringList* attachmentNames, bool editDialog, bool resolveNames,
                            bool requestReceipt, mapi::LHANDLE& session);

// A non-visual component that sends one message. It has no owner: whoever creates it owns it (a
// local object or a unique_ptr) and its destruction frees its lists, also when Send has thrown.
//
// Properties, each a reader and a writer: Subject, Body, Recipients, Attachments, AttachmentNames,
// EditDialog, ResolveNames, RequestReceipt, SenderName, SenderAddress. The list readers give the
// component's own list, so lines can be added to it; the list writers copy the given lines.
//
// Recipient lines: "CC:" or "BCC:" at the start (any case) makes a Cc or Bcc recipient and is
// removed; every other line is a To recipient. AttachmentNames gives the display name of the
// attachment in the same line; without one the file-name part of the path is used (after its last
// "\", ":" or "/").
class TMAPIMail {
public:
    // EditDialog starts True, every other property empty or False, LastResult 0. Simple MAPI and
    // the registry are the platform's; the program's entry hands in its own.
    TMAPIMail(mapi::ULONG_PTR applicationWindow, MapiLibrary& mapi, const Registry& registry);
    TMAPIMail(const TMAPIMail&) = delete;
    TMAPIMail& operator=(const TMAPIMail&) = delete;
    ~TMAPIMail();

    // Sends the message that the properties describe, without a session of the caller's. True when
    // the send call returned 0; the code is kept in LastResult. Throws MapiError when the logon
    // fails, leaving LastResult as it was.
    bool Send();
    // The Simple MAPI result of the last Send that returned.
    std::int32_t LastResult() const { return lastResult_; }

    const std::string& Subject() const { return subject_; }
    void setSubject(const std::string& text) { subject_ = text; }
    const std::string& Body() const { return body_; }
    void setBody(const std::string& text) { body_ = text; }
    StringList& Recipients() { return recipients_; }
    const StringList& Recipients() const { return recipients_; }
    void setRecipients(const StringList& lines) { recipients_ = lines; }
    StringList& Attachments() { return attachments_; }
    const StringList& Attachments() const { return attachments_; }
    void setAttachments(const StringList& lines) { attachments_ = lines; }
    StringList& AttachmentNames() { return attachmentNames_; }
    const StringList& AttachmentNames() const { return attachmentNames_; }
    void setAttachmentNames(const StringList& lines) { attachmentNames_ = lines; }
    // Show the mail client's compose window.
    bool EditDialog() const { return editDialog_; }
    void setEditDialog(bool on) { editDialog_ = on; }
    // Look every recipient up in the address book.
    bool ResolveNames() const { return resolveNames_; }
    void setResolveNames(bool on) { resolveNames_ = on; }
    // Ask for a read receipt.
    bool RequestReceipt() const { return requestReceipt_; }
    void setRequestReceipt(bool on) { requestReceipt_ = on; }
    const std::string& SenderName() const { return senderName_; }
    void setSenderName(const std::string& text) { senderName_ = text; }
    // The message has a sender only when this is not empty.
    const std::string& SenderAddress() const { return senderAddress_; }
    void setSenderAddress(const std::string& text) { senderAddress_ = text; }

private:
    MapiServices services_;
    std::int32_t lastResult_ = 0;
    std::string subject_;
    std::string body_;
    std::string senderName_;
    std::string senderAddress_;
    StringList recipients_;
    StringList attachments_;
    StringList attachmentNames_;
    bool editDialog_ = true;
    bool resolveNames_ = false;
    bool requestReceipt_ = false;
};

} // namespace torvena
