#pragma once
// The string grid's cells as a test states them, in the plainest form: a map from (column, row) to
// what the cell holds, and the row count. Rows written beyond the row count are kept and appear
// when the count grows; shrinking the count drops them; deleting a row moves the rows below it up
// and drops the rows kept beyond the count. The grids' own stores are held against it.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace torvena::test {

template <class Typed>
class GridReference {
public:
    struct Cell {
        std::string bytes;
        std::optional<Typed> typed; // what the user typed, when the cell was typed into
    };

    int rowCount() const { return rowCount_; }

    void setRowCount(int rows)
    {
        rows = std::max(rows, 2);
        if (rows < rowCount_)
            dropFrom(rows);
        rowCount_ = rows;
    }

    // False, and nothing kept, for a column outside the grid or a negative row.
    bool set(int col, int row, Cell cell)
    {
        if (col < 0 || col >= 4 || row < 0)
            return false;
        cells_[{row, col}] = std::move(cell);
        return true;
    }

    void deleteRow(int row)
    {
        if (row < 1 || row >= rowCount_ || rowCount_ <= 2)
            return;
        std::map<std::pair<int, int>, Cell> moved;
        for (auto& [at, cell] : cells_)
            if (at.first != row)
                moved[{at.first > row ? at.first - 1 : at.first, at.second}] = std::move(cell);
        cells_ = std::move(moved);
        --rowCount_;
        dropFrom(rowCount_);
    }

    // What the cell holds; an empty cell for one never written.
    Cell at(int col, int row) const
    {
        const auto it = cells_.find({row, col});
        return it == cells_.end() ? Cell{} : it->second;
    }

    // How many texts a store that shares the program's texts keeps: one for each distinct text of
    // the program's that a cell holds, and one for each cell typed into.
    std::size_t textsKept() const
    {
        std::set<std::string> shared;
        std::size_t typed = 0;
        for (const auto& [at, cell] : cells_) {
            if (cell.typed)
                ++typed;
            else if (!cell.bytes.empty())
                shared.insert(cell.bytes);
        }
        return shared.size() + typed;
    }

private:
    void dropFrom(int row)
    {
        for (auto it = cells_.begin(); it != cells_.end();)
            it = it->first.first >= row ? cells_.erase(it) : std::next(it);
    }

    std::map<std::pair<int, int>, Cell> cells_; // by (row, column)
    int rowCount_ = 5;
};

} // namespace torvena::test
