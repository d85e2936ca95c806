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
// `window`. True when the mail client took the message; throws MapiError when the logon fails.
bool handOverByMapi(MapiLibrary& mapi, const Registry& registry, mapi::ULONG_PTR window, const std::string& subject,
                    const std::string& entriesPath);

} // namespace torvena
