/*
 * Builds the raw inputs the output tests feed to the code under test. A header record and entry
 * records are made as byte strings of fixed-size records, and entriesFileImage joins them, header
 * first and entries in the order given. The value-list helpers format key=value lines, and the
 * fake list can be told to throw at a chosen look-up.
 */
#include "output_fixtures.h"

#include "data/text_fields.h"
#include "support/file_bytes.h"
#include "support/record_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "data/records.h"

namespace torvena::output_test {


void makeReadOnly(const std::string& path) { test::removeWriteBits(path); }

namespace {

template <std::size_t N>
void setText(ShortString<N>& field, const std::string& text)
{
    // The check comes before the copy because memcpy trusts text.size(); a longer text would run
    // over the fields behind this one.
    if (text.size() > N)
        throw std::invalid_argument("fixture text wider than its field: " + text);
    field.len = std::uint8_t(text.size());
    std::memcpy(field.text, text.data(), text.size());
}

std::string bytesOf(const TEntryRec& rec) { return std::string(reinterpret_cast<const char*>(rec.bytes), sizeof rec); }


} // namespace

std::string headerRecord(const std::string& raceName, const std::string& raceExtra, const std::string& raceFrom)
{
    TEntryRec rec;
    std::memset(rec.bytes, 'X', sizeof rec.bytes);
    rec.header.RecKind = 0;
    setText(rec.header.RaceName, raceName);
    setText(rec.header.RaceExtra, raceExtra);
    setText(rec.header.RaceFrom, raceFrom);
    return bytesOf(rec);
}

std::string entryRecord(const EntryImage& entry)
{
    return test::entryRecordBytes({4711, entry.name, entry.born, entry.club, entry.disc, entry.active}, 'X').u8(0, 0);
}

std::string entriesFileImage(const std::string& header, const std::vector<EntryImage>& entries)
{
    std::string image = header;
    for (const EntryImage& e : entries)
        image += entryRecord(e);
    return image;
}

std::optional<std::string> FakeValueList::valueOf(const std::string& key) const
{
    // Counting starts at 1, so the initial failAt_ of 0 matches no look-up. After failLookup(2)
    // the first look-up answers, the second throws and the third answers again.
    if (++lookups_ == failAt_)
        throw std::runtime_error("look-up failed");
    return lines_.valueOf(key);
}

std::string clubLine(const std::string& code, const std::string& name)
{
    return padded(code, 10) + "=" + padded(name, 40);
}

std::string disciplineLine(const std::string& code, const std::string& name, const std::string& category)
{
    // The size test keeps the unsigned subtraction from wrapping: "B" gets two spaces, while a
    // code of three or more characters gets none and is not cut.
    return std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + "=" + padded(name, 20) +
           padded(category, 30);
}


} // namespace torvena::output_test
