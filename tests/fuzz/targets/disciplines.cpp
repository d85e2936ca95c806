// vd01.dat, the disciplines: every whole record is read and brought to full width, its two lines
// are built, and choosing its list line in the entry grid gives the entry its code, which a reload
// of the grid shows as that discipline again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/errors.h"
#include "data/organiser_files.h"
#include "editing/list_lines.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/grid_rig.h"
#include "support/memory_file_api.h"
#include "fuzz/support/raw_fields.h"
#include "ui/value_lines.h"

using namespace torvena;
using namespace torvena::fuzz;
using namespace torvena::test;

namespace {

constexpr std::size_t RecordSize = sizeof(TDisciplineRec);
// Choosing a discipline costs a grid load; a few dozen tell as much as all of them.
constexpr std::size_t MostChosen = 32;

struct Discipline {
    std::string code, name, category, valueLine, listLine;
};

// Keys match with the letter case of every Windows-1250 letter ignored (the rule the look-up
// lists share; tests/ui proves it equal to the desktop's own).
bool sameKey(const std::string& a, const std::string& b) { return upperCp1250(a) == upperCp1250(b); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    MemoryFileApi api;
    api.put("race/vd01.dat", input);
    OrganiserFiles files(api);

    std::vector<Discipline> read;
    readDisciplines(files, "race", [&](const TDisciplineRec& disc) {
        read.push_back({disc.DiscCode.str(), disc.DiscName.str(), disc.DiscCategory.str(), disciplineValueLine(disc),
                        disciplineListLine(disc)});
    });
    FUZZ_CHECK(api.openHandles() == 0, "the discipline file is closed after reading");
    FUZZ_CHECK(read.size() == size / RecordSize, "every whole record is read, a trailing part is not");

    GridRig rig(headerRecordBytes() + entryRecordBytes("Athlete", "2010", "CLUB", 1));
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::string_view rec = recordAt(input, i, RecordSize);
        const Discipline& d = read[i];
        FUZZ_CHECK(d.code == padLeft(rawText(rec, 0, 3), 3), "the code is right-aligned to 3");
        FUZZ_CHECK(d.name == padRight(rawText(rec, 4, 20), 20), "the name is padded to 20");
        FUZZ_CHECK(d.category == padRight(rawText(rec, 25, 30), 30), "the category is padded to 30");
        FUZZ_CHECK(d.valueLine == d.code + "=" + d.name + d.category, "value line: code=name category");
        FUZZ_CHECK(d.listLine == d.code + "  " + d.name.substr(0, 12) + " " + d.category.substr(0, 13),
                   "list line: code, two spaces, 12 of the name, a space, 13 of the category");
        rig.disciplines.appendLine(d.valueLine);
    }

    for (std::size_t i = 0; i < read.size() && i < MostChosen; ++i) {
        const Discipline& d = read[i];
        rig.rows.clear();
        EntryGrid& grid = rig.editor();
        grid.load(padRight("CLUB", 10));
        FUZZ_CHECK(grid.setDiscipline(d.listLine), "the entry's row takes the discipline");
        FUZZ_CHECK(rig.grid.cell(2, 1) == d.name.substr(0, 12) && rig.grid.cell(3, 1) == d.category.substr(0, 13),
                   "the row shows the list line's name and category parts");
        const std::string rec = rig.fileBytes().substr(RecordSize, RecordSize);
        FUZZ_CHECK(rawText(rec, 49, 3) == d.code, "the entry gets the discipline's code");

        // A reload shows the first discipline of that code, letter case ignored. (A code with "="
        // in it is no key of the look-up list, which splits its lines at the first "=".)
        if (d.code.find('=') != std::string::npos)
            continue;
        std::size_t first = 0;
        while (!sameKey(read[first].code, d.code))
            ++first;
        rig.rows.clear();
        rig.editor().load(padRight("CLUB", 10));
        FUZZ_CHECK(rig.grid.cell(2, 1) == read[first].name && rig.grid.cell(3, 1) == read[first].category,
                   "a reloaded row shows the discipline by its code");
    }
    return 0;
}
