#pragma once
#include <QAbstractTableModel>
#include <QTableView>
#include <array>
#include <string>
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
    // A cell's Windows-1250 text, and what the user typed into it while the text stays as typed:
    // typed letters that have no Windows-1250 form are shown as they were typed.
    struct Cell {
        std::string text;
        QString typed;
        bool hasTyped = false;
    };

    explicit GridModel(QObject* parent = nullptr);

    int gridRowCount() const { return cells_.rowCount(); }
    void setGridRowCount(int rows);
    std::string cell(int col, int row) const;
    void setCell(int col, int row, const std::string& text);
    void deleteGridRow(int row);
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
    // Keeps a data cell (row >= 1) and tells the views, or notes the row while a batch is open.
    void storeCell(int col, int row, Cell cell);

    GridCells<Cell> cells_;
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

private:
    GridModel* model_;
};

} // namespace torvena
