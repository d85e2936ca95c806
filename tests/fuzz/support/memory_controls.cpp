/*
 * Keeps the lines and cells of the form's controls in vectors, so that a fuzz target can drive
 * them without a window. Grid row 0 is the header, stored apart; data row n is element n - 1 of
 * the row vector, which may hold more rows than the grid's count shows. Changes to the count end
 * in setCurrentCell, which keeps the current cell on a data row.
 */
#include "fuzz/support/memory_controls.h"

#include <algorithm>

#include "data/errors.h"
#include "fuzz/support/fuzz_check.h"

namespace torvena::fuzz {

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperAscii(x) == upperAscii(y);
           });
}

} // namespace

std::string MemoryListBox::line(int index) const
{
    if (index < 0 || index >= lineCount())
        throw ListIndexError(index);
    return lines_[std::size_t(index)];
}

std::string MemoryValueList::line(int index) const
{
    if (index < 0 || index >= lineCount())
        throw ListIndexError(index);
    return lines_[std::size_t(index)];
}

std::optional<std::string> MemoryValueList::valueOf(const std::string& key) const
{
    // The first matching line wins. A line without '=' is all key and gives an empty value, while
    // nullopt means that no line matched.
    for (const std::string& line : lines_) {
        const auto eq = line.find('=');
        if (equalIgnoringAsciiCase(line.substr(0, eq), key))
            return eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    return std::nullopt;
}

void MemoryStringGrid::setRowCount(int rows)
{
    // As the real grid does: growing keeps rows written beyond the count, shrinking drops them.
    rows = std::max(rows, 2);
    if (rows > rowCount_ && rows_.size() < std::size_t(rows - 1))
        rows_.resize(std::size_t(rows - 1));
    else if (rows < rowCount_)
        rows_.resize(std::size_t(rows - 1));
    rowCount_ = rows;
    // Must follow the new count, because setCurrentCell ignores a row outside it.
    setCurrentCell(col_, std::min(row_, rowCount_ - 1));
}

std::string MemoryStringGrid::cell(int col, int row) const
{
    if (col < 0 || col >= Columns || row < 0)
        return {};
    if (row == 0)
        return header_[std::size_t(col)];
    const auto i = std::size_t(row - 1);
    return i < rows_.size() ? rows_[i][std::size_t(col)] : std::string();
}

void MemoryStringGrid::setCell(int col, int row, const std::string& text)
{
    if (col < 0 || col >= Columns || row < 0)
        return;
    if (row == 0) {
        header_[std::size_t(col)] = text;
        return;
    }
    // A row beyond the count is stored without raising the count.
    const auto i = std::size_t(row - 1);
    if (i >= rows_.size())
        rows_.resize(i + 1);
    rows_[i][std::size_t(col)] = text;
}

void MemoryStringGrid::setCurrentCell(int col, int row)
{
    if (row < 1 || row >= rowCount_ || col < 0 || col >= Columns)
        return;
    row_ = row;
    col_ = col;
}

void MemoryStringGrid::deleteRow(int row)
{
    if (row < 1 || row >= rowCount_ || rowCount_ <= 2)
        return;
    FUZZ_CHECK(std::size_t(row - 1) < rows_.size(), "a shown grid row has its cells");
    rows_.erase(rows_.begin() + (row - 1));
    // Rows stored beyond the count go too: with count 4 and 5 stored rows, deleting one leaves 4,
    // cut here to 2, and the count becomes 3.
    if (rows_.size() > std::size_t(rowCount_ - 2))
        rows_.resize(std::size_t(rowCount_ - 2));
    --rowCount_;
    setCurrentCell(col_, std::min(row_, rowCount_ - 1));
}

} // namespace torvena::fuzz
