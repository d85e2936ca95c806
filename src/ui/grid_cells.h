#pragma once
// The cells of the form's four-column string grid, without any toolkit: the form's TStringGrid
// (through its model) and the test doubles keep their cells here. Row 0 is the fixed header row,
// rows 1 .. rowCount()-1 hold data. Rows written beyond the row count are kept and appear when the
// count grows; shrinking the count drops them.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "ui/form_layout.h"

namespace torvena {

template <class Cell>
class GridCells {
public:
    static constexpr int Columns = 4;

    int rowCount() const { return rowCount_; }

    // The header row and at least one data row stay.
    void setRowCount(int rows)
    {
        rows = std::max(rows, 2);
        if (rows > rowCount_ && rows_.size() < std::size_t(rows - 1))
            rows_.resize(std::size_t(rows - 1));
        else if (rows < rowCount_)
            rows_.resize(std::size_t(rows - 1));
        rowCount_ = rows;
    }

    // The cell, or null when there is none: a column outside the grid, a negative row, or a data
    // row that was never written.
    const Cell* find(int col, int row) const
    {
        if (col < 0 || col >= Columns || row < 0)
            return nullptr;
        if (row == 0)
            return &header_[std::size_t(col)];
        const auto i = std::size_t(row - 1);
        return i < rows_.size() ? &rows_[i][std::size_t(col)] : nullptr;
    }

    // The cell to write, its row kept from now on; null for a column outside the grid or a
    // negative row.
    Cell* place(int col, int row)
    {
        if (col < 0 || col >= Columns || row < 0)
            return nullptr;
        if (row == 0)
            return &header_[std::size_t(col)];
        const auto i = std::size_t(row - 1);
        if (i >= rows_.size())
            rows_.resize(i + 1);
        return &rows_[i][std::size_t(col)];
    }

    // Moves every data row below `row` up by one and drops the last row. Neither the header row
    // nor the only data row is deleted: false then, and nothing changes.
    bool deleteRow(int row)
    {
        if (row < 1 || row >= rowCount_ || rowCount_ <= 2)
            return false;
        if (std::size_t(row - 1) < rows_.size())
            rows_.erase(rows_.begin() + (row - 1));
        if (rows_.size() > std::size_t(rowCount_ - 2))
            rows_.resize(std::size_t(rowCount_ - 2));
        --rowCount_;
        return true;
    }

private:
    using Row = std::array<Cell, Columns>;
    Row header_{};
    std::vector<Row> rows_ = std::vector<Row>(4); // data rows 1, 2, ...; may hold more than shown
    int rowCount_ = layout::GridRowsAtStart;     // the header row included, as a new grid has
};

} // namespace torvena
