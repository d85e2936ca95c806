#pragma once
// A word processor's lock beside the listing. LibreOffice (and OpenOffice before it) keeps no lock
// on a document that another program could see; it writes ".~lock.NAME#" beside every document it
// has open, one line "name,system user,host,time,profile;", and removes it when the document is
// closed. While it stands, the word processor shows the listing as it read it: rewriting the file
// under it changes nothing the user sees, and the shell's "open" only brings that window forward.
#include <optional>
#include <string>
#include <string_view>

#include "data/file_api.h"

namespace torvena {

struct OfficeLock {
    std::string user; // the name in the word processor's settings, else the system's user name
    std::string host;
};

// ".~lock.NAME#"
std::string officeLockName(std::string_view fileName);

// The lock's fields: a "\" takes the next character as it is, "," ends a field, ";" the line.
OfficeLock parseOfficeLock(std::string_view line);

// The lock beside `fileName` in `folder`, when there is one. A lock that cannot be read counts as
// a lock whose user and host are not known.
std::optional<OfficeLock> officeLockBeside(FileApi& files, const std::string& folder, std::string_view fileName);

// What the user is asked before the listing is written while the lock stands (UTF-8): the answer
// No, the default, keeps the old listing; Yes writes it all the same, for a lock that a word
// processor that ended without closing the document left behind.
std::string listingLockedQuestion(const OfficeLock& lock, std::string_view fileName);

} // namespace torvena
