/*
 * Shows sorted text lines in a Qt list view whose rows share one fixed height, so positions on
 * screen come from arithmetic and not from the view's own item layout. SortedLines holds the
 * lines; ListLines listens to it and turns its changes into model signals, and LineDelegate paints
 * each row at the line font's baseline. The vertical scroll bar counts lines, and hit testing,
 * painting, scrolling and selecting start from its value. The highlight is tied to the current
 * line: selectionChanged puts it back unless setItemIndex is clearing it on purpose. Bulk changes
 * go between beginUpdate and endUpdate, which restores the current line afterwards.
 */
#include "qt/list_box.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "qt/cp1250.h"
#include "qt/fonts.h"
#include "ui/list_look.h"

namespace torvena {

// The list's lines as the view's model: the shared lines, each change announced to the view.
class ListLines final : public QAbstractListModel, public SortedLines::Listener {
public:
    explicit ListLines(QObject* parent) : QAbstractListModel(parent), lines_(this) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A flat list: a valid parent is a line, and a line has no children.
        return parent.isValid() ? 0 : lines_.rows();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= lines_.rows())
            return {};
        return fromCp1250(lines_.line(index.row()));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    SortedLines& lines() { return lines_; }
    const SortedLines& lines() const { return lines_; }

private:
    // Qt must hear of an insertion before and after the rows change, and wants the last row
    // inclusive: 3 lines at row 5 are announced as 5 to 7.
    void insertingRows(int first, int count) override { beginInsertRows(QModelIndex(), first, first + count - 1); }
    void insertedRows(int, int) override { endInsertRows(); }
    // A reordering is announced as a reset, not as moves, so the view drops its current index and
    // selection; TListBox::endUpdate sets them again.
    void reordering() override { beginResetModel(); }
    void reordered() override { endResetModel(); }

    SortedLines lines_;
};

// Draws a line: its text at the line font's own baseline, so that the accents of capitals and the
// descenders stay inside the 13-pixel line, and the selected line as ui/list_look.h says, by
// whether the list has the focus.
class LineDelegate final : public QStyledItemDelegate {
public:
    LineDelegate(const LineFont& font, QObject* parent) : QStyledItemDelegate(parent), font_(font) {}

    void setLineFont(const LineFont& font) { font_ = font; }

    // Reads the Active group whatever the state of the window, so a selected line keeps its
    // colours when the window goes to the background.
    static QColor systemColour(const QPalette& palette, layout::SystemColour colour)
    {
        using layout::SystemColour;
        switch (colour) {
        case SystemColour::Highlight: return palette.color(QPalette::Active, QPalette::Highlight);
        case SystemColour::HighlightText: return palette.color(QPalette::Active, QPalette::HighlightedText);
        case SystemColour::ButtonText: return palette.color(QPalette::Active, QPalette::ButtonText);
        case SystemColour::ButtonShadow: return palette.color(QPalette::Active, QPalette::Dark);
        }
        return {};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QPalette& palette = opt.palette;
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        // The text is neither elided nor wrapped, so the clip cuts what is wider than the line.
        painter->setClipRect(opt.rect);
        QColor text = palette.color(QPalette::Text);
        if (selected) {
            // Focus is asked of the widget itself, not read from the option's State_HasFocus. An
            // option without a widget counts as unfocused.
            const layout::SelectedLineLook look = layout::selectedLineLook(opt.widget && opt.widget->hasFocus());
            painter->fillRect(opt.rect, systemColour(palette, look.fill));
            text = systemColour(palette, look.text);
            if (look.focusFrame) {
                painter->setPen(QPen(text, 1, Qt::DotLine));
                // A one-pixel outline covers one pixel more than its rectangle to the right and
                // below. Taken in by one, the frame of a 13-pixel line stays on its rows 0 to 12.
                painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
            }
        }
        painter->setFont(font_.font);
        painter->setPen(text);
        // Drawing at a point places the baseline there, not the top of the text, so the measured
        // baseline is added to the top of the line.
        painter->drawText(QPointF(opt.rect.left() + ListTextLeft, opt.rect.top() + font_.baseline), opt.text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The height must equal the one the view's arithmetic uses; only the width comes from the
        // style.
        return {QStyledItemDelegate::sizeHint(option, index).width(), ListLineHeight};
    }

private:
    LineFont font_;
};

// The model and the delegate are children of the list, which deletes them with itself.
TListBox::TListBox(QWidget* parent)
    : QListView(parent), WidgetControl<IListBox>(this), lines_(new ListLines(this)),
      delegate_(new LineDelegate(lineFont(), this))
{
    setModel(lines_);
    setItemDelegate(delegate_);
    setFont(lineFont().font);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::Box);
}

TListBox::~TListBox() = default;

