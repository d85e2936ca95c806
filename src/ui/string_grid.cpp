/*
 * Shows an editable table whose first grid row is the header. The grid counts rows from that
 * header, so grid row 1 is model row 0, and the code converts between the two. Cells hold
 * Windows-1250 text, decoded when the view asks for it. Changes go through the model, which tells
 * the view by signals: one for a single cell, or at most one merged range when a batch ends. The
 * widget puts the current cell back after it changes the number of rows.
 */
#include "ui/string_grid.h"

#include <QHeaderView>

#include "platform/cp1250.h"
#include "ui/fonts.h"

namespace torvena {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setGridRowCount(int rows)
{
    rows = std::max(rows, 2); // the header row and at least one data row
    const int now = cells_.rowCount();
    if (rows == now)
        return;
    // Qt needs the range in model rows before the cells change: growing from 2 grid rows to 5
    // inserts model rows 1 to 3, shrinking from 5 to 3 removes model rows 2 to 3.
    if (rows > now) {
        beginInsertRows({}, now - 1, rows - 2);
        cells_.setRowCount(rows);
        endInsertRows();
    } else {
        beginRemoveRows({}, rows - 1, now - 2);
        cells_.setRowCount(rows);
        endRemoveRows();
    }
}

std::string GridModel::cell(int col, int row) const
{
    // A cell the store does not find reads as empty text.
    const Cell* c = cells_.find(col, row);
    return c ? c->text : std::string();
}

void GridModel::setCell(int col, int row, const std::string& text)
{
    if (row == 0) {
        // The header is no model row, so its change goes out as a header signal at once, even
        // inside a batch.
        if (Cell* c = cells_.place(col, 0)) {
            *c = Cell{text, {}, false};
            emit headerDataChanged(Qt::Horizontal, col, col);
        }
        return;
    }
    storeCell(col, row, Cell{text, {}, false});
}

void GridModel::storeCell(int col, int row, Cell cell)
{
    Cell* c = cells_.place(col, row);
    if (!c)
        return;
    *c = std::move(cell);
    // A cell stored beyond the last row sends no signal, since the view has no index for it.
    if (row >= cells_.rowCount())
        return;
    if (batch_ > 0) {
        // First above last means an empty range. The first change sets both ends and later ones
        // widen them: grid rows 5 then 3 give model rows 2 to 4.
        changedFirst_ = changedFirst_ > changedLast_ ? row - 1 : std::min(changedFirst_, row - 1);
        changedLast_ = std::max(changedLast_, row - 1);
        return;
    }
    const QModelIndex at = index(row - 1, col);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

void GridModel::endBatch()
{
    if (batch_ == 0 || --batch_ > 0)
        return;
    // Rows removed during the batch need no word.
    const int first = changedFirst_;
    // With 4 grid rows left the last model row is 2, so a range of 2 to 4 shrinks to 2 alone; one
    // wholly past the end sends nothing.
    const int last = std::min(changedLast_, cells_.rowCount() - 2);
    changedFirst_ = 0;
    changedLast_ = -1;
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, Columns - 1), {Qt::DisplayRole, Qt::EditRole});
}

void GridModel::deleteGridRow(int row)
{
    // Neither the header nor the last remaining data row can be deleted, which keeps the minimum
    // of two rows that setGridRowCount() sets.
    if (row < 1 || row >= cells_.rowCount() || cells_.rowCount() <= 2)
        return;
    beginRemoveRows({}, row - 1, row - 1);
    cells_.deleteRow(row);
    endRemoveRows();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cells_.rowCount() - 1; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Cell* c = cells_.find(index.column(), index.row() + 1);
    if (!c)
        return QString();
    // Text the user typed is shown as typed, not as decoded back from its Windows-1250 bytes;
    // setCell() drops the typed copy.
    return c->hasTyped ? c->typed : fromCp1250(c->text);
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString typed = value.toString();
    storeCell(index.column(), index.row() + 1, Cell{toCp1250(typed), typed, true});
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Columns)
        return {};
    if (role == Qt::DisplayRole)
        return fromCp1250(cell(section, 0));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent), WidgetControl<IStringGrid>(this), model_(new GridModel(this))
{
    setModel(model_);
    setLineFont(listFont());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->setMinimumSectionSize(24);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(24);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextElideMode(Qt::ElideNone); // texts that do not fit are cut, not shortened with "..."
    horizontalHeader()->setSectionsClickable(false);
    const int widths[GridModel::Columns] = {166, 73, 89, 87};
    for (int c = 0; c < GridModel::Columns; ++c)
        setColumnWidth(c, widths[c]);
    setShowGrid(true);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false); // Tab leaves the grid
    setCurrentCell(0, 1);
}

void TStringGrid::setLineFont(const QFont& font)
{
    setFont(font);
    horizontalHeader()->setFont(font);
}

void TStringGrid::setRowCount(int rows)
{
    // Read before the model changes, because removing rows can move the view's current index.
    const int r = row();
    const int c = col();
    model_->setGridRowCount(rows);
    setCurrentCell(c, std::min(r, rowCount() - 1));
}

int TStringGrid::row() const
{
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.row() + 1 : 1;
}

int TStringGrid::col() const
{
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.column() : 0;
}

void TStringGrid::setCurrentCell(int col, int row)
{
    if (row < 1 || row >= rowCount() || col < 0 || col >= colCount())
        return;
    setCurrentIndex(model_->index(row - 1, col));
}

void TStringGrid::deleteRow(int row)
{
    const int c = col();
    const int current = this->row();
    model_->deleteGridRow(row);
    // Deleting the current last row moves up by one: at row 3 with a row count of 4, the new count
    // of 3 gives row 2.
    setCurrentCell(c, std::min(current, rowCount() - 1));
}

void TStringGrid::setEditorMode(bool on)
{
    // Typing into the focused grid edits the current cell in any case; editor mode opens the
    // editor at once, but only when the grid has the focus, so it never takes the focus away
    // from the list the user works in.
    if (on && hasFocus() && state() != QAbstractItemView::EditingState)
        edit(currentIndex());
}


} // namespace torvena
