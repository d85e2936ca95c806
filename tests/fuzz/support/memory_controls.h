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

// "key=value" lines in the order added; a look-up finds the first line whose key equals the given
// one, ASCII letter case ignored.
class MemoryValueList final : public IValueList {
public:
    void appendLine(const std::string& line) override { lines_.push_back(line); }
    int lineCount() const override { return int(lines_.size()); }
    std::string line(int index) const override;
    std::optional<std::string> valueOf(const std::string& key) const override;

private:
    std::vector<std::string> lines_;
};

class MemoryStringGrid final : public test::MemoryControl<IStringGrid> {
public:
    static constexpr int Columns = 4;

    int colCount() const override { return Columns; }
    int rowCount() const override { return rowCount_; }
    void setRowCount(int rows) override;
    std::string cell(int col, int row) const override;
    void setCell(int col, int row, const std::string& text) override;
    int row() const override { return row_; }
    int col() const override { return col_; }
    void setCurrentCell(int col, int row) override;
    void deleteRow(int row) override;
    void setEditorMode(bool) override {}

private:
    using Row = std::array<std::string, Columns>;
    Row header_;
    std::vector<Row> rows_ = std::vector<Row>(4); // data rows 1, 2, ...; may hold more than shown
    int rowCount_ = 5;                           // the header row included, as a new grid has
    int row_ = 1;
    int col_ = 0;
};

} // namespace torvena::fuzz
