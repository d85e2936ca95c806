// The entries listing torvena.rtf over a fuzzed entries file.
//
// The input starts with the length of the entries file (two bytes, little-endian), then the file;
// the bytes after it are lines ("\n" between them) that fill the two look-up lists: "C..." a club line of VListOdd, "D..." a discipline line
// of VListDisc, and "F" with three bytes a fault of the file seam (which call, the how-many-th,
// the code). Every entry also gives both lists a line of its own club and discipline code, so that
// look-ups find something.
//
// The listing only reads the entries file; without a fault it succeeds exactly when the file has
// its header record, and then lists every active entry once, in club blocks; with a fault that
// struck it fails, and the listing file is closed in any case.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/entries_file.h"
#include "data/errors.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/memory_controls.h"
#include "fuzz/support/memory_file_api.h"
#include "fuzz/support/raw_fields.h"
#include "output/listing.h"
#include "support/faulty_file_api.h"

using namespace torvena;
using namespace torvena::fuzz;
using torvena::test::FaultyFileApi;

namespace {

constexpr std::size_t R = sizeof(TEntryRec);
constexpr const char* EntriesPath = "race/odd_torvena.dat";
constexpr const char* ListingPath = "race/torvena.rtf";

std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string whole(reinterpret_cast<const char*>(data), size);
    const std::size_t length = size < 2 ? 0 : std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    const std::string input = whole.substr(std::min<std::size_t>(2, size), length);
    const std::string script = whole.substr(std::min<std::size_t>(2, size) + length);
    const std::size_t records = input.size() / R;

    MemoryValueList clubs, disciplines;
    std::size_t active = 0;
    bool bornBreaksLine = false; // the born text is printed as stored, CR LF and all
    for (std::size_t n = 1; n < records; ++n) {
        const std::string_view rec = recordAt(input, n, R);
        if (rec[53] != 0) {
            ++active;
            bornBreaksLine = bornBreaksLine || rawText(rec, 29, 8).find("\r\n") != std::string::npos;
        }
        const std::string club = padRight(rawText(rec, 38, 10), 10);
        if (n % 2 == 1)
            clubs.appendLine(club + "=" + padRight(rawText(rec, 8, 20), 40));
        if (n % 3 != 0) {
            // Without line feeds, so that an entry line is one line of the listing.
            std::string value = std::string(rec.substr(8, 21)) + std::string(rec.substr(54));
            std::replace(value.begin(), value.end(), '\n', '.');
            disciplines.appendLine(rawText(rec, 49, 3) + "=" + value);
        }
    }
    bool faultArmed = false;
    FaultyFileApi::Op faultOp{};
    int faultNth = 0;
    MemoryFileApi memory;
    FaultyFileApi api(memory);
    for (const std::string& line : split(script, "\n")) {
        if (line.empty())
            continue;
        if (line[0] == 'C')
            clubs.appendLine(line.substr(1));
        else if (line[0] == 'D')
            disciplines.appendLine(line.substr(1));
        else if (line[0] == 'F' && line.size() >= 4 && !faultArmed) {
            using F = FaultyFileApi::Op;
            static constexpr F Ops[] = {F::Create, F::Read, F::Write, F::Size, F::Close};
            static constexpr int Codes[] = {io::AccessDenied, io::DiskFull, 1117, io::ReadBeyondEnd};
            faultOp = Ops[std::uint8_t(line[1]) % 5];
            faultNth = std::uint8_t(line[2]) % 64 + 1;
            faultArmed = true;
            api.failCall(faultOp, faultNth, Codes[std::uint8_t(line[3]) % 4]);
        }
    }

    memory.put(EntriesPath, input);
    TRaceHeaderRec race{};
    EntriesFile entries(api, EntriesPath, race);
    entries.open();
    api.resetLog();
    const bool complete = writeEntriesListing(api, "race", entries, clubs, disciplines);
    const bool struck = faultArmed && api.calls(faultOp) >= faultNth;

    FUZZ_CHECK(*memory.bytes(EntriesPath) == input, "the listing never writes the entries file");
    FUZZ_CHECK(memory.openHandles() == 1, "the listing file is closed, the entries file stays open");
    if (struck) {
        FUZZ_CHECK(!complete, "a failed file operation fails the listing");
        return 0;
    }
    FUZZ_CHECK(complete == (records > 0), "the listing is complete exactly when the header record is there");
    const std::string listing = *memory.bytes(ListingPath);
    if (!complete) {
        FUZZ_CHECK(listing.empty(), "a listing without a header record holds nothing");
        return 0;
    }

    // The race texts are written as stored, line breaks and all.
    const std::string_view header = recordAt(input, 0, R);
    const std::string head = rawText(header, 1, 40) + " " + rawText(header, 42, 20) + "  " + rawText(header, 63, 10) +
                             "\r\n\r\nOpis prihl\xE1\x9Aky\r\n";
    FUZZ_CHECK(listing.compare(0, head.size(), head) == 0, "the race line, an empty line and the title come first");
    const std::string rest = listing.substr(head.size());
    FUZZ_CHECK(rest.empty() || (rest.size() >= 2 && rest.substr(rest.size() - 2) == "\r\n"), "every line ends with CR LF");
    if (bornBreaksLine)
        return 0;
    const std::vector<std::string> lines = rest.empty() ? std::vector<std::string>()
                                                        : split(rest.substr(0, rest.size() - 2), "\r\n");

    // Club blocks: an empty line, 79 dashes, the club name (40); then one line per entry.
    std::size_t listed = 0;
    for (std::size_t i = 0; i < lines.size();) {
        FUZZ_CHECK(i + 2 < lines.size() && lines[i].empty() && lines[i + 1] == std::string(79, '-') &&
                       lines[i + 2].size() == 40,
                   "a club block starts with an empty line, the separator and the club name");
        i += 3;
        const std::size_t first = listed;
        for (; i < lines.size() && !lines[i].empty(); ++i, ++listed)
            FUZZ_CHECK(lines[i].size() >= 39 && lines[i].compare(0, 5, "     ") == 0,
                       "an entry line: five spaces, name and born text (or 34 spaces), discipline");
        FUZZ_CHECK(listed > first, "a club block lists at least one entry");
    }
    FUZZ_CHECK(listed == active, "every active entry is listed once");
    return 0;
}
