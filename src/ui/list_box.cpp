#include "ui/list_box.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "data/errors.h"
#include "platform/cp1250.h"
#include "ui/fonts.h"

namespace torvena {

// The lines of one list: their bytes back to back in one buffer, each line a slot of it, and the
// rows the list shows as slots in row order. A line is kept in a slot before it becomes a row, so
// that lines gathered for sorting take no room of their own.
class ListLines final : public QAbstractListModel {
public:
    using Slot = std::uint32_t;

    explicit ListLines(QObject* parent) : QAbstractListModel(parent) { starts_.push_back(0); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(rows_.size()))
            return {};
        return fromCp1250(line(index.row()));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    int rows() const { return int(rows_.size()); }
    std::string_view line(int row) const { return slotText(rows_[std::size_t(row)]); }
    std::string_view slotText(Slot slot) const
    {
        return {text_.data() + starts_[slot], starts_[slot + 1] - starts_[slot]};
    }
    // The slot the next kept line goes to.
    Slot nextSlot() const { return Slot(starts_.size() - 1); }

    // Keeps the bytes of a line that is not shown yet.
    Slot keep(std::string_view line)
    {
        text_.append(line);
        starts_.push_back(text_.size());
        return Slot(starts_.size() - 2);
    }

    void insertRow(int row, Slot slot)
    {
        beginInsertRows(QModelIndex(), row, row);
        rows_.insert(rows_.begin() + row, slot);
        endInsertRows();
    }

    // Shows the slots as rows after the last one, each in an insertion of its own, as if it had
    // been added alone: nothing the view keeps about the rows before moves.
    void appendRows(const std::vector<Slot>& added)
    {
        if (added.empty())
            return;
        rows_.reserve(rows_.size() + added.size());
        for (const Slot s : added) {
            beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size()));
            rows_.push_back(s);
            endInsertRows();
        }
    }

    // Shows the rows in a new order, all of them at once.
    void setRows(std::vector<Slot> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    Slot slotOfRow(int row) const { return rows_[std::size_t(row)]; }
    int rowOfSlot(Slot slot) const
    {
        const auto at = std::find(rows_.begin(), rows_.end(), slot);
        return at == rows_.end() ? -1 : int(at - rows_.begin());
    }

private:
    std::string text_;                // every line's bytes, in the order the lines came
    std::vector<std::size_t> starts_; // slot s is text_[starts_[s], starts_[s + 1])
    std::vector<Slot> rows_;          // the slot of each row
};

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

namespace {

// The sort keys of some lines, back to back in one buffer; made for one sorting and dropped after
// it, so that a list keeps no key of its own.
class Keys {
public:
    Keys(const TListBox::LineKey& key, std::size_t expected) : key_(key) { starts_.reserve(expected + 1); starts_.push_back(0); }

    void add(std::string_view line)
    {
        key_(line, bytes_);
        starts_.push_back(bytes_.size());
    }
    std::size_t size() const { return starts_.size() - 1; }
    std::string_view operator[](std::size_t i) const
    {
        return {bytes_.data() + starts_[i], starts_[i + 1] - starts_[i]};
    }

private:
    const TListBox::LineKey& key_;
    std::string bytes_;
    std::vector<std::size_t> starts_;
};

// Sorts the keys' numbers by their keys, equal keys by number. Keys that share long beginnings
// (a roster's lines share names and born texts) are compared sixteen bytes at a time in the
// entries themselves, instead of reaching into the keys at every comparison: the entries are
// sorted by the sixteen bytes at one depth, and each run of entries that agree there is sorted by
// the next sixteen.
constexpr std::size_t ChunkWords = 2;
constexpr std::size_t ChunkBytes = 8 * ChunkWords;

struct KeyEntry {
    std::array<std::uint64_t, ChunkWords> chunk; // the key's bytes at the depth, big-endian, zeros past its end
    std::uint32_t left;                          // how many of those bytes the key has, at most ChunkBytes
    std::uint32_t index;

