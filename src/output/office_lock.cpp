/*
 * Finds a word processor's lock file beside a listing and words the question put before the
 * listing is overwritten. officeLockBeside reads the start of the lock file, parseOfficeLock
 * splits it into fields and cleans them for display, and listingLockedQuestion puts user and host
 * into the message. No lock gives no value, while a lock that cannot be read gives one with empty
 * fields, so a caller can still ask.
 */
#include "output/office_lock.h"

#include <vector>

#include "data/organiser_files.h"

namespace torvena {

namespace {

// A field as the message shows it: control characters as spaces, at most 64 bytes (whole UTF-8
// characters), without spaces at its ends.
std::string shown(std::string field)
{
    for (char& c : field)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    if (field.size() > 64) {
        std::size_t end = 64;
        // field[end] is the first byte cut off. While it is a continuation byte the cut would
        // split a character: a two-byte one at 63 and 64 moves end to 63 and is dropped whole.
        while (end > 0 && (static_cast<unsigned char>(field[end]) & 0xC0) == 0x80)
            --end;
        field.resize(end);
    }
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

std::string inQuotes(const std::string& text) { return "\xE2\x80\x9E" + text + "\xE2\x80\x9C"; }

} // namespace

std::string officeLockName(std::string_view fileName) { return ".~lock." + std::string(fileName) + "#"; }

OfficeLock parseOfficeLock(std::string_view line)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash as the last byte has nothing to escape and is kept as text.
        if (c == '\\' && i + 1 < line.size()) {
            fields.back() += line[++i];
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == ';' || c == '\n' || c == '\r') {
            break;
        } else {
            fields.back() += c;
        }
    }
    // A short or empty line still gives the three fields read below.
    fields.resize(std::max<std::size_t>(fields.size(), 3));
    OfficeLock lock{shown(fields[0]), shown(fields[2])};
    // Tested after shown, so a name of only spaces also falls back to the second field.
    if (lock.user.empty())
        lock.user = shown(fields[1]);
    return lock;
}

std::optional<OfficeLock> officeLockBeside(FileApi& files, const std::string& folder, std::string_view fileName)
{
    const std::string path = pathIn(folder, officeLockName(fileName));
    if (!files.exists(path))
        return std::nullopt;
    FileApi::Handle h{};
    if (files.openReadWrite(path, h, FileApi::Links::Refuse) != 0)
        return OfficeLock{};
    std::string line(512, '\0');
    std::size_t done = 0;
    const int error = files.readAt(h, 0, line.data(), line.size(), done);
    files.close(h);
    if (error != 0)
        return OfficeLock{};
    // The unread rest of the buffer would otherwise be parsed as part of the line.
    line.resize(done);
    return parseOfficeLock(line);
}

std::string listingLockedQuestion(const OfficeLock& lock, std::string_view fileName)
{
    // A host without a user is left out of the message.
    std::string who;
    if (!lock.user.empty() && !lock.host.empty())
        who = " (používateľ " + inQuotes(lock.user) + " na počítači " + inQuotes(lock.host) + ")";
    else if (!lock.user.empty())
        who = " (používateľ " + inQuotes(lock.user) + ")";
    const std::string name(fileName);
    return "Výpis " + name + " je otvorený v textovom procesore" + who +
           ". Zatvorte ho tam a vypíšte prihlášku znova; starý výpis zostane, ako je.\n\n"
           "Ak textový procesor už nebeží a zostal po ňom len zámok " + officeLockName(fileName) +
           ", výpis môžete zapísať aj tak. Zapísať výpis teraz?";
}

} // namespace torvena
