// The entry grid over an entries file in memory, driven by a script of lines ("\n" between them).
// Each line is one action:
//   E<bytes>   before the first load: a raw 76-byte record appended to the entries file
//   L<code>    load the club (the code padded to 10); the first action other than E loads "CLUB"
//   V<line>    a line of the discipline look-up list
//   A<line>    add the athlete of a roster line
//   X          delete the current row
//   S          sort the rows
//   R<byte>    make a cell current (column byte % 4, row byte / 4)
//   anything else: the whole line is a discipline list line, given to the current row
//
// After every action the grid and its row list must agree (one item per grid row, item 0 and the
// empty row's item null, no entry in two rows), every row's item must name an active entry of the
// club whose name the row shows, and the file must hold what the action wrote: a set discipline
// is positions 1-3 of its line, a deleted row's entry is withdrawn. Nothing but a conversion
// error for a roster line without its number may fail.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/errors.h"
#include "editing/entry_grid.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/grid_rig.h"
#include "fuzz/support/raw_fields.h"
#include "sort/key_records.h"
#include "sort/keys.h"

using namespace torvena;
using namespace torvena::fuzz;
using namespace torvena::test;

namespace {

constexpr std::size_t R = sizeof(TEntryRec);
// Each action may cost a pass over the grid; a few hundred are plenty.
constexpr std::size_t MostActions = 256;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
    return out;
}

std::string trimmedRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string part(const std::string& s, std::size_t from, std::size_t count)
{
    return from < s.size() ? s.substr(from, count) : std::string();
}

class Session {
public:
    Session() : rig_(headerRecordBytes()) {}

    void act(const std::string& line)
    {
        const char kind = line.empty() ? '\0' : line[0];
        const std::string rest = line.empty() ? std::string() : line.substr(1);
        if (kind == 'E') {
            if (!loaded_) {
                std::string rec = rest.substr(0, R);
                rec.resize(R, '\0');
                rig_.api.put(GridRig::EntriesPath, rig_.fileBytes() + rec);
            }
            return;
        }
        if (kind == 'V') {
            rig_.disciplines.appendLine(rest);
            return;
        }
        if (kind == 'L' || !loaded_) {
            load(kind == 'L' ? rest : "CLUB");
            if (kind == 'L')
                return;
        }

        const std::string before = rig_.fileBytes();
        EntryGrid& grid = rig_.editor();
        const int row = rig_.grid.row();
        const LTorvenaRec* item = std::size_t(row) < rig_.rows.size() ? rig_.rows[std::size_t(row)] : nullptr;
        const std::int32_t itemRecNo = item ? item->RecNo : -1;
        try {
            switch (kind) {
            case 'A': {
                grid.addAthlete(rest, club_);
                const std::string file = rig_.fileBytes();
                FUZZ_CHECK(file.size() == before.size() + R, "adding appends one entry");
                const std::string_view rec = recordAt(file, file.size() / R - 1, R);
                FUZZ_CHECK(rawText(rec, 38, 10) == club_ && rec[53] == 1 && rawText(rec, 49, 3).empty(),
                           "the new entry is an active entry of the club without a discipline");
                FUZZ_CHECK(rig_.grid.col() == 2 && rig_.rows[std::size_t(rig_.grid.row())]->RecNo ==
                                                        std::int32_t(file.size() / R - 1),
                           "the new entry's row is current, at its discipline");
                break;
            }
            case 'X':
                grid.deleteCurrentRow();
                if (item) {
                    const std::string file = rig_.fileBytes();
                    FUZZ_CHECK(file[std::size_t(itemRecNo) * R + 53] == 0, "a deleted row's entry is withdrawn");
                    FUZZ_CHECK(file.size() == before.size(), "deleting appends nothing");
                } else {
                    FUZZ_CHECK(rig_.fileBytes() == before, "deleting the empty row changes no file");
                }
                break;
            case 'S': {
                grid.sortRows();
                FUZZ_CHECK(rig_.fileBytes() == before, "sorting writes nothing");
                for (std::size_t i = 2; i < rig_.rows.size(); ++i)
                    FUZZ_CHECK(RSort_cmp(rig_.rows[i - 1], rig_.rows[i]) <= 0, "sorted rows are in key order");
                break;
            }
            case 'R': {
                const unsigned at = rest.empty() ? 0 : std::uint8_t(rest[0]);
                rig_.grid.setCurrentCell(int(at % 4), int(at / 4));
                break;
            }
            default: {
                const bool set = grid.setDiscipline(line);
                const std::string file = rig_.fileBytes();
                if (!set) {
                    FUZZ_CHECK(!item && grid.showsEmptyRow() && file == before, "the empty row takes no discipline");
                    break;
                }
                FUZZ_CHECK(item != nullptr, "only a row with an entry takes a discipline");
                FUZZ_CHECK(rawText(recordAt(file, std::size_t(itemRecNo), R), 49, 3) == part(line, 0, 3),
                           "the entry's code is positions 1-3 of the line");
                FUZZ_CHECK(rig_.grid.cell(2, row) == part(line, 5, 12) && rig_.grid.cell(3, row) == part(line, 18, 13),
                           "the row shows positions 6-17 and 19-31 of the line");
                FUZZ_CHECK(file.size() == before.size(), "setting a discipline appends nothing");
                break;
            }
            }
        } catch (const ConvertError&) {
            FUZZ_CHECK(kind == 'A', "only a roster line can fail to convert");
            FUZZ_CHECK(rig_.fileBytes() == before, "a roster line without its number writes nothing");
        }
        checkAgreement();
    }

private:
    void load(const std::string& code)
    {
        club_ = padRight(code.substr(0, 10), 10);
        rig_.rows.clear();
        rig_.grid = MemoryStringGrid();
        rig_.editor().load(club_);
        loaded_ = true;
        checkAgreement();
    }

