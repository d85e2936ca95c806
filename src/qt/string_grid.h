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
#include "ui/grid_editing.h"
#include "ui/grid_texts.h"
#include "qt/widget_control.h"

namespace torvena {

// The cells of a four-column string grid (kept as ui/grid_texts.h keeps them). Grid row 0 is the
// fixed header row, shown as the view's header; grid row r >= 1 is model row r - 1. Typed text
// replaces what a cell shows, nothing more.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Columns = 4;

    explicit GridModel(QObject* parent = nullptr);

    int gridRowCount() const { return cells_.rowCount(); }
    void setGridRowCount(int rows);
    std::string cell(int col, int row) const;
    void setCell(int col, int row, const std::string& text);
    void deleteGridRow(int row);
    // How many texts are kept (ui/grid_texts.h).
    std::size_t textsInUse() const { return cells_.textsInUse(); }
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
    // Tells the views of a changed data cell (row >= 1), or notes its row while a batch is open.
    void cellChanged(int col, int row);

    // The cells' texts, and what the user typed as Qt text.
    GridTexts<QString> cells_;
    int batch_ = 0;         // open batches
    int changedFirst_ = 0;  // model rows changed during the batch, none when first > last
    int changedLast_ = -1;
};

class CellEditorDelegate;

// The grid's editing keys are those of ui/grid_editing.h: the view's own key handling is asked only
// to move the focused cell.
class TStringGrid : public QTableView, public WidgetControl<IStringGrid> {
    Q_OBJECT
    friend class CellEditorDelegate;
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

    // Whether the cell editor is open.
    bool editorOpen() const { return state() == QAbstractItemView::EditingState; }

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    using QTableView::edit;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void doItemsLayout() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the open editor does with a key: true when it was dealt with here, false when the
    // editor's delegate is to have it as usual.
    enum class EditorKey { Done, Delegate, Editor };
    EditorKey editorKey(QWidget* editor, QKeyEvent* event);
    // With the switch on and the keyboard in the grid, the editor opens on the focused cell.
    void openEditorIfOn();

    // Makes `change`, which adds or removes rows, and lays the view out for it: the rows from
    // `first` (a model row) on are what it repaints.
    void changeRows(int first, bool oneRowDeleted, const std::function<void()>& change);
    void paintCells(QPainter& painter, const QRect& area);
    const QStaticText& laidOut(const QString& text) const;
    static constexpr int Columns = GridModel::Columns;

    GridModel* model_;
    GridEditorSwitch editor_;
    bool closingEditor_ = false; // the editor closes: the focus it hands back opens no new one
    // While rows change: the first model row to repaint; -1 otherwise (the whole view).
    int repaintFrom_ = -1;
    mutable QHash<QString, QStaticText> texts_; // the cells' texts, laid out
    mutable QFont textsFont_;
    bool oneRowDeleted_ = false; // the change is one row deleted, the rows below it move up
    int offsetBefore_ = 0;       // where the rows stood that the picture in view shows
};

} // namespace torvena
