#pragma once
// The form's controls without any toolkit, for the form logic's tests and the fuzz targets: a list
// box with the real lists' lines, a value list, and a four-column string grid that keeps its
// current cell inside the data rows as the real grid does.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/memory_control.h"
#include "ui/control_faces.h"
#include "ui/grid_texts.h"
#include "ui/sorted_lines.h"
#include "ui/value_lines.h"

namespace torvena::test {

// The lines are the real lists' own (ui/sorted_lines.h), sorted when asked to be.
class MemoryListBox final : public MemoryControl<IListBox> {
public:
    void setSorted(SortedLines::LineKey key) { lines_.setSorted(std::move(key)); }
    void addLine(const std::string& line) override { lines_.add(line); }
    int lineCount() const override { return lines_.rows(); }
    std::string line(int index) const override { return lines_.lineAt(index); }
    int itemIndex() const override { return lines_.currentFor(index_); }
    void setItemIndex(int index) override { index_ = lines_.currentFor(index); }
    void beginUpdate() override { lines_.beginUpdate(); }
    void endUpdate() override { index_ = lines_.endUpdate(itemIndex()); }

    std::vector<std::string> lines() const;

private:
    SortedLines lines_;
    int index_ = -1;
};

// "key=value" lines in the order added: the form's own list.
using MemoryValueList = ValueList;

class MemoryStringGrid final : public MemoryControl<IStringGrid> {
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
    GridTexts<std::string> cells_; // kept as the form's own grids keep them
    int row_ = 1;
    int col_ = 0;
};

} // namespace torvena::test
