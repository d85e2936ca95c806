// vd00.dat, the race header: the reader takes the first 292-byte record as it is, the title line
// is built from it, and a new entries file's header record carries its texts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/entries_file.h"
#include "data/errors.h"
#include "data/organiser_files.h"
#include "editing/list_lines.h"
#include "fuzz/support/fuzz_check.h"
#include "support/memory_file_api.h"
#include "fuzz/support/raw_fields.h"

using namespace torvena;
using namespace torvena::fuzz;
using namespace torvena::test;

// Runs arbitrary bytes through the race header's whole path: they become an in-memory race file,
// readRaceHeader fills files.raceHeader from it, and that one record then feeds both the title
// line and a new entries file. Input shorter than a record ends at the IoError checks, so the
// later steps only see a filled header.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    MemoryFileApi api;
    api.put("race/vd00.dat", input);
    OrganiserFiles files(api);

    // Only IoError is caught; an exception of another type leaves the target and counts as a
    // crash.
    try {
        readRaceHeader(files, "race");
    } catch (const IoError& e) {
        FUZZ_CHECK(size < sizeof(TRaceHeaderRec), "only a file shorter than one record fails");
        FUZZ_CHECK(e.code() == io::ReadBeyondEnd, "a short race file is a read beyond its end");
        return 0;
    }
    // Comes before the memcmp, which reads a full record from data; bytes after the first record
    // are ignored.
    FUZZ_CHECK(size >= sizeof(TRaceHeaderRec), "a file shorter than one record does not pass");
    FUZZ_CHECK(std::memcmp(&files.raceHeader, data, sizeof(TRaceHeaderRec)) == 0,
               "the header record is taken as it is, nothing padded");
    FUZZ_CHECK(api.openHandles() == 0, "the race file is closed after reading");

    const std::string name = rawText(input, 0, 40), extra = rawText(input, 41, 20);
    const std::string from = rawText(input, 103, 10), to = rawText(input, 114, 10);
    const std::string title = raceTitleLine(files.raceHeader);
    // With "Beh", "Trnava", "1.5." and "2.5." this gives "Beh  Trnava  1.5. - 2.5."; equal dates
    // leave out " - 2.5.", and an empty extra text still keeps both its separators.
    const std::string expected = name + "  " + extra + "  " + from + (from == to ? "" : " - " + to);
    FUZZ_CHECK(title == expected, "the title line joins the stored texts");

    // The entries file made in a folder without one starts with the race's texts.
    EntriesFile entries(api, "race/odd_torvena.dat", files.raceHeader);
    entries.createIfMissing();
    // A copy taken before the file is opened, so the read-back below is compared with the bytes as
    // created.
    const std::string made = *api.bytes("race/odd_torvena.dat");
    FUZZ_CHECK(made.size() == sizeof(TEntryRec), "a new entries file holds the header record alone");
    FUZZ_CHECK(made[0] == 0, "the header record is of kind 0");
    // The kind byte at 0 shifts the name from 0 to 1 and the extra text from 41 to 42; the first
    // date moves from 103 to 63.
    FUZZ_CHECK(rawText(made, 1, 40) == name && rawText(made, 42, 20) == extra && rawText(made, 63, 10) == from,
               "the header record carries the race name, extra text and first date");
    entries.open();
    entries.readHeader();
    FUZZ_CHECK(std::memcmp(entries.EntryBuffer.bytes, made.data(), made.size()) == 0,
               "the header reads back as written");
    entries.close();
    return 0;
}
