// The entries listing torvena.rtf over a fuzzed entries file.
//
// The input starts with the length of the entries file (two bytes, little-endian), then the file;
// the bytes after it are lines ("\n" between them) that fill the two look-up lists: "C..." a club line of VListOdd, "D..." a discipline line
// of VListDisc, and "F" with three bytes a fault of the file seam (which call, the how-many-th,
// the code). Every entry also gives both lists a line of its own club and discipline code, so that
// look-ups find something.
//
// The listing only reads the entries file; without a fault it succeeds exactly when the file has
// its header record, and then writes an RTF document that the program's own reader takes, whose
// text lists every active entry once, in club blocks, and holds no control character whatever the
// organiser's texts hold; with a fault that struck it fails, and the listing file is closed in any
// case.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/entries_file.h"
#include "data/errors.h"
#include "fuzz/support/fuzz_check.h"
#include "support/memory_controls.h"
#include "support/memory_file_api.h"
#include "fuzz/support/raw_fields.h"
#include "output/listing.h"
#include "output/listing_document.h"
#include "rtf_text.h"
#include "support/faulty_file_api.h"

using namespace torvena;
using namespace torvena::fuzz;
using namespace torvena::test;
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

// A text as the listing shows it: every control character a space.
std::string shown(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return std::uint8_t(c) < 0x20; }, ' ');
    return text;
}

bool holdsControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::uint8_t(c) < 0x20; });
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
    for (std::size_t n = 1; n < records; ++n) {
        const std::string_view rec = recordAt(input, n, R);
        if (rec[53] != 0)
            ++active;
        const std::string club = padRight(rawText(rec, 38, 10), 10);
        if (n % 2 == 1)
            clubs.appendLine(club + "=" + padRight(rawText(rec, 8, 20), 40));
        // Any bytes, line breaks included, for the discipline's name and category.
        if (n % 3 != 0)
            disciplines.appendLine(rawText(rec, 49, 3) + "=" + std::string(rec.substr(8, 21)) +
                                   std::string(rec.substr(54)));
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
    const std::string document = *memory.bytes(ListingPath);
    const std::string opening = std::string(ListingDocumentOpening) + "\r\n";
    if (!complete) {
        FUZZ_CHECK(document == opening, "a listing without a header record holds the document's opening only");
        return 0;
    }

    // The document: its opening, one line of the file per paragraph, the closing brace; no
    // control character but the line ends.
    FUZZ_CHECK(document.starts_with(opening) && document.ends_with("\r\n}\r\n"),
               "the document begins with its opening and ends with its closing brace");
    for (const std::string& fileLine : split(document.substr(0, document.size() - 2), "\r\n"))
        FUZZ_CHECK(!holdsControl(fileLine), "no control character reaches the file but its line ends");
    RtfText text;
    try {
        text = readRtfText(document);
    } catch (const RtfError&) {
        FUZZ_CHECK(false, "the program's own reader takes the document");
    }
    FUZZ_CHECK(text.codePage == 1250, "the document is in code page 1250");
    for (const std::string& line : text.lines)
        FUZZ_CHECK(!holdsControl(line), "a control character of an organiser's text shows as a space");

    // The race texts are shown as stored, but for their control characters.
    const std::string_view header = recordAt(input, 0, R);
    const std::string raceLine =
        shown(rawText(header, 1, 40) + " " + rawText(header, 42, 20) + "  " + rawText(header, 63, 10));
    FUZZ_CHECK(text.lines.size() >= 3 && text.lines[0] == raceLine && text.lines[1].empty() &&
                   text.lines[2] == "Opis prihl\xE1\x9Aky",
               "the race line, an empty line and the title come first");
    const std::vector<std::string> lines(text.lines.begin() + 3, text.lines.end());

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
