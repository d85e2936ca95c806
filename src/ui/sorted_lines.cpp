#include "ui/sorted_lines.h"

#include "data/errors.h"
#include "sort/letter_case.h"
#include "sort/packed_keys.h"

namespace torvena {

namespace {

// Tells nobody: for a list that no view shows.
class NoListener final : public SortedLines::Listener {
public:
    void insertingRows(int, int) override {}
    void insertedRows(int, int) override {}
    void reordering() override {}
    void reordered() override {}
};

NoListener nobody;

} // namespace

SortedLines::SortedLines(Listener* listener) : listener_(listener ? listener : &nobody) { starts_.push_back(0); }

std::string SortedLines::lineAt(int row) const
{
    if (row < 0 || row >= rows())
        throw ListIndexError(row);
    return std::string(line(row));
}

SortedLines::Slot SortedLines::keep(std::string_view line)
{
    text_.append(line);
    starts_.push_back(text_.size());
    return Slot(starts_.size() - 2);
}

void SortedLines::insertRow(int row, Slot slot)
{
    listener_->insertingRows(row, 1);
    rows_.insert(rows_.begin() + row, slot);
    listener_->insertedRows(row, 1);
}

void SortedLines::appendRows(const std::vector<Slot>& slots)
{
    if (slots.empty())
        return;
    const int first = rows();
    const int count = int(slots.size());
    listener_->insertingRows(first, count);
    rows_.insert(rows_.end(), slots.begin(), slots.end());
    listener_->insertedRows(first, count);
}

void SortedLines::add(std::string_view line)
{
    if (updates_ > 0) {
        keep(line); // takes its row when the update ends
        return;
    }
    if (!key_) {
        insertRow(rows(), keep(line));
        return;
    }
    // After every line whose key is not greater; the lines' keys are made only for the lines the
    // binary search visits.
    std::string key, probe;
    key_(line, key);
    int low = 0, high = rows();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        probe.clear();
        key_(this->line(mid), probe);
        if (std::string_view(key) < std::string_view(probe))
            high = mid;
        else
            low = mid + 1;
    }
    insertRow(low, keep(line));
}

int SortedLines::endUpdate(int current)
{
    if (updates_ == 0 || --updates_ > 0)
        return current;
    return placeGathered(current);
}

int SortedLines::placeGathered(int current)
{
    // The gathered lines are the kept slots that no row shows yet: those after every shown one.
    const Slot first = Slot(rows());
    const Slot end = Slot(starts_.size() - 1);
    if (first >= end)
        return current;
    const std::size_t gathered = end - first;
    if (!key_) {
        // A list that keeps no order shows them after its last row, in the order they came.
        std::vector<Slot> came(gathered);
        for (std::size_t i = 0; i < gathered; ++i)
            came[i] = Slot(first + i);
        appendRows(came);
        return current;
    }

    // In key order, lines with equal keys in the order they came: each then goes where it would
    // have gone on its own.
    PackedKeys keys(gathered);
    for (Slot s = first; s < end; ++s) {
        key_(slotText(s), keys.open());
        keys.close();
    }
    std::vector<Slot> order = orderOfKeys(keys);
    for (Slot& s : order)
        s += first;

    if (rows_.empty()) {
        // An empty list fills from the front to the back in one go.
        appendRows(order);
        return current;
    }
    // Merged with the lines shown before: a new line goes after every shown line whose key is not
    // greater.
    PackedKeys shown(rows_.size());
    for (int row = 0; row < rows(); ++row) {
        key_(line(row), shown.open());
        shown.close();
    }
    std::vector<Slot> merged;
    merged.reserve(rows_.size() + gathered);
    std::size_t at = 0;
    for (const Slot s : order) {
        const std::string_view key = keys[s - first];
        while (at < shown.size() && !(key < shown[at]))
            merged.push_back(rows_[at++]);
        merged.push_back(s);
    }
    while (at < shown.size())
        merged.push_back(rows_[at++]);
    const bool hadCurrent = currentFor(current) >= 0;
    const Slot currentSlot = hadCurrent ? rows_[std::size_t(current)] : Slot(0);
    listener_->reordering();
    rows_ = std::move(merged);
    listener_->reordered();
    if (!hadCurrent)
        return -1;
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row] == currentSlot)
            return int(row);
    return -1;
}

// ---- TypeAhead ----------------------------------------------------------------------------------

namespace {

bool beginsWith(std::string_view line, std::string_view text)
{
    if (line.size() < text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!sameIgnoringCase(line[i], text[i]))
            return false;
    return true;
}

} // namespace

int TypeAhead::typed(const SortedLines& lines, int current, char byte, std::uint32_t time)
{
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
        return -1;
    // Unsigned arithmetic measures the pause across a wrap of the clock as well.
    const bool fresh = text_.empty() || std::uint32_t(time - last_) > Interval;
    last_ = time;
    if (fresh)
        text_.clear();
    text_.push_back(byte);

    bool oneKey = true;
    for (const char c : text_)
        oneKey = oneKey && sameIgnoringCase(c, text_[0]);
    const std::string_view wanted = oneKey ? std::string_view(text_).substr(0, 1) : std::string_view(text_);
    const int rows = lines.rows();
    if (rows == 0)
        return -1;
    int start = 0;
    if (current >= 0 && current < rows)
        start = oneKey ? (current + 1) % rows : current;
    for (int n = 0; n < rows; ++n) {
        const int row = (start + n) % rows;
        if (beginsWith(lines.line(row), wanted))
            return row;
    }
    return -1;
}

} // namespace torvena