// The delegate paints with its own copy of the font, so both it and the widget's font are changed.
// The line height does not depend on the font, so a repaint is enough and the scroll range stays
// as it is.
void TListBox::setLineFont(const LineFont& font)
{
    delegate_->setLineFont(font);
    setFont(font.font);
    viewport()->update();
}

int TListBox::lineCount() const { return lines_->lines().rows(); }

QModelIndex TListBox::item(int row) const { return lines_->index(row); }

void TListBox::setSorted(LineKey key) { lines_->lines().setSorted(std::move(key)); }

void TListBox::addLine(const std::string& line) { lines_->lines().add(line); }

void TListBox::beginUpdate() { lines_->lines().beginUpdate(); }

void TListBox::endUpdate()
{
    // A merge resets the view, and with it the highlight: it goes back to its line.
    const int now = lines_->lines().endUpdate(itemIndex());
    // The index handed to the merge was read before the reset; this one is read after it. Setting
    // it only on a difference spares a needless change of the current line.
    if (itemIndex() != now)
        setItemIndex(now);
}

std::string TListBox::line(int index) const { return lines_->lines().lineAt(index); }

void TListBox::setItemIndex(int index)
{
    if (lines_->lines().currentFor(index) < 0) {
        // setCurrentIndex changes the selection before the current index. Without the flag,
        // selectionChanged would still find the old line current and select it again.
        clearing_ = true;
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        clearSelection();
        clearing_ = false;
        return;
    }
    selectionModel()->setCurrentIndex(lines_->index(index), QItemSelectionModel::ClearAndSelect);
}

// The line a list acts on is always its highlighted line: nothing the user does takes the
// highlight away from a list that has lines. A click below the last line and a Ctrl+click or
// Ctrl+Space on the highlighted line leave the selection as it is.
QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    // Ctrl+click on another line still selects it: single selection answers ClearAndSelect there,
    // which holds neither of these flags.
    if (!index.isValid() || command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
}

int TListBox::firstShown() const { return verticalScrollBar()->value(); }

// Never 0, even in a view lower than one line: 135 pixels show 10 lines whole, 5 pixels count as
// 1.
int TListBox::wholeLinesShown() const { return std::max(1, viewport()->height() / ListLineHeight); }

// Passes over QListView's own layout, which is not needed because visualRect computes each
// position.
void TListBox::doItemsLayout() { QAbstractItemView::doItemsLayout(); }

QRect TListBox::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != lines_ || index.row() >= lineCount())
        return {};
    return {0, (index.row() - firstShown()) * ListLineHeight, viewport()->width(), ListLineHeight};
}

QModelIndex TListBox::indexAt(const QPoint& point) const
{
    if (point.x() < 0 || point.x() >= viewport()->width())
        return {};
    // A point above the view or below it finds the line that stands there out of view.
    const int y = point.y();
    // Integer division rounds towards zero, so heights above the view need their own formula: y of
    // -1 and -13 both give one line up, -14 gives two.
    const int row = firstShown() + (y >= 0 ? y / ListLineHeight : -((ListLineHeight - 1 - y) / ListLineHeight));
    return row >= 0 && row < lineCount() ? lines_->index(row) : QModelIndex();
}

// In pixels, as the base class expects, though the scroll bar itself counts lines.
int TListBox::verticalOffset() const { return firstShown() * ListLineHeight; }

void TListBox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible) {
        if (area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        // A line that is out of view, or only partly in it, is brought to the nearer edge, so the
        // list moves no further than it must.
        hint = rect.top() < area.top() ? PositionAtTop : PositionAtBottom;
    }
    // As many lines as the view shows whole end with the line, or stand round it.
    const int row = index.row();
    // Limiting the count to the lines down to this one keeps the first line from going below 0.
    // With 10 whole lines, row 20 at the bottom gives 11 and row 3 gives 0.
    const int whole = std::min(wholeLinesShown(), row + 1);
    int first = row;
    if (hint == PositionAtBottom)
        first = row - whole + 1;
    else if (hint == PositionAtCenter)
        first = row - whole / 2;
    // The bar holds the value to its range, so one of the last lines asked for at the top appears
    // lower down, with the end of the list in view.
    verticalScrollBar()->setValue(first);
}

QModelIndex TListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = lineCount();
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current line, whichever key was pressed goes to the first line.
    if (!current.isValid())
        return lines_->index(0);
    const int row = current.row();
    // A page is one line less than the view shows whole.
    const int page = std::max(1, wholeLinesShown() - 1);
    int to = row;
    switch (action) {
    case MoveUp:
    case MovePrevious: to = row - 1; break;
    case MoveDown:
    case MoveNext: to = row + 1; break;
    case MovePageUp: to = row - page; break;
    case MovePageDown: to = row + page; break;
    case MoveHome: to = 0; break;
    case MoveEnd: to = count - 1; break;
    case MoveLeft:
    case MoveRight: break;
    }
    // Moves past either end stop there: from row 5, a page of 9 lines up gives -4 and lands on row
    // 0.
    return lines_->index(std::clamp(to, 0, count - 1));
}

void TListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // A click selects the line under it; a rectangle, the lines it touches.
    const QRect area = rect.normalized();
    const int first = std::max(0, firstShown() + area.top() / ListLineHeight);
    const int last = std::min(lineCount() - 1, firstShown() + area.bottom() / ListLineHeight);
    QItemSelection selection;
    if (area.right() >= 0 && area.left() < viewport()->width() && first <= last && area.bottom() >= 0)
        selection.select(lines_->index(first), lines_->index(last));
    // A rectangle that touches no line hands over an empty selection. If the command clears,
    // selectionChanged then highlights the current line again.
    selectionModel()->select(selection, command);
}

QRegion TListBox::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection)
        if (range.isValid() && range.model() == lines_)
            region += visualRect(range.topLeft()).united(visualRect(range.bottomRight()));
    return region;
}

void TListBox::updateGeometries()
{
    // The scroll bar counts lines: its value is the first line in view, and it ends where the last
    // line is the lowest the view shows whole.
    const int count = lineCount();
    const int whole = wholeLinesShown();
    QScrollBar* bar = verticalScrollBar();
    // Past this test there are more lines than fit and at least one fits whole, so the range below
    // ends at 1 or more: 50 lines in 135 pixels scroll from 0 to 40.
    if (geometry().isEmpty() || count * ListLineHeight <= viewport()->height() || viewport()->height() < ListLineHeight) {
        bar->setRange(0, 0);
    } else {
        bar->setSingleStep(1);
        bar->setPageStep(whole);
        bar->setRange(0, count - whole);
    }
    horizontalScrollBar()->setRange(0, 0);
    // QListView's version is passed over, since it would set the bars from its own layout.
    QAbstractItemView::updateGeometries();
}

// The bar's steps arrive in lines and are passed on in pixels: from value 5 to 8 comes -3, which
// becomes -39.
void TListBox::scrollContentsBy(int dx, int dy) { QAbstractItemView::scrollContentsBy(dx, dy * ListLineHeight); }

void TListBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const bool enabled = isEnabled();
    const QRect area = event->rect();
    const int first = firstShown();
    // Only the rows the exposed area touches are painted, so the cost does not grow with the
    // length of the list.
    const int from = std::max(0, first + area.top() / ListLineHeight);
    const int to = std::min(lineCount() - 1, first + area.bottom() / ListLineHeight);
    for (int row = from; row <= to; ++row) {
        const QModelIndex index = lines_->index(row);
        QStyleOptionViewItem option = base;
        option.rect = visualRect(index);
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        // The delegate takes the text colour from the palette's current group. Normal keeps an
        // enabled list looking the same in an inactive window; a disabled one keeps the group it
        // came with.
        if (enabled)
            option.palette.setCurrentColorGroup(QPalette::Normal);
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, option, index);
    }
}

void TListBox::announce(QAccessible::Event event, const QModelIndex& index)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    QAccessibleEvent e(this, event);
    e.setChild(index.row());
    QAccessible::updateAccessibility(&e);
}

void TListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    announce(QAccessible::Focus, current);
    QAbstractItemView::currentChanged(current, previous);
}

void TListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // value(0) gives an invalid index for an empty selection, which announce ignores. One index is
    // enough, as at most one line is selected.
    announce(QAccessible::SelectionAdd, selected.indexes().value(0));
    announce(QAccessible::SelectionRemove, deselected.indexes().value(0));
    QAbstractItemView::selectionChanged(selected, deselected);
    // Whatever else took the highlight away, it goes back to the current line.
    const QModelIndex current = currentIndex();
    // Selecting here calls this method again; that call finds the current line selected and stops.
    if (!clearing_ && current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dblClick();
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    // Kept before the base class runs, because its key handling calls keyboardSearch, which is
    // given no time of its own.
    keyTime_ = std::uint32_t(event->timestamp());
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Both Enter keys are reported as 13 and do not reach QListView, so it does not act on
        // them too.
        emit keyDown(13, event->modifiers());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TListBox::keyboardSearch(const QString& search)
{
    for (const char byte : toCp1250(search)) {
        // The current line is read anew for each byte, so a later character starts from the line
        // an earlier one found. A negative row leaves the highlight where it is.
        const int row = typeAhead_.typed(lines_->lines(), itemIndex(), byte, keyTime_);
        if (row >= 0)
            setCurrentIndex(lines_->index(row));
    }
}

// The selected line looks different while the list has the focus.
void TListBox::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void TListBox::focusOutEvent(QFocusEvent* event)
{
    QListView::focusOutEvent(event);
    typeAhead_.reset();
    // The delegate asks for the focus while it paints, so the selected line takes its other look
    // only with a repaint.
    viewport()->update();
}

} // namespace torvena