    bool sameChunk(const KeyEntry& o) const { return chunk == o.chunk && left == o.left; }
};

std::uint64_t bigEndian(const unsigned char* bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | bytes[i];
    return v;
}

void sortFrom(KeyEntry* first, KeyEntry* last, std::size_t depth, const Keys& keys)
{
    constexpr std::ptrdiff_t Ahead = 8;
    for (KeyEntry* e = first; e != last; ++e) {
        // Below the first depth the keys are visited in no order the memory can foresee; the next
        // ones are asked for early.
        if (last - e > Ahead)
            __builtin_prefetch(keys[e[Ahead].index].data() + depth);
        const std::string_view key = keys[e->index];
        const std::size_t left = key.size() > depth ? std::min(key.size() - depth, ChunkBytes) : 0;
        unsigned char bytes[ChunkBytes] = {};
        std::memcpy(bytes, key.data() + depth, left);
        for (std::size_t w = 0; w < ChunkWords; ++w)
            e->chunk[w] = bigEndian(bytes + 8 * w);
        e->left = std::uint32_t(left);
    }
    std::sort(first, last, [](const KeyEntry& a, const KeyEntry& b) {
        if (a.chunk != b.chunk)
            return a.chunk < b.chunk;
        if (a.left != b.left)
            return a.left < b.left; // a key that ends first sorts first
        return a.index < b.index;
    });
    for (KeyEntry* run = first; run != last;) {
        KeyEntry* end = run + 1;
        while (end != last && end->sameChunk(*run))
            ++end;
        // Keys that agree up to here and go on are told apart further in.
        if (end - run > 1 && run->left == ChunkBytes)
            sortFrom(run, end, depth + ChunkBytes, keys);
        run = end;
    }
}

std::vector<std::uint32_t> sortedByKey(const Keys& keys)
{
    std::vector<KeyEntry> entries(keys.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].index = std::uint32_t(i);
    sortFrom(entries.data(), entries.data() + entries.size(), 0, keys);
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    return order;
}

} // namespace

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

void TListBox::setLineFont(const LineFont& font)
{
    delegate_->setLineFont(font);
    setFont(font.font);
    viewport()->update();
}

int TListBox::lineCount() const { return lines_->rows(); }

QModelIndex TListBox::item(int row) const { return lines_->index(row); }

void TListBox::addLine(const std::string& line)
{
    if (!key_) {
        lines_->insertRow(lines_->rows(), lines_->keep(line));
        return;
    }
    if (batch_ > 0) {
        lines_->keep(line); // takes its row when the update ends
        return;
    }
    // After every line whose key is not greater; the lines' keys are made only for the lines the
    // binary search visits.
    std::string key, probe;
    key_(line, key);
    int low = 0, high = lines_->rows();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        probe.clear();
        key_(lines_->line(mid), probe);
        if (std::string_view(key) < std::string_view(probe))
            high = mid;
        else
            low = mid + 1;
    }
    lines_->insertRow(low, lines_->keep(line));
}

void TListBox::endUpdate()
{
    if (batch_ == 0 || --batch_ > 0)
        return;
    placeGathered();
}

void TListBox::placeGathered()
{
    using Slot = ListLines::Slot;
    // The gathered lines are the kept slots that no row shows yet: those after every shown one.
    const Slot first = Slot(lines_->rows());
    const Slot end = lines_->nextSlot();
    if (first >= end)
        return;
    const std::size_t gathered = end - first;
    if (!key_) {
        std::vector<Slot> inOrder(gathered);
        std::iota(inOrder.begin(), inOrder.end(), first);
        lines_->appendRows(inOrder);
        return;
    }

    // In key order, lines with equal keys in the order they came: each then goes where it would
    // have gone on its own.
    Keys keys(key_, gathered);
    for (Slot s = first; s < end; ++s)
        keys.add(lines_->slotText(s));
    std::vector<Slot> order = sortedByKey(keys);
    for (Slot& s : order)
        s += first;

    if (lines_->rows() == 0) {
        // An empty list fills from the front to the back in one go.
        lines_->appendRows(order);
        return;
    }
    // Merged with the lines shown before: a new line goes after every shown line whose key is not
    // greater.
    Keys shown(key_, std::size_t(lines_->rows()));
    for (int row = 0; row < lines_->rows(); ++row)
        shown.add(lines_->line(row));
    std::vector<Slot> merged;
    merged.reserve(std::size_t(lines_->rows()) + gathered);
    std::size_t at = 0;
    for (const Slot s : order) {
        const std::string_view key = keys[s - first];
        while (at < shown.size() && !(key < shown[at]))
            merged.push_back(lines_->slotOfRow(int(at++)));
        merged.push_back(s);
    }
    while (at < shown.size())
        merged.push_back(lines_->slotOfRow(int(at++)));
    const int current = itemIndex();
    const Slot currentSlot = current >= 0 ? lines_->slotOfRow(current) : Slot(0);
    lines_->setRows(std::move(merged));
    if (current >= 0)
        setItemIndex(lines_->rowOfSlot(currentSlot));
}

std::string TListBox::line(int index) const
{
    if (index < 0 || index >= lines_->rows())
        throw ListIndexError(index);
    return std::string(lines_->line(index));
}

void TListBox::setItemIndex(int index)
{
    if (index < 0 || index >= lines_->rows()) {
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
    if (!index.isValid() || command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void TListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    // Whatever else took the highlight away, it goes back to the current line.
    const QModelIndex current = currentIndex();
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
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit keyDown(13, event->modifiers());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace torvena
