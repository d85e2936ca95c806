#include "ui/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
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
    item->setSizeHint(QSize(0, 13));
    return item;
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
