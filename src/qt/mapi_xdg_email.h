#pragma once
// The Linux provider behind the Simple MAPI table: it hands a message to the desktop's mail client
// by starting xdg-email (Debian xdg-utils), which opens the client's compose window with the
// fields filled in. The user checks, edits and sends the message there.
//
// What each entry point does and returns:
//
// MAPILogon       There are no messaging profiles and no sessions. With a place for the handle it
//                 returns 0 and hands out the session handle 1, whatever the profile, password and
//                 flags; without one (lplhSession null) it returns 2 (MAPI_E_FAILURE).
// MAPILogoff      Returns 0 for every handle.
// MAPIResolveName There is no address book: a non-empty name resolves to itself. It returns 0 and
//                 hands back one block holding a record of class 1 (To) whose name and address are
//                 copies of the name, without an entry identifier. The flags (MAPI_DIALOG too) are
//                 not used: there is no dialog to show. A null or empty name returns 14
//                 (MAPI_E_UNKNOWN_RECIPIENT); a null lppRecip returns 2. On failure *lppRecip is
//                 set to null when it can be.
// MAPIFreeBuffer  Releases a block that MAPIResolveName handed out and returns 0; null also returns
//                 0. Any other pointer is left alone and returns 2.
// MAPISendMail    Needs MAPI_DIALOG: xdg-email can only open a compose window, never send on its
//                 own, so without that flag it starts nothing and returns 26
//                 (MAPI_E_NOT_SUPPORTED) rather than report a message as sent that was not.
//                 A null message returns 17 (MAPI_E_INVALID_MESSAGE), a recipient whose class is
//                 not 1, 2 or 3 returns 15 (MAPI_E_BAD_RECIPTYPE), and an attachment without a path
//                 returns 11 (MAPI_E_ATTACHMENT_NOT_FOUND), each before anything is started;
//                 so does a path with a backslash, an apostrophe, a comma or a control character,
//                 which no mail client would get whole (the user is told why).
//                 Otherwise it starts xdg-email with an argument vector (no shell is involved) and
//                 waits until it ends:
//                   exit status 0                     -> 0  (the compose window was handed the message)
//                   exit status 2 (file missing)      -> 11 (MAPI_E_ATTACHMENT_NOT_FOUND)
//                   exit status 5 (file not readable) -> 12 (MAPI_E_ATTACHMENT_OPEN_FAILURE)
//                   any other exit status, a signal   -> 2  (MAPI_E_FAILURE)
//                   xdg-email missing or not startable-> 2  (MAPI_E_FAILURE)
//                 The session handle, the logon flags and the other bits of flFlags are not used.
//
// The argument vector, in this order:
//   --utf8                       the texts below are UTF-8, converted from Windows-1250
//   --subject TEXT               when the subject is not null and not empty
//   --body TEXT                  when the body is not null and not empty
//   --attach PATH                one per attachment, in order
//   --to / --cc / --bcc ADDRESS  one per recipient, in order, by class
// Every text travels as the value of its option, so a text that begins with "-" or holds spaces,
// quotes or "mailto:" is never read as an option or a link. xdg-email refuses empty option values,
// so an empty subject or body is left out, and so is a recipient with neither an address nor a
// name (an unresolved one, or the bare prefix "BCC:"). A recipient's address is used when it is
// not empty, else its name. A relative attachment path that begins with "-" gets "./" in front, so
// that the tools inside xdg-email take it for the same file rather than an option. xdg-email has no
// field for the attachment's display name or for the sender; the file is attached under its own
// name and the mail client fills in the sender.
#include <map>
#include <memory>
#include <string>

#include <QString>

#include "qt/helper_process.h"
#include "platform/mapi.h"

namespace torvena {

class XdgEmailMapi final : public MapiLibrary {
public:
    // `program` is looked up on PATH when it holds no "/".
    explicit XdgEmailMapi(std::string program = "xdg-email", std::chrono::milliseconds grace = HelperGrace);

    // Where failures and notices for the user go.
    void setReports(HandOffReports reports) { reports_ = std::move(reports); }
    ~XdgEmailMapi() override;

    mapi::ULONG MAPILogon(mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszProfileName, mapi::LPSTR lpszPassword,
                          mapi::FLAGS flFlags, mapi::ULONG ulReserved, mapi::LHANDLE* lplhSession) override;
    mapi::ULONG MAPILogoff(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::FLAGS flFlags,
                           mapi::ULONG ulReserved) override;
    mapi::ULONG MAPIResolveName(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszName,
                                mapi::FLAGS flFlags, mapi::ULONG ulReserved, MapiRecipDesc** lppRecip) override;
    mapi::ULONG MAPIFreeBuffer(void* pv) override;
    mapi::ULONG MAPISendMail(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, MapiMessage* lpMessage,
                             mapi::FLAGS flFlags, mapi::ULONG ulReserved) override;

    // The handle MAPILogon hands out.
    static constexpr mapi::LHANDLE SessionHandle = 1;

private:
    struct ResolvedBlock;
    static void report(const std::function<void(const std::string&)>& to, const QString& text);

    std::string program_;
    std::chrono::milliseconds grace_;
    HandOffReports reports_;
    // The blocks MAPIResolveName handed out and MAPIFreeBuffer has not yet released, by address.
    std::map<void*, std::unique_ptr<ResolvedBlock>> blocks_;
};

// The process-wide Simple MAPI table: this provider behind the loader's table.
MapiLibrary& processMapiLibrary();
// The process-wide provider reports to these.
void reportHandOffsTo(HandOffReports reports);

} // namespace torvena
