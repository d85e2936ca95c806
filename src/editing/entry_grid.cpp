#include "editing/entry_grid.h"

#include <charconv>
#include <memory>
#include <vector>

#include "data/errors.h"
#include "ui/line_layouts.h"
#include "sort/keys.h"

namespace torvena {

namespace {

// A field of a list line or look-up value, as the grid and the entries file take it.
std::string fieldOf(const std::string& line, const LineField& field) { return std::string(field.in(line)); }

// RecNo is the row's way back to its record once sorting has moved it. The key is made of name and
// born text alone, so the discipline has no part in it.
std::unique_ptr<LTorvenaRec> rowItem(std::string_view name, std::string_view born, std::int32_t recNo)
{
    auto item = std::make_unique<LTorvenaRec>();
    item->Key = gridRowKey(name, born);
    item->RecNo = recNo;
    return item;
}

} // namespace

std::int32_t parseInteger(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // One sign at most: from_chars takes a '-' of its own, so after a '+' there must be a digit.
    const bool plus = first != last && *first == '+';
    if (plus)
        ++first;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    // The whole text must be used up: "12 " and "+-5" throw, "+5" gives 5, and a number beyond 32
    // bits sets ec.
    if (first == last || ec != std::errc() || end != last || (plus && *first == '-'))
        throw ConvertError(text);
    return value;
}

RosterLineFields parseRosterLine(const std::string& line)
{
    RosterLineFields f;
    f.number = parseInteger(fieldOf(line, RosterLine::Number));
    f.name = fieldOf(line, RosterLine::Name);
    f.born = fieldOf(line, RosterLine::Born);
    return f;
}

RowRecList& EntryGrid::rows() const
{
    // Without a row list the entries file was never opened either.
    if (!RowList)
        throw IoError(io::NotOpen);
    return *RowList;
}

bool EntryGrid::showsEmptyRow() const { return RowList && RowList->size() == 2 && (*RowList)[1] == nullptr; }

void EntryGrid::setHeaderRow()
{
    grid_.setCell(0, 0, "        meno");
    grid_.setCell(1, 0, "  nar.");
    grid_.setCell(2, 0, "discipl\xEDna");  // disciplína
    grid_.setCell(3, 0, "kateg\xF3ria");   // kategória
}

const EntryGrid::DisciplineCells* EntryGrid::disciplineCells(std::string_view code)
{
    return disciplineCells_.find(code, [this](std::string_view c) {
        std::optional<DisciplineCells> cells;
        if (const auto value = disciplines_.valueOf(std::string(c)))
            cells = DisciplineCells{fieldOf(*value, DisciplineValue::Name), fieldOf(*value, DisciplineValue::Category)};
        return cells;
    });
}

void EntryGrid::showEntry(int row)
{
    const TEntryForm& e = entries_.EntryBuffer.entry;
    // The texts pass through one buffer that keeps its room, so a refill of many rows makes no
    // string of its own per cell.
    cellText_.assign(e.AthleteName.view());
    grid_.setCell(0, row, cellText_);
    cellText_.assign(e.AthleteBorn.view());
    grid_.setCell(1, row, cellText_);
    if (const DisciplineCells* disc = disciplineCells(e.DiscCode.view())) {
        grid_.setCell(2, row, disc->name);
        grid_.setCell(3, row, disc->category);
    } else {
        // Both cells are emptied, or a refilled row would keep the discipline of the entry it
        // showed before.
        cellText_.clear();
        grid_.setCell(2, row, cellText_);
        grid_.setCell(3, row, cellText_);
    }
}

void EntryGrid::load(const std::string& clubCode)
{
    RowRecList& list = rows();
    // Stands for the header row. load() only appends, so the list has to be empty here for item k
    // to match grid row k.
    list.append(std::unique_ptr<LTorvenaRec>());
    disciplineCells_.clear();
    int k = 0;
    entries_.enumerateEntries([&](std::int32_t recNo) {
        TEntryForm& e = entries_.EntryBuffer.entry;
        // clubCode must come padded to 10 characters; the stored code is brought to that width, or
        // a shorter one would not match.
        e.ClubCode.padRight(10);
        if (e.EntryActive == 0 || e.ClubCode.view() != clubCode)
            return;
        ++k;
        showEntry(k);
        list.append(rowItem(e.AthleteName.view(), e.AthleteBorn.view(), recNo));
    });
    if (k > 0) {
        grid_.setRowCount(k + 1);
    } else {
        list.append(std::unique_ptr<LTorvenaRec>());
        for (int c = 0; c < grid_.colCount(); ++c)
            grid_.setCell(c, 1, {});
        grid_.setRowCount(2);
    }
    grid_.setEditorMode(true);
    grid_.setCurrentCell(0, 1);
}

void EntryGrid::addAthlete(const std::string& rosterLine, const std::string& clubCode)
{
    RowRecList& list = rows();
    // Parsed before anything changes: a bad number throws with file, list and grid as they were.
    const RosterLineFields athlete = parseRosterLine(rosterLine);
    const std::int32_t recNo = entries_.appendEntry(athlete.number, athlete.name, athlete.born, clubCode);
    auto item = rowItem(athlete.name, athlete.born, recNo);
    int row;
    if (showsEmptyRow()) {
        list.replace(1, std::move(item));
        row = 1;
    } else {
        list.append(std::move(item));
        grid_.setRowCount(grid_.rowCount() + 1);
        row = grid_.rowCount() - 1;
    }
    grid_.setCell(0, row, padded(athlete.name, RosterLine::Name.width));
    grid_.setCell(1, row, padded(athlete.born, RosterLine::Born.width));
    grid_.setCell(2, row, {});
    grid_.setCell(3, row, {});
    grid_.setCurrentCell(2, row);
}

bool EntryGrid::setDiscipline(const std::string& disciplineLine)
{
    RowRecList& list = rows();
    const int row = grid_.row();
    const LTorvenaRec* item = std::size_t(row) < list.size() ? list[std::size_t(row)] : nullptr;
    if (!item && showsEmptyRow())
        return false;
    // A file that another program took away gets no discipline, and the row shows none either.
    if (item)
        entries_.requireFileAtItsName();
    grid_.setCell(2, row, fieldOf(disciplineLine, DisciplineListLine::Name));
    grid_.setCell(3, row, fieldOf(disciplineLine, DisciplineListLine::Category));
    if (!item)
        throw ListIndexError(row);
    entries_.setDiscipline(item->RecNo, fieldOf(disciplineLine, DisciplineListLine::Code),
                           EntriesFile::FileAtName::CheckedJustNow);
    return true;
}

void EntryGrid::deleteCurrentRow()
{
    RowRecList& list = rows();
    // A file that another program took away keeps the entry, and the grid its row.
    const std::size_t target = std::size_t(grid_.rowCount() < 3 ? 1 : grid_.row());
    if (target < list.size() && list[target])
        entries_.requireFileAtItsName();
    // Only that target's entry is withdrawn below, and the check stands for the withdrawal's.
    if (grid_.rowCount() < 3) {
        // Row 1's item comes first: a row list without one (no club was loaded) fails here, and
        // the grid stays as it is.
        std::unique_ptr<LTorvenaRec> e = list.replace(1, nullptr);
        for (int c = 0; c < grid_.colCount(); ++c)
            grid_.setCell(c, 1, {});
        grid_.setCurrentCell(1, 1);
        if (e)
            withdraw(e->RecNo);
        return;
    }
    const int r = grid_.row();
    if (std::size_t(r) >= list.size()) {
        // The rows below move up, and taking the row's item then fails: the grid keeps its row
        // count, as a handler keeps what it did before the step that failed.
        for (int row = r; row < grid_.rowCount(); ++row)
            for (int c = 0; c < grid_.colCount(); ++c)
                grid_.setCell(c, row, row + 1 < grid_.rowCount() ? grid_.cell(c, row + 1) : std::string());
        throw ListIndexError(r);
    }
    grid_.deleteRow(r);
    const std::unique_ptr<LTorvenaRec> e = list.take(std::size_t(r));
    if (e)
        withdraw(e->RecNo);
}

void EntryGrid::sortRows()
{
    // A header with one row, or with the empty row, needs no sorting. A missing row list is passed
    // over here, not reported as in rows().
    if (!RowList || RowList->size() <= 2)
        return;
    RowRecList& list = *RowList;
    // Gives sort() a real item in place of the header's null. Its default key has to come before
    // the key of every row, as the loops below start at 1.
    auto placeholder = std::make_unique<LTorvenaRec>();
    placeholder->RecNo = -1;
    list.replace(0, std::move(placeholder));
    // Whatever happens while refilling, item 0 is the header row's null placeholder again after.
    struct Restore {
        RowRecList& list;
        ~Restore() { list.replace(0, nullptr); }
    } restore{list};
    list.sort();
    // The refill is one change of the grid, however it ends.
    const UpdateScope<IStringGrid> update(grid_);
    disciplineCells_.clear();
    // Every row from its own record, read anew; the records are read together, in file order.
    std::vector<std::int32_t> recNos;
    recNos.reserve(list.size() - 1);
    for (std::size_t i = 1; i < list.size(); ++i)
        recNos.push_back(list[i]->RecNo);
    const GatheredRecords records = entries_.gatherRecords(recNos);
    for (std::size_t i = 1; i < list.size(); ++i) {
        // recNos has no header item, so row i uses record i - 1: rows 1 to 3 take 0 to 2.
        entries_.readGathered(records, i - 1);
        showEntry(int(i));
    }
}

} // namespace torvena
