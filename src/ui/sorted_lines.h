#pragma once
// The lines of a list box, without any toolkit: what the Qt list, the Windows list and the
// in-memory list share. The lines are kept as their original Windows-1250 bytes, back to back in
// one buffer, so that reading a line back never depends on a round trip through Unicode and a list
// of a million lines costs little more than its text. A list may keep its lines sorted by a key of
// its own; the view of a toolkit is told of every change through SortedLines::Listener.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace torvena {

class SortedLines {
public:
    // The order of a list that keeps its lines sorted: appends the line's sort key to `key`.
    // Comparing two keys byte by byte orders their lines; lines with equal keys keep the order in
    // which they came.
    using LineKey = std::function<void(std::string_view line, std::string& key)>;

    // What a view needs to hear so as to follow the rows: before and after `count` rows come in
    // from `first` on, and before and after all rows change their order at once. A line added
    // alone comes in as a run of one; the lines gathered in an update of a list that shows none
    // yet, or of a list that keeps no order, come in as one run after the last row when the update
    // ends; lines merged among shown ones come as one reordering.
    class Listener {
    public:
        virtual void insertingRows(int first, int count) = 0;
        virtual void insertedRows(int first, int count) = 0;
        virtual void reordering() = 0;
        virtual void reordered() = 0;

    protected:
        ~Listener() = default;
    };

    explicit SortedLines(Listener* listener = nullptr);

    // From now on every added line goes to its sorted place.
    void setSorted(LineKey key) { key_ = std::move(key); }
    bool isSorted() const { return bool(key_); }

    int rows() const { return int(rows_.size()); }
    // Line `row`, which must exist; lineAt() throws ListIndexError when it does not.
    std::string_view line(int row) const { return slotText(rows_[std::size_t(row)]); }
    std::string lineAt(int row) const;

    // Adds the line: at the end, or, when the lines are kept sorted, after every line whose key is
    // not greater. Inside an update the list only keeps the line, which takes its row when the
    // outermost update ends; until then rows() and line() do not show it.
    void add(std::string_view line);
    void beginUpdate() { ++updates_; }
    // Ends an update. When the outermost one ends, the lines gathered in it take their places,
    // each where add() alone would have put it, and the line that was current at `current` stays
    // current: the result is its row now (or `current` itself when no line moved).
    int endUpdate(int current);
    bool inUpdate() const { return updates_ > 0; }

    // The row a list shows as current for the index asked for: the index when there is such a
    // line, else none (-1).
    int currentFor(int index) const { return index >= 0 && index < rows() ? index : -1; }

private:
    using Slot = std::uint32_t;

    std::string_view slotText(Slot slot) const
    {
        return {text_.data() + starts_[slot], starts_[slot + 1] - starts_[slot]};
    }
    Slot keep(std::string_view line);
    void insertRow(int row, Slot slot);
    void appendRows(const std::vector<Slot>& slots);
    int placeGathered(int current);

    Listener* listener_;
    LineKey key_;
    int updates_ = 0;
    std::string text_;                // every line's bytes, in the order the lines came
    std::vector<std::size_t> starts_; // slot s is text_[starts_[s], starts_[s + 1])
    std::vector<Slot> rows_;          // the slot of each row
};

// Type-ahead: the line a list moves to when the user types while it has the focus, the same in
// every window.
//
// Characters typed less than TypeAheadInterval apart make one search text; a longer pause starts
// a new one. The list moves to the first line, going down from where the search starts and
// wrapping round after the last, that begins with the search text, letter case of every
// Windows-1250 letter ignored. A new search text starts at the line after the current one (so that
// typing a letter again goes on to its next line), a longer one at the current line itself (so
// that "k" then "a" stays on "Kamil" when "k" found it). A text of one letter repeated ("kkk", "kK")
// searches for that letter alone from the line after the current one: each press goes on to the
// next line that begins with it. Without a current line the search starts at the first line.
// When no line begins with the text the current line stays, and so does the text, until the pause
// or the list's losing the focus ends it. Control characters (Enter, Tab, Backspace, Escape) are no
// part of a search and leave it as it is.
class TypeAhead {
public:
    // Milliseconds.
    static constexpr std::uint32_t Interval = 400;

    // `byte`, a Windows-1250 character, typed at `time` (milliseconds from any origin; the count
    // may wrap round) in `lines` whose current row is `current` (-1 for none): the row to make
    // current, or -1 when the list stays as it is.
    int typed(const SortedLines& lines, int current, char byte, std::uint32_t time);

    // Ends the search text: the list lost the focus.
    void reset() { text_.clear(); }

    // What has been typed into the search text so far.
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::uint32_t last_ = 0;
};

} // namespace torvena
