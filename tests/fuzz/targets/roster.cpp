// vd06.dat, the athletes of all clubs: the reader hands on, in file order, exactly the athletes
// whose club code padded to 10 is the chosen club's; each becomes a roster line, and adding that
// line to the entry grid writes an entry with the athlete's own name, born text and number.
//
// The chosen club is the one of the first record, or, when the file ends in part of a record,
// that part's text padded to 10.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/organiser_files.h"
#include "editing/club_choice.h"
#include "editing/entry_grid.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/grid_rig.h"
#include "support/memory_controls.h"
#include "support/memory_file_api.h"
#include "fuzz/support/raw_fields.h"

using namespace torvena;
using namespace torvena::fuzz;
using namespace torvena::test;

namespace {

constexpr std::size_t RecordSize = sizeof(TRosterRec);
constexpr std::size_t MostAdded = 32;

struct Athlete {
    std::string name, born;
    std::int32_t number;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t count = size / RecordSize;
    std::string clubCode;
    if (size % RecordSize != 0)
        clubCode = padRight(input.substr(count * RecordSize, 10), 10);
    else if (count > 0)
        clubCode = padRight(rawText(input, 31, 10), 10);
    else
        clubCode = padRight("", 10);

    std::vector<Athlete> expected;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view rec = recordAt(input, i, RecordSize);
        if (padRight(rawText(rec, 31, 10), 10) == clubCode)
            expected.push_back({padRight(rawText(rec, 0, 20), 20), padRight(rawText(rec, 21, 8), 8), rawInt32(rec, 44)});
    }

    MemoryFileApi api;
    api.put("race/vd06.dat", input);
    OrganiserFiles files(api);
    MemoryListBox roster;
    fillRoster(files, "race", clubCode, roster);
    FUZZ_CHECK(api.openHandles() == 0, "the athletes' file is closed after reading");
    FUZZ_CHECK(std::size_t(roster.lineCount()) == expected.size(), "exactly the club's athletes are listed");

    GridRig rig(headerRecordBytes());
    EntryGrid& grid = rig.editor();
    grid.load(clubCode);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Athlete& a = expected[i];
        const std::string line = roster.line(int(i));
        FUZZ_CHECK(line == a.name + " " + a.born + "     " + std::to_string(a.number),
                   "roster line: name (20), a space, born (8), five spaces, the number");
        const RosterLineFields back = parseRosterLine(line);
        FUZZ_CHECK(back.name == a.name && back.born == a.born && back.number == a.number,
                   "a roster line reads back as the athlete it was made from");
        if (i >= MostAdded)
            continue;

        grid.addAthlete(line, clubCode);
        const std::string file = rig.fileBytes();
        FUZZ_CHECK(file.size() == (i + 2) * sizeof(TEntryRec), "each added athlete appends one entry");
        const std::string_view rec = recordAt(file, i + 1, sizeof(TEntryRec));
        FUZZ_CHECK(rawInt32(rec, 4) == a.number && rawText(rec, 8, 20) == a.name && rawText(rec, 29, 8) == a.born &&
                       rawText(rec, 38, 10) == clubCode && rawText(rec, 49, 3).empty() && rec[53] == 1,
                   "the entry holds the athlete, the club, no discipline, and is active");
        FUZZ_CHECK(rig.grid.rowCount() == int(i) + 2 && rig.rows.size() == i + 2,
                   "one grid row and one row item per entry, after the header row");
        FUZZ_CHECK(rig.grid.cell(0, int(i) + 1) == a.name && rig.grid.cell(1, int(i) + 1) == a.born,
                   "the new row shows the athlete");
    }
    return 0;
}