    void checkAgreement()
    {
        const RowRecList& rows = rig_.rows;
        const MemoryStringGrid& grid = rig_.grid;
        FUZZ_CHECK(rows.size() == std::size_t(grid.rowCount()), "one row item per grid row");
        FUZZ_CHECK(rows.size() >= 2 && rows[0] == nullptr, "the header row's item is null");
        FUZZ_CHECK(grid.row() >= 1 && grid.row() < grid.rowCount(), "the current row is a data row");
        const std::string file = rig_.fileBytes();
        std::set<std::int32_t> seen;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const LTorvenaRec* item = rows[i];
            if (!item) {
                FUZZ_CHECK(rows.size() == 2, "only the empty row has no entry");
                continue;
            }
            FUZZ_CHECK(item->RecNo >= 1 && std::size_t(item->RecNo) < file.size() / R, "a row's entry is in the file");
            FUZZ_CHECK(seen.insert(item->RecNo).second, "no entry is in two rows");
            const std::string_view rec = recordAt(file, std::size_t(item->RecNo), R);
            FUZZ_CHECK(rec[53] != 0, "a row's entry is active");
            FUZZ_CHECK(padRight(rawText(rec, 38, 10), 10) == club_, "a row's entry is of the club");
            const std::string name = rawText(rec, 8, 20), born = rawText(rec, 29, 8);
            FUZZ_CHECK(item->Key == gridRowKey(name, born), "a row's key is its entry's name and born text");
            FUZZ_CHECK(trimmedRight(grid.cell(0, int(i))) == trimmedRight(name), "a row shows its entry's name");
        }
    }

    GridRig rig_;
    std::string club_;
    bool loaded_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> script = lines(std::string(reinterpret_cast<const char*>(data), size));
    Session session;
    for (std::size_t i = 0; i < script.size() && i < MostActions; ++i)
        session.act(script[i]);
    return 0;
}
