#pragma once
#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QTableView>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "data/inline_text.h"
#include "ui/control_faces.h"
#include "ui/grid_cells.h"
#include "qt/widget_control.h"

namespace torvena {

// The cells of a four-column string grid. Grid row 0 is the fixed header row, shown as the view's
// header; grid row r >= 1 is model row r - 1. Typed text replaces what a cell shows, nothing more.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Columns = 4;
    // The bytes of a cell's text: in place up to 26 bytes, which nearly every text the program
    // shows fits (a discipline's category may be longer), so that a kept text makes no allocation
    // of its own.
    using CellBytes = InlineText<26>;
    // A Windows-1250 text that cells show, and how many show it. The program's texts are shared:
    // every cell that shows the same bytes shows one kept text (a long grid repeats its born
    // years, disciplines and categories on row after row, and an athlete's name on each of the
    // athlete's rows). A text the user typed is the cell's own, and the typed text replaces what
    // it shows: typed letters that have no Windows-1250 form are shown as they were typed. Few
    // cells are ever typed into, so the typed texts live apart, by slot (typed_).
    struct CellText {
        std::uint32_t cells = 0; // the cells that show it; 0 while its slot is free
        CellBytes text;
        bool typed = false;
    };
    // 32 bytes: the deque of texts finds a slot's block by a shift.
    static_assert(sizeof(CellText) == 32);
    // What the grid's rows hold of a cell: where its text is kept, 0 for a cell without one. The
    // texts stay where they are when rows come and go, and a row deleted near the top of a long
    // grid moves only these numbers of the rows below it, as one block of memory: the type is
    // trivial (the grid's cells are value-initialized, so 0 until written).
    struct Cell {
        std::uint32_t slot;
    };
    static_assert(std::is_trivial_v<Cell>, "rows of cells move as memory");

    explicit GridModel(QObject* parent = nullptr);

    int gridRowCount() const { return cells_.rowCount(); }
    void setGridRowCount(int rows);
    std::string cell(int col, int row) const;
    void setCell(int col, int row, const std::string& text);
    void deleteGridRow(int row);
    // How many texts are kept: one for each distinct text of the program's that some cell shows
    // (the header's included) and one for each cell that shows typed text.
    std::size_t textsInUse() const { return texts_.size() - freeSlots_.size(); }
    // While a batch is open, changed cells are only noted; closing the outermost batch tells the
    // views once about the rows that changed.
    void beginBatch() { ++batch_; }
    void endBatch();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Keeps a data cell's text (row >= 1) and tells the views, or notes the row while a batch is
    // open. `typed` is what the user typed, null for text set by the program.
    void storeCell(int col, int row, std::string_view text, std::unique_ptr<QString> typed);
    // Where a cell's text is kept (texts_[slot - 1]): 0 when it has none.
    std::uint32_t slotOf(int col, int row) const;
    // Makes the cell show `text`: the program's text shared with the cells that show the same,
    // or with `typed` its own.
    void writeCell(Cell& cell, std::string_view text, std::unique_ptr<QString> typed);
    // The slot of the shared text with these bytes, taken by one more cell; kept anew if none.
    std::uint32_t shareText(std::string_view text);
    // A free slot, taken by one cell.
    std::uint32_t takeSlot();
    // One cell less shows the slot's text; the last one gives the slot back.
    void releaseSlot(std::uint32_t slot);
    // Gives back the texts of grid row `row`'s cells, a row that the cells are about to drop;
    // releaseRowsFrom the same for every row kept from `row` on, beyond the row count.
    void releaseRow(int row);
    void releaseRowsFrom(int row);
    // The index of the shared texts: open addressing by the hash of the bytes, linear probing,
    // at most half full.
    std::size_t homeOf(std::string_view text) const;
    void placeInIndex(std::uint32_t slot);
    void indexShared(std::uint32_t slot);
    void unindexShared(std::uint32_t slot);

    GridCells<Cell> cells_;
    // Slot s is texts_[s - 1]. A deque grows by blocks: no text moves, and a grid of many rows
    // never holds its texts twice, as a growing vector would while it moves them.
    std::deque<CellText> texts_;
    std::unordered_map<std::uint32_t, QString> typed_; // by slot, for the texts whose typed flag is set
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> shared_; // the slots of the shared texts; 0 for an empty place
    std::size_t sharedCount_ = 0;
    int batch_ = 0;         // open batches
    int changedFirst_ = 0;  // model rows changed during the batch, none when first > last
    int changedLast_ = -1;
};

class TStringGrid : public QTableView, public WidgetControl<IStringGrid> {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int colCount() const override { return GridModel::Columns; }
    int rowCount() const override { return model_->gridRowCount(); }
    void setRowCount(int rows) override;
    std::string cell(int col, int row) const override { return model_->cell(col, row); }
    void setCell(int col, int row, const std::string& text) override { model_->setCell(col, row, text); }
    int row() const override;
    int col() const override;
    void setCurrentCell(int col, int row) override;
    void deleteRow(int row) override;
    void setEditorMode(bool on) override;
    // The font of the cells and the header; the program's line font unless set otherwise.
    void setLineFont(const QFont& font);
    void beginUpdate() override { model_->beginBatch(); }
    void endUpdate() override { model_->endBatch(); }

    GridModel* gridModel() const { return model_; }

protected:
    void doItemsLayout() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Makes `change`, which adds or removes rows, and lays the view out for it: the rows from
    // `first` (a model row) on are what it repaints.
    void changeRows(int first, bool oneRowDeleted, const std::function<void()>& change);
    void paintCells(QPainter& painter, const QRect& area);
    const QStaticText& laidOut(const QString& text) const;
    static constexpr int Columns = GridModel::Columns;

    GridModel* model_;
    // While rows change: the first model row to repaint; -1 otherwise (the whole view).
    int repaintFrom_ = -1;
    mutable QHash<QString, QStaticText> texts_; // the cells' texts, laid out
    mutable QFont textsFont_;
    bool oneRowDeleted_ = false; // the change is one row deleted, the rows below it move up
    int offsetBefore_ = 0;       // where the rows stood that the picture in view shows
};

} // namespace torvena
