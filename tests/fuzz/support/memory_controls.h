#pragma once
// The form's controls without any toolkit, for the fuzz targets: a list box that keeps its lines
// in the order added, a value list, and a four-column string grid that keeps its current cell
// inside the data rows as the real grid does.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/memory_control.h"
#include "ui/controls.h"
#include "ui/grid_cells.h"
#include "ui/value_lines.h"

namespace torvena::fuzz {

class MemoryListBox final : public test::MemoryControl<IListBox> {
public:
    void addLine(const std::string& line) override { lines_.push_back(line); }
    int lineCount() const override { return int(lines_.size()); }
    std::string line(int index) const override;
    int itemIndex() const override { return index_; }
    void setItemIndex(int index) override { index_ = index >= -1 && index < lineCount() ? index : index_; }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    int index_ = -1;
};

// "key=value" lines in the order added: the form's own list.
using MemoryValueList = ValueList;

class MemoryStringGrid final : public test::MemoryControl<IStringGrid> {
public:
    static constexpr int Columns = 4;

    int colCount() const override { return Columns; }
    int rowCount() const override { return cells_.rowCount(); }
    void setRowCount(int rows) override;
    std::string cell(int col, int row) const override;
    void setCell(int col, int row, const std::string& text) override;
    int row() const override { return row_; }
    int col() const override { return col_; }
    void setCurrentCell(int col, int row) override;
    void deleteRow(int row) override;
    void setEditorMode(bool) override {}

private:
    GridCells<std::string> cells_; // kept as the form's own grid keeps them
    int row_ = 1;
    int col_ = 0;
};

} // namespace torvena::fuzz
