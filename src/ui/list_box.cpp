#include "ui/list_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "data/errors.h"
#include "platform/cp1250.h"
#include "ui/fonts.h"

namespace torvena {

namespace {
constexpr int BytesRole = Qt::UserRole + 1;

std::string bytesOf(const QListWidgetItem* item)
{
    const QByteArray b = item->data(BytesRole).toByteArray();
    return std::string(b.constData(), std::size_t(b.size()));
}

QListWidgetItem* newItem(const std::string& line)
{
    auto* item = new QListWidgetItem(fromCp1250(line));
    item->setData(BytesRole, QByteArray(line.data(), qsizetype(line.size())));
    item->setSizeHint(QSize(0, ListLineHeight));
    return item;
}

// Draws a line's text at the line font's own baseline, so that the accents of capitals and the
// descenders stay inside the 13-pixel line; the style draws the selection and the focus frame.
class LineDelegate final : public QStyledItemDelegate {
public:
    LineDelegate(const LineFont& font, QObject* parent) : QStyledItemDelegate(parent), font_(font) {}

    void setLineFont(const LineFont& font) { font_ = font; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const bool selected = opt.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(font_.font);
        painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QPointF(opt.rect.left() + ListTextLeft, opt.rect.top() + font_.baseline), text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ListLineHeight};
    }

private:
    LineFont font_;
};

} // namespace

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent), WidgetControl<IListBox>(this), delegate_(new LineDelegate(lineFont(), this))
{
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

void TListBox::setLineFont(const LineFont& font)
{
    static_cast<LineDelegate*>(delegate_)->setLineFont(font);
    setFont(font.font);
    viewport()->update();
}

void TListBox::addLine(const std::string& line)
{
    if (!key_) {
        addItem(newItem(line));
        return;
    }
    QCollatorSortKey key = key_(line);
    if (batch_ > 0) {
        gathered_.push_back({std::move(key), line});
        return;
    }
    insertSorted(std::move(key), line);
}

void TListBox::endUpdate()
{
    if (batch_ == 0 || --batch_ > 0)
        return;
    std::vector<Gathered> lines = std::move(gathered_);
    gathered_.clear();
    // In key order, lines with equal keys in the order they came: each then goes where it would
    // have gone on its own, and a list that starts empty fills from the front to the back instead
    // of moving the lines below every insertion.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Gathered& a, const Gathered& b) { return a.key.compare(b.key) < 0; });
    for (Gathered& g : lines)
        insertSorted(std::move(g.key), g.line);
}

void TListBox::insertSorted(QCollatorSortKey key, const std::string& line)
{
    // The keys follow the lines; lines that came in some other way get theirs here.
    if (keys_.size() != std::size_t(count())) {
        keys_.clear();
        for (int i = 0; i < count(); ++i)
            keys_.push_back(key_(bytesOf(this->item(i))));
    }
    // Binary search for the first line that sorts after the new one.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key,
                                     [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    const int row = int(at - keys_.begin());
    keys_.insert(at, std::move(key));
    insertItem(row, newItem(line));
}

std::string TListBox::line(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
    return bytesOf(item(index));
}

void TListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearing_ = true;
        setCurrentRow(-1);
        clearSelection();
        clearing_ = false;
        return;
    }
    setCurrentRow(index);
}

// The line a list acts on is always its highlighted line: nothing the user does takes the
// highlight away from a list that has lines. A click below the last line and a Ctrl+click or
// Ctrl+Space on the highlighted line leave the selection as it is.
QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (!index.isValid() || command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void TListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListWidget::selectionChanged(selected, deselected);
    // Whatever else took the highlight away, it goes back to the current line.
    const QModelIndex current = currentIndex();
    if (!clearing_ && current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit dblClick();
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit keyDown(13, event->modifiers());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace torvena
