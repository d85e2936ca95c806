#pragma once
// The texts with which the entries file is handed to the mail client: the subject in Windows-1250,
// like every text of the window, the body of the mailto route in UTF-8, as the link carries it.
#include <string>

#include "platform/mapi.h"
#include "platform/registry.h"

namespace torvena {

// The recipient the user replaces with the organiser's address in the compose window.
inline constexpr const char* MailPlaceholderRecipient = "sem_napiste_mailovu_adresu";

// "prihláška " and the club code, with the spaces at its end removed.
std::string clubMailSubject(const std::string& clubCode);
// The club subject, " na " and the race title line; a control character in it is a space.
std::string mailSubject(const std::string& clubCode, const std::string& raceTitle);
// The body of the mailto route: which file to attach, and to send the message. The path stays in
// the file system's own bytes, so that the text names the very file whatever letters its folder has
// (a control character in it is a space, as in the subject).
std::string mailBody(const std::string& entriesPath);

// The Simple MAPI route: one message to the placeholder recipient with the subject, an empty body
// and the entries file attached, shown in the mail client's compose window that belongs to
// `window`. Returns the send call's result, 0 when the mail client took the message; throws
// MapiError when the logon fails.
mapi::ULONG handOverByMapi(MapiLibrary& mapi, const Registry& registry, mapi::ULONG_PTR window, const std::string& subject,
                    const std::string& entriesPath);

// What a Simple MAPI hand-off leaves the window with: whether the mail button is usable, and what
// the user is told beyond what the mail client's provider said (UTF-8; empty: nothing). The button
// is usable again whenever the message may not have reached the mail client, so that every text
// asking the user to try again finds a button to press; it stays disabled only once the client
// took the message.
struct AfterHandOff {
    bool mailButtonUsable = false;
    std::string message;
    bool operator==(const AfterHandOff&) const = default;
};

// After the send call returned `sendResult`: 0, the client took the message; anything else (the
// user closed the compose window, the client or its provider failed) hands nothing over.
AfterHandOff afterMapiSend(mapi::ULONG sendResult);

// After a mail client that had taken the message ended with the exit status `exitStatus` other
// than 0 (-1: it was ended by a signal): the message may never have gone.
AfterHandOff afterMailClientFailed(int exitStatus);

} // namespace torvena
