/*
 * Answers the list box and grid calls from stores in memory. Changes to the grid's rows go to
 * cells_ first and then through setCurrentCell(), which ignores a cell outside the data rows.
 */
#include "support/memory_controls.h"

#include <algorithm>

#include "data/errors.h"

namespace torvena::test {

std::vector<std::string> MemoryListBox::lines() const
{
    std::vector<std::string> all;
    for (int i = 0; i < lines_.rows(); ++i)
        all.emplace_back(lines_.line(i));
    return all;
}

void MemoryStringGrid::setRowCount(int rows)
{
    cells_.setRowCount(rows);
    // Rows count from 0: with 3 rows left, a current row of 4 becomes 2.
    setCurrentCell(col_, std::min(row_, cells_.rowCount() - 1));
}

std::string MemoryStringGrid::cell(int col, int row) const { return std::string(cells_.text(col, row)); }

void MemoryStringGrid::setCell(int col, int row, const std::string& text) { cells_.setText(col, row, text); }

void MemoryStringGrid::setCurrentCell(int col, int row)
{
    if (row < 1 || row >= cells_.rowCount() || col < 0 || col >= Columns)
        return;
    row_ = row;
    col_ = col;
}

void MemoryStringGrid::deleteRow(int row)
{
    if (cells_.deleteRow(row))
        setCurrentCell(col_, std::min(row_, cells_.rowCount() - 1));
}

} // namespace torvena::test
