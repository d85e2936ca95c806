/*
 * Sends one message through Simple MAPI: TMAPIMail collects the properties, and Send passes them
 * to SendMapiMessage, which logs on when a default profile can be read, fills the sender,
 * attachment and recipient records, makes the send call and logs off. The message holds only
 * pointers into the caller's strings, the record vectors and the copies in MapiSendMemory, so all
 * of these must outlive that call. A session handle of 0 adds the new-session flag to the send
 * call and makes the logoff do nothing. A failed logon throws, while a failed send comes back as a
 * result code.
 */
#include "mail/send_mail.h"

#include <cstring>
#include <utility>

namespace torvena {

namespace {

constexpr const char* ProfileKeys[] = {
    "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles",
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles",
};

// The bit RequestReceipt adds to the send call's flags, where Simple MAPI reads it as
// MAPI_NEW_SESSION. The message's own flags, where a receipt request would go, stay 0.
constexpr mapi::FLAGS ReceiptRequested = 0x2;

// Simple MAPI does not write through the message's text pointers; the records merely declare
// them writable.
char* passed(const std::string& text) { return const_cast<char*>(text.c_str()); }

// Only the line is folded, and only ASCII a to z, so the prefix must be given in capitals:
// "cc:office" matches "CC:", but a prefix written "cc:" would match no line.
bool startsWithFolded(const std::string& line, std::string_view prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = line[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The text after the last "\", ":" or "/", or the whole path when it has none of them.
std::string_view fileNamePart(std::string_view path)
{
    // For "data/list.txt" the cut is at 4 and the rest from 5 on is "list.txt"; a path that ends
    // in a separator gives an empty name.
    const std::size_t cut = path.find_last_of("\\:/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Logs the session off when it is open. Its result and any exception from it do not matter.
void logoffQuietly(MapiLibrary& mapi, mapi::LHANDLE session) noexcept
{
    if (session == 0)
        return;
    // This also runs inside the catch block of SendMapiMessage, where an exception escaping from
    // here would end the program instead of letting the first one be rethrown.
    try {
        mapi.MAPILogoff(session, 0, 0, 0);
    } catch (...) {
    }
}

} // namespace

// Code 3 gives "MAPI Error 3: Logon failure". The unsigned code is turned into a signed one, so
// 0xFFFFFFFF reads "MAPI Error -1: Unknown Error Code: -1".
MapiError::MapiError(mapi::ULONG code)
    : std::runtime_error("MAPI Error " + std::to_string(std::int32_t(code)) + ": " +
                         MapiErrorText(std::int32_t(code))),
      code_(std::int32_t(code))
{
}

std::string MapiErrorText(std::int32_t code)
{
    // The index is the result code, so the order and the null entries must stay. Codes 0 and 7
    // have no text and get the "Unknown Error Code" wording, like a code outside 0 to 26.
    static const char* const texts[] = {
        nullptr,
        "User cancelled request",
        "General MAPI failure",
        "Logon failure",
        "Disk full",
        "Insufficient memory",
        "Access denied",
        nullptr,
        "Too many sessions",
        "Too many files open",
        "Too many recipients",
        "Attachment not found",
        "Failed to open attachment",
        "Failed to write attachment",
        "Unknown recipient",
        "Invalid recipient type",
        "No messages",
        "Invalid message",
        "Text too large.",
        "Invalid session",
        "Type not supported",
        "Ambiguous recipient",
        "Message in use",
        "Network failure",
        "Invalid edit fields",
        "Invalid recipients",
        "Not supported",
    };
    constexpr std::int32_t count = std::int32_t(sizeof texts / sizeof texts[0]);
    if (code >= 0 && code < count && texts[code] != nullptr)
        return texts[code];
    return "Unknown Error Code: " + std::to_string(code);
}

bool GetDefaultProfile(const Registry& registry, std::string& profileName)
{
    profileName.clear();
    for (const char* path : ProfileKeys) {
        const std::unique_ptr<RegistryKey> key = registry.openKey(RegistryRoot::CurrentUser, path);
        if (!key)
            continue;
        // The first key that opens decides; the second is consulted only when the first is missing.
        try {
            profileName = key->readString("DefaultProfile");
            return true;
        } catch (const RegistryError&) {
            profileName.clear();
            return false;
        }
    }
    return false;
}

char* MapiSendMemory::copy(const char* text)
{
    return text == nullptr ? nullptr : copy(std::string_view(text));
}

char* MapiSendMemory::copy(std::string_view text)
{
    auto block = std::make_unique<char[]>(text.size() + 1); // zero-filled, so the last byte ends the text
    std::memcpy(block.get(), text.data(), text.size());
    // When blocks_ grows, only the unique_ptrs move and the character arrays stay where they are,
    // so pointers handed out earlier remain valid.
    blocks_.push_back(std::move(block));
    return blocks_.back().get();
}

void* MapiSendMemory::copyBytes(const void* bytes, std::size_t size)
{
    if (bytes == nullptr || size == 0)
        return nullptr;
    auto block = std::make_unique<char[]>(size);
    std::memcpy(block.get(), bytes, size);
    blocks_.push_back(std::move(block));
    return blocks_.back().get();
}

mapi::ULONG ResolveRecipient(MapiLibrary& mapi, const std::string& text, MapiRecipDesc& entry,
                             MapiSendMemory& memory)
{
    MapiRecipDesc* resolved = nullptr;
    mapi::ULONG result = mapi.MAPIResolveName(0, 0, passed(text), 0, 0, &resolved);
    if (result == mapi::MAPI_E_UNKNOWN_RECIPIENT || result == mapi::MAPI_E_AMBIGUOUS_RECIPIENT) {
        // Cleared so that the test below judges only the record of the second call.
        resolved = nullptr;
        result = mapi.MAPIResolveName(0, 0, passed(text), mapi::MAPI_DIALOG, 0, &resolved);
    }
    if (result != mapi::SUCCESS_SUCCESS || resolved == nullptr)
        return result;

    try {
        entry.lpszName = memory.copy(resolved->lpszName);
        // A record without an address falls back to its name, so the entry's address is null only
        // when both are missing.
        entry.lpszAddress =
            memory.copy(resolved->lpszAddress != nullptr ? resolved->lpszAddress : resolved->lpszName);
        entry.lpEntryID = memory.copyBytes(resolved->lpEntryID, resolved->ulEIDSize);
        // The size follows the copy: where copyBytes returned null the size is 0, and the entry
        // never announces bytes it does not hold.
        entry.ulEIDSize = entry.lpEntryID != nullptr ? resolved->ulEIDSize : 0;
    } catch (...) {
        // Copying can run out of memory, and the record is not owned by any C++ object, so it has
        // to be freed by hand before the exception goes on.
        mapi.MAPIFreeBuffer(resolved);
        throw;
    }
    // The entry holds copies of everything, so the record can go before the send call.
    mapi.MAPIFreeBuffer(resolved);
    return result;
}

mapi::ULONG SendMapiMessage(const MapiServices& services, const std::string& senderName,
                            const std::string& senderAddress, const std::string& subject, const std::string& body,
                            const StringList* recipients, const StringList* attachments,
                            const StringList* attachmentNames, bool editDialog, bool resolveNames,
                            bool requestReceipt, mapi::LHANDLE& session)
{
    MapiLibrary& mapi = services.mapi;
    // Zero-filled, so a part that is not set below, such as the originator or an empty attachment
    // list, stays a null pointer or a count of 0.
    MapiMessage message{};

    std::string profileName;
    if (GetDefaultProfile(services.registry, profileName)) {
        const mapi::ULONG logon =
            mapi.MAPILogon(0, profileName.data(), nullptr, mapi::MAPI_NEW_SESSION, 0, &session);
        // This throw lies outside the try block below, so no logoff is attempted for a session
        // that never opened.
        if (logon != mapi::SUCCESS_SUCCESS) {
            session = 0;
            throw MapiError(logon);
        }
    }

    mapi::ULONG result = 0;
    try {
        // Everything the message points at lives in this scope and is released when it ends.
        MapiSendMemory memory;
        std::vector<MapiFileDesc> files;
        std::vector<MapiRecipDesc> recips;
        MapiRecipDesc sender{};

        if (!senderAddress.empty()) {
            sender.ulRecipClass = mapi::MAPI_ORIG;
            sender.lpszName = passed(senderName.empty() ? senderAddress : senderName);
            sender.lpszAddress = passed(senderAddress);
            message.lpOriginator = &sender;
        }

        message.lpszSubject = passed(subject);
        message.lpszNoteText = passed(body);

        if (attachments != nullptr && !attachments->empty()) {
            files.resize(attachments->size()); // zero-filled records
            for (std::size_t i = 0; i < files.size(); ++i) {
                const std::string& path = (*attachments)[i];
                files[i].nPosition = 0xFFFFFFFFu;
                files[i].lpszPathName = memory.copy(std::string_view(path));
                // The name list may be shorter than the attachment list: with two paths and one
                // name, the second attachment is named from its path. An empty line still counts
                // as a given name.
                files[i].lpszFileName = attachmentNames != nullptr && attachmentNames->size() > i
                                            ? memory.copy(std::string_view((*attachmentNames)[i]))
                                            : memory.copy(fileNamePart(path));
            }
            // The count and the pointer are taken after the only resize; growing the vector
            // afterwards could leave lpFiles pointing at freed records.
            message.nFileCount = mapi::ULONG(files.size());
            message.lpFiles = files.data();
        }

        if (recipients != nullptr && !recipients->empty()) {
            recips.resize(recipients->size()); // zero-filled records
            for (std::size_t i = 0; i < recips.size(); ++i) {
                // A copy, because the prefix is cut off it and the caller's list must stay
                // unchanged. It ends with each pass of the loop, so the entry's pointers must go
                // to copies in memory and not to this string.
                std::string text = (*recipients)[i];
                MapiRecipDesc& entry = recips[i];
                // The class comes from the prefix: "bcc:office" fails the "CC:" test at its first
                // letter, matches "BCC:", loses four characters and leaves "office" as a Bcc
                // recipient.
                if (startsWithFolded(text, "CC:")) {
                    entry.ulRecipClass = mapi::MAPI_CC;
                    text.erase(0, 3);
                } else if (startsWithFolded(text, "BCC:")) {
                    entry.ulRecipClass = mapi::MAPI_BCC;
                    text.erase(0, 4);
                } else {
                    entry.ulRecipClass = mapi::MAPI_TO;
                }
                if (resolveNames) {
                    ResolveRecipient(mapi, text, entry, memory);
                } else {
                    entry.lpszName = memory.copy(std::string_view(text));
                    entry.lpszAddress = memory.copy(std::string_view(text));
                }
            }
            message.nRecipCount = mapi::ULONG(recips.size());
            message.lpRecips = recips.data();
        }

        mapi::FLAGS flags = mapi::MAPI_LOGON_UI;
        if (editDialog)
            flags |= mapi::MAPI_DIALOG;
        if (requestReceipt)
            flags |= ReceiptRequested;
        if (session == 0)
            flags |= mapi::MAPI_LOGON_UI | mapi::MAPI_NEW_SESSION;
        result = mapi.MAPISendMail(0, services.applicationWindow, &message, flags, 0);
    } catch (...) {
        // The copies and records are already released here, since leaving the try block destroyed
        // them; only the session is still open.
        logoffQuietly(mapi, session);
        throw;
    }
    logoffQuietly(mapi, session);
    return result;
}

TMAPIMail::TMAPIMail(mapi::ULONG_PTR applicationWindow, MapiLibrary& mapi, const Registry& registry)
    : services_{mapi, registry, applicationWindow}
{
}

TMAPIMail::~TMAPIMail() = default;

bool TMAPIMail::Send()
{
    mapi::LHANDLE session = 0;
    const mapi::ULONG result =
        SendMapiMessage(services_, senderName_, senderAddress_, subject_, body_, &recipients_, &attachments_,
                        &attachmentNames_, editDialog_, resolveNames_, requestReceipt_, session);
    // Reached only when nothing was thrown. A request the user cancelled, code 1, is no exception:
    // it is kept here and Send returns false.
    lastResult_ = std::int32_t(result);
    return result == mapi::SUCCESS_SUCCESS;
}

} // namespace torvena
