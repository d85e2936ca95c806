#include "qt/string_grid.h"

#include "ui/form_layout.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "qt/cp1250.h"
#include "qt/fonts.h"
#include "ui/form_layout.h"

namespace torvena {

namespace {

// The grid's vertical scroll bar. A row added to a long grid moves the thumb by less than a pixel:
// the bar repaints only when what it shows changes, the thumb's place and size and whether an
// end is reached.
// The grid's headers: the top one's row is as high as every row and its sections as wide as their
// columns, whatever their texts; the side one, never shown, is a row high. Nothing is measured for
// them (the toolkit's own header measures every section's text in a bold face it never draws).
class GridHeader final : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        return {orientation() == Qt::Horizontal ? sectionSize(logicalIndex) : 0, layout::GridRowHeight};
    }
};

class RowScrollBar final : public QScrollBar {
public:
    explicit RowScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    void sliderChange(SliderChange change) override
    {
        if ((change != SliderValueChange && change != SliderRangeChange) || !painted_) {
            QScrollBar::sliderChange(change);
            return;
        }
        // Looked at once the action is done: an added row takes the thumb off the end and the
        // move to the new row puts it back.
        if (!lookPending_) {
            lookPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    lookPending_ = false;
                    if (!painted_ || shown() != *painted_)
                        update();
                },
                Qt::QueuedConnection);
        }
    }
    void paintEvent(QPaintEvent* event) override
    {
        painted_ = shown();
        QScrollBar::paintEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        painted_.reset(); // a new style, palette or state: the next change repaints
        QScrollBar::changeEvent(event);
    }

private:
    struct Shown {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this),
                opt.sliderValue == opt.minimum, opt.sliderValue == opt.maximum};
    }
    std::optional<Shown> painted_;
    bool lookPending_ = false;
};

// The grid's key as the editing rule knows it.
GridKey gridKeyOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return GridKey::Enter;
    case Qt::Key_F2:
        return GridKey::F2;
    case Qt::Key_Escape:
        return GridKey::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return GridKey::Tab;
    case Qt::Key_Up:
        return GridKey::Up;
    case Qt::Key_Down:
        return GridKey::Down;
    case Qt::Key_PageUp:
        return GridKey::PageUp;
    case Qt::Key_PageDown:
        return GridKey::PageDown;
    case Qt::Key_Left:
        return GridKey::Left;
    case Qt::Key_Right:
        return GridKey::Right;
    case Qt::Key_Home:
        return GridKey::Home;
    case Qt::Key_End:
        return GridKey::End;
    case Qt::Key_Backspace:
        return GridKey::Backspace;
    case Qt::Key_Delete:
        return GridKey::Delete;
    default:
        break;
    }
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint() ? GridKey::Character : GridKey::Other;
}

GridKeyModifiers modifiersOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    return {held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier), held.testFlag(Qt::AltModifier)};
}

} // namespace

