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

#include "ui/controls.h"
#include "ui/grid_cells.h"
#include "ui/widget_control.h"

namespace torvena {

// The cells of a four-column string grid. Grid row 0 is the fixed header row, shown as the view's
// header; grid row r >= 1 is model row r - 1. Typed text replaces what a cell shows, nothing more.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Columns = 4;
    // The bytes of a cell's text: in place up to 30 bytes, which every text the program shows
    // fits (a discipline's category is the longest), so that filling a grid makes no allocation
    // per cell; on the heap beyond, the place then holding where.
    class CellBytes {
    public:
        CellBytes() = default;
        CellBytes(const CellBytes&) = delete;
        CellBytes& operator=(const CellBytes&) = delete;
        ~CellBytes() { delete heapText(); }

        void assign(std::string_view text);
        std::string_view view() const
        {
            return size_ == Long ? std::string_view(*heapText()) : std::string_view(place_, size_);
        }

    private:
        static constexpr std::size_t InPlace = 30;
        static constexpr std::uint8_t Long = 0xFF;
        // The text on the heap, null while it is in place.
        std::string* heapText() const
        {
            std::string* text = nullptr;
            if (size_ == Long)
                std::memcpy(&text, place_, sizeof text);
            return text;
        }

        std::uint8_t size_ = 0; // Long: the text is on the heap
        char place_[InPlace];
    };
    // A cell's Windows-1250 text, and whether the user's typed text replaces what it shows:
    // typed letters that have no Windows-1250 form are shown as they were typed. Few cells are
    // ever typed into, so the typed texts live apart, by slot (typed_).
    struct CellText {
        CellBytes text;
        bool typed = false;
    };
    static_assert(sizeof(CellText) <= 32, "a grid of many rows keeps its cell texts small");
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
    // How many cells hold a text: every cell written and still kept, the header's included.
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
    // The same for a cell to write, its room taken when it has none yet: 0 only for a cell
    // outside the grid.
    std::uint32_t placeSlot(int col, int row);
    // Gives back the texts of grid row `row` and of every row after it that is kept beyond the
    // row count, `from` on: the rows the cells are about to drop.
    void releaseRow(int row);
    // What `slot`'s cell shows from now on: `typed`, or its bytes when null.
    void keepTyped(std::uint32_t slot, std::unique_ptr<QString> typed);
    void releaseRowsFrom(int row);

    GridCells<Cell> cells_;
    // Slot s is texts_[s - 1]. A deque grows by blocks: no text moves, and a grid of many rows
    // never holds its texts twice, as a growing vector would while it moves them.
    std::deque<CellText> texts_;
    std::unordered_map<std::uint32_t, QString> typed_; // by slot, for the cells whose typed flag is set
    std::vector<std::uint32_t> freeSlots_;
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
