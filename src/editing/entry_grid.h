#pragma once
// The entry grid and its row list, kept aligned: item i of the row list belongs to grid row i,
// item 0 stands for the header row and is null, and a club without rows shows one blank row whose
// item is null too. Every change reaches the entries file before the operation returns.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/entries_file.h"
#include "sort/key_list.h"
#include "ui/control_faces.h"
#include "ui/discipline_codes.h"

namespace torvena {

class EntryGrid {
public:
    EntryGrid(IStringGrid& grid, EntriesFile& entries, const IValueList& disciplines)
        : grid_(grid), entries_(entries), disciplines_(disciplines)
    {
    }

    // The row list, null until the window's first activation makes it. Every operation below
    // but setHeaderRow() needs it; without it the entries file was never opened either, and they
    // fail with "I/O error 103".
    std::unique_ptr<RowRecList> RowList;
    void makeRowList() { RowList = std::make_unique<RowRecList>(); }
    // Releases every item and the list.
    void releaseRowList() { RowList.reset(); }

    // The fixed header row: "        meno", "  nar.", "disciplína", "kategória".
    void setHeaderRow();

    // Loads the club's active entries in file order, or makes the empty row.
    void load(const std::string& clubCode);
    // Adds the athlete of a roster line as a new entry of the club and a new current row, with the
    // discipline column current.
    void addAthlete(const std::string& rosterLine, const std::string& clubCode);
    // Gives the current row's entry the discipline of a discipline line. Returns false, changing
    // nothing, when the current row is the empty row.
    bool setDiscipline(const std::string& disciplineLine);
    // Deletes the current row and withdraws its entry in the file.
    void deleteCurrentRow();
    // Puts the rows in name order and refills every row from the file.
    void sortRows();

    // True when the grid shows the empty row of a club without rows.
    bool showsEmptyRow() const;

private:
    RowRecList& rows() const;
    // Shows the entry that is in the entries buffer in grid row `row`.
    void showEntry(int row);
    // What a discipline code shows in the grid's last two columns, null for a code the discipline
    // list does not know. Loading and sorting look each code up once: the answers are kept for
    // the length of the one operation.
    struct DisciplineCells {
        std::string name;
        std::string category;
    };
    const DisciplineCells* disciplineCells(std::string_view code);
    // The withdrawal of a row's entry that deleteCurrentRow() checked the file for before it
    // changed the grid.
    void withdraw(std::int32_t recNo) { entries_.withdraw(recNo, EntriesFile::FileAtName::CheckedJustNow); }

    IStringGrid& grid_;
    EntriesFile& entries_;
    const IValueList& disciplines_;
    DisciplineCodes<DisciplineCells> disciplineCells_;
    std::string cellText_;
};

// The parts of a roster line: the name (positions 1-20), the born text (22-29) and the athlete's
// number (35 to the end), read back as a decimal whole number.
struct RosterLineFields {
    std::string name;
    std::string born;
    std::int32_t number;
};
RosterLineFields parseRosterLine(const std::string& line);

// A whole 32-bit number in decimal with an optional sign; throws ConvertError for anything else.
std::int32_t parseInteger(const std::string& text);

} // namespace torvena