// The cell editor's keys go to the grid's rule before the delegate's own handling of Enter,
// Escape and Tab.
class CellEditorDelegate final : public QStyledItemDelegate {
public:
    explicit CellEditorDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Opened, or the program wrote the cell: its whole text selected, the caret in front.
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setSelection(int(line->text().size()), -int(line->text().size()));
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            switch (grid_->editorKey(editor, static_cast<QKeyEvent*>(event))) {
            case TStringGrid::EditorKey::Done:
                return true;
            case TStringGrid::EditorKey::Editor:
                return false;
            case TStringGrid::EditorKey::Delegate:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TStringGrid* grid_;
};

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setGridRowCount(int rows)
{
    rows = std::max(rows, 2); // the header row and at least one data row
    const int now = cells_.rowCount();
    if (rows == now)
        return;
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

std::string GridModel::cell(int col, int row) const { return std::string(cells_.text(col, row)); }

void GridModel::setCell(int col, int row, const std::string& text)
{
    if (row == 0) {
        if (cells_.setText(col, 0, text))
            emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    if (cells_.setText(col, row, text))
        cellChanged(col, row);
}

void GridModel::cellChanged(int col, int row)
{
    if (row >= cells_.rowCount())
        return;
    if (batch_ > 0) {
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
    const int last = std::min(changedLast_, cells_.rowCount() - 2);
    changedFirst_ = 0;
    changedLast_ = -1;
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, Columns - 1), {Qt::DisplayRole, Qt::EditRole});
}

void GridModel::deleteGridRow(int row)
{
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
    if (const QString* typed = cells_.typed(index.column(), index.row() + 1))
        return *typed;
    return fromCp1250(cells_.text(index.column(), index.row() + 1));
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    QString typed = value.toString();
    const std::string text = toCp1250(typed);
    if (cells_.setTyped(index.column(), index.row() + 1, text, std::move(typed)))
        cellChanged(index.column(), index.row() + 1);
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
    // The font before the model: the view measures its header once the model is there, and a font
    // set after it would have it measured again, in the new font.
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setLineFont(listFont());
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(layout::GridRowHeight);
    verticalHeader()->setMinimumSectionSize(layout::GridRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(layout::GridRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextElideMode(Qt::ElideNone); // texts that do not fit are cut, not shortened with "..."
    horizontalHeader()->setSectionsClickable(false);
    static_assert(layout::GridColumnWidths.size() == GridModel::Columns);
    for (int c = 0; c < GridModel::Columns; ++c)
        setColumnWidth(c, layout::GridColumnWidths[std::size_t(c)]);
    setShowGrid(true);
    setWordWrap(false);
    setVerticalScrollBar(new RowScrollBar(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setItemDelegate(new CellEditorDelegate(this));
    // The keys open the editor through keyPressEvent(); a moved focused cell gets the editor when
    // the switch is on (edit()).
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::CurrentChanged);
    setTabKeyNavigation(false); // Tab leaves the grid
    setCurrentCell(0, 1);
}

void TStringGrid::setLineFont(const QFont& font)
{
    setFont(font);
    horizontalHeader()->setFont(font);
}

void TStringGrid::changeRows(int first, bool oneRowDeleted, const std::function<void()>& change)
{
    // A layout asked for earlier is done now, as asked: the one that follows is this change's.
    executeDelayedItemsLayout();
    repaintFrom_ = first;
    oneRowDeleted_ = oneRowDeleted;
    offsetBefore_ = verticalHeader()->offset();
    change();
    // Laid out at once: the picture has moved with the rows before anything marks a cell to
    // repaint where the rows stand now.
    executeDelayedItemsLayout();
    repaintFrom_ = -1;
}

void TStringGrid::doItemsLayout()
{
    // QTableView lays the rows out and repaints every cell in view whenever the row count
    // changes. Rows added or deleted change only the rows from the first of them on: above them
    // the picture stays, and an added row at the end repaints that row alone.
    if (repaintFrom_ < 0) {
        QTableView::doItemsLayout();
        return;
    }
    const int from = std::exchange(repaintFrom_, -1);
    updateGeometries();
    if (!verticalHeader()->updatesEnabled())
        verticalHeader()->setUpdatesEnabled(true); // turned off by the view while rows go
    // The rows in view can move with the change: the last row stands at the bottom of the view
    // while it is in view, at the top of a row otherwise. Their picture moves with them (the
    // rect: the editor, a child, already stands where it belongs).
    const int moved = offsetBefore_ - verticalHeader()->offset();
    if (moved != 0) {
        scrollDirtyRegion(0, moved);
        viewport()->scroll(0, moved, viewport()->rect());
    } else if (oneRowDeleted_ && from < model_->rowCount()) {
        // The rows below a deleted row move up by one: so does their picture, and only the row
        // that comes into view at the bottom is painted (the current cell repaints itself).
        const int top = std::max(rowViewportPosition(from), 0);
        if (top < viewport()->height()) {
            const QRect below(0, top, viewport()->width(), viewport()->height() - top);
            scrollDirtyRegion(0, -rowHeight(from));
            viewport()->scroll(0, -rowHeight(from), below);
        }
        return;
    }
    const int first = std::min(from, model_->rowCount());
    const int top = first < model_->rowCount() ? rowViewportPosition(first)
                    : first > 0                ? rowViewportPosition(first - 1) + rowHeight(first - 1)
                                               : 0;
    if (top < viewport()->height())
        setDirtyRegion(QRect(0, std::max(top, 0), viewport()->width(), viewport()->height()));
}

// The cells are painted here, not by a delegate through the style: a change that moves rows (a row
// deleted near the top, a sort) repaints every cell in view, and the style's item panel and the
// table view's grid line around each cell were most of what such a change cost. A cell is its
// background, the selection colour when selected, and its text at the left, centred in the row;
// the lines run between all cells.
void TStringGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setFont(font());
    // Rect by rect: a deleted row repaints the row at the bottom and the current cell's, far
    // apart, and what lies between them stays.
    for (const QRect& area : event->region())
        paintCells(painter, area);
}

void TStringGrid::paintCells(QPainter& painter, const QRect& area)
{
    const int rows = model_->rowCount();
    const int first = rows > 0 ? rowAt(area.top()) : -1;
    if (first < 0)
        return; // below the last row: the background only
    int last = rowAt(area.bottom());
    if (last < 0)
        last = rows - 1;

    const QPalette::ColorGroup group =
        !isEnabled() ? QPalette::Disabled : (isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    const QPalette& colours = palette();
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() || viewport()->hasFocus();
    const QItemSelectionModel* selection = selectionModel();
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QFontMetricsF metrics(font());
    const int textHeight = qRound(metrics.ascent() + metrics.descent());

    painter.setClipRect(area);
    const int right = columnViewportPosition(Columns - 1) + columnWidth(Columns - 1) - 1;
    const int bottom = rowViewportPosition(last) + rowHeight(last) - 1;
    for (int r = first; r <= last; ++r) {
        const int y = rowViewportPosition(r);
        const int h = rowHeight(r);
        for (int c = 0; c < Columns; ++c) {
            const QRect cell(columnViewportPosition(c), y, columnWidth(c) - 1, h - 1);
            if (!cell.intersects(area))
                continue;
            const QModelIndex index = model_->index(r, c);
            const bool selected = selection && selection->isSelected(index);
            if (selected)
                painter.fillRect(cell, colours.brush(group, QPalette::Highlight));
            const QString text = model_->data(index, Qt::DisplayRole).toString();
            if (!text.isEmpty()) {
                painter.setClipRect(cell & area);
                painter.setPen(colours.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
                painter.drawStaticText(QPointF(cell.left() + margin, cell.top() + (cell.height() - textHeight) / 2),
                                       laidOut(text));
                painter.setClipRect(area);
            }
            if (focused && index == current) {
                painter.setPen(colours.color(group, QPalette::Highlight).darker(140));
                painter.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The lines as one-pixel rectangles: filled, they cost a fraction of drawn lines.
    const QColor lines = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const int lineRight = std::min(area.right(), right);
    for (int r = first; r <= last; ++r) {
        const int y = rowViewportPosition(r) + rowHeight(r) - 1;
        if (area.left() <= lineRight)
            painter.fillRect(QRect(QPoint(area.left(), y), QPoint(lineRight, y)), lines);
    }
    const int lineTop = std::max(area.top(), rowViewportPosition(first));
    const int lineBottom = std::min(area.bottom(), bottom);
    for (int c = 0; c < Columns; ++c) {
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        if (x >= area.left() && x <= area.right() && lineTop <= lineBottom)
            painter.fillRect(QRect(QPoint(x, lineTop), QPoint(x, lineBottom)), lines);
    }
    painter.setClipping(false);
}

const QStaticText& TStringGrid::laidOut(const QString& text) const
{
    // Laid out once and kept from paint to paint; dropped when the font changes or too many
    // gather (far more than a grid shows at once).
    if (font() != textsFont_ || texts_.size() >= 4096) {
        texts_.clear();
        textsFont_ = font();
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), textsFont_);
        it = texts_.insert(text, laid);
    }
    return *it;
}

void TStringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    offsetBefore_ = verticalHeader()->offset(); // the picture has moved with the rows
}

void TStringGrid::setRowCount(int rows)
{
    const int r = row();
    const int c = col();
    if (std::max(rows, 2) != rowCount())
        changeRows(std::min(std::max(rows, 2), rowCount()) - 1, false, [&] { model_->setGridRowCount(rows); });
    setCurrentCell(c, std::min(r, rowCount() - 1));
    openEditorIfOn(); // the edited row may have gone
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
    // The program's move selects the cell alone, whatever keys the user holds: the view's own
    // rule would take Shift as extending the selection and Ctrl as adding to it.
    const QModelIndex at = model_->index(row - 1, col);
    if (QItemSelectionModel* selection = selectionModel())
        selection->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::deleteRow(int row)
{
    const int c = col();
    const int current = this->row();
    if (row >= 1 && row < rowCount() && rowCount() > 2)
        changeRows(row - 1, true, [&] { model_->deleteGridRow(row); });
    setCurrentCell(c, std::min(current, rowCount() - 1));
    openEditorIfOn(); // the edited row went with what was typed into it
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool was = std::exchange(closingEditor_, true);
    // Tab leaves the grid, also from an open editor: what was typed is kept (the delegate has
    // handed it in by now), the editor closes, and the focus goes on to the next control, or back
    // to the one before with Shift+Tab.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
    } else {
        QTableView::closeEditor(editor, hint);
    }
    closingEditor_ = was;
}

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A moved focused cell gets the editor only while the switch is on and the grid has the
    // keyboard (the editor that had it has handed it back by now).
    if (trigger == QAbstractItemView::CurrentChanged && !editor_.editorOpen(hasFocus()))
        return false;
    if (trigger == QAbstractItemView::DoubleClicked)
        editor_.set(true);
    return QTableView::edit(index, trigger, event);
}

void TStringGrid::openEditorIfOn()
{
    if (editor_.editorOpen(hasFocus()) && !editorOpen() && currentIndex().isValid())
        edit(currentIndex());
}

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (!closingEditor_)
        openEditorIfOn();
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    if (editorOpen()) {
        event->ignore(); // what the open editor let through is not the grid's
        return;
    }
    switch (editor_.press(gridKeyOf(*event), modifiersOf(*event), false)) {
    case GridKeyAction::Open:
        edit(currentIndex());
        return;
    case GridKeyAction::OpenAndType:
        if (!QTableView::edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event))
            event->ignore();
        return;
    case GridKeyAction::MoveCell:
        QTableView::keyPressEvent(event);
        return;
    case GridKeyAction::Nothing:
        return;
    default:
        event->ignore();
        return;
    }
}

TStringGrid::EditorKey TStringGrid::editorKey(QWidget* editor, QKeyEvent* event)
{
    switch (editor_.press(gridKeyOf(*event), modifiersOf(*event), true)) {
    case GridKeyAction::Close:
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        return EditorKey::Done;
    case GridKeyAction::UndoAndClose:
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return EditorKey::Done;
    case GridKeyAction::MoveCell:
        // The view moves the focused cell; the move hands the typed text in and the editor
        // follows (edit()).
        QTableView::keyPressEvent(event);
        event->accept();
        return EditorKey::Done;
    case GridKeyAction::EditorKey:
        // The editor's, and no further: at the text's edge the caret stays in the cell.
        static_cast<QObject*>(editor)->event(event);
        event->accept();
        return EditorKey::Done;
    case GridKeyAction::Nothing:
        return EditorKey::Done;
    case GridKeyAction::LeaveGrid:
        return EditorKey::Delegate; // its Tab: the typed text handed in, then closeEditor()
    default:
        return EditorKey::Editor;
    }
}

void TStringGrid::setEditorMode(bool on)
{
    editor_.set(on);
    if (on) {
        openEditorIfOn();
    } else if (QWidget* open = editorOpen() ? indexWidget(currentIndex()) : nullptr) {
        commitData(open);
        closeEditor(open, QAbstractItemDelegate::NoHint);
    }
}


} // namespace torvena
