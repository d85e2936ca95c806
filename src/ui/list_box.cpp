#include "ui/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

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
} // namespace

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setFont(listFont());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::Box);
}

void TListBox::addLine(const std::string& line)
{
    auto* item = new QListWidgetItem(fromCp1250(line));
    item->setData(BytesRole, QByteArray(line.data(), qsizetype(line.size())));
    item->setSizeHint(QSize(0, 13));
    if (!less_) {
        addItem(item);
        return;
    }
    // Binary search for the first line that sorts after the new one.
    int lo = 0;
    int hi = count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (less_(line, bytesOf(this->item(mid))))
            hi = mid;
        else
            lo = mid + 1;
    }
    insertItem(lo, item);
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
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index);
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
