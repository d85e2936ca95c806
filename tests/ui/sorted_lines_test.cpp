// The lines every list box keeps, without a toolkit: a sorted list puts every line where its key
// says, the same whether the lines come one by one or in updates, tells its view each change in a
// form the view can follow, and keeps the current line on its line.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "data/errors.h"
#include "sort/roster_order.h"
#include "support/list_ways.h"
#include "support/memory_controls.h"
#include "ui/sorted_lines.h"

namespace torvena {
namespace {

std::vector<std::string> linesOf(const SortedLines& lines)
{
    std::vector<std::string> all;
    for (int i = 0; i < lines.rows(); ++i)
        all.emplace_back(lines.line(i));
    return all;
}

// What a view was told, one word an event.
class Recorder final : public SortedLines::Listener {
public:
    std::vector<std::string> events;
    const SortedLines* lines = nullptr;

    void insertingRows(int first, int count) override
    {
        events.push_back("+" + std::to_string(first) + (count > 1 ? ".." + std::to_string(first + count - 1) : ""));
        rowsBefore = lines->rows();
    }
    void insertedRows(int first, int count) override
    {
        // The rows are there by now, and only they.
        EXPECT_EQ(lines->rows(), rowsBefore + count);
        std::string shown;
        for (int row = first; row < first + count; ++row)
            shown += std::string(row > first ? " " : "") + std::string(lines->line(row));
        events.push_back(shown);
    }
    void reordering() override { events.push_back("reordering"); }
    void reordered() override { events.push_back("reordered"); }

private:
    int rowsBefore = 0;
};

TEST(SortedLines, EveryWayOfAddingPutsEachLineWhereItsKeySays)
{
    using namespace std::string_literals;
    const std::string shared(40, 'k');
    const SortedLines::LineKey bytes = [](std::string_view line, std::string& key) { key.append(line); };
    struct Order {
        const char* name;
        SortedLines::LineKey key;
        std::vector<std::string> texts;
    };
    const Order orders[] = {
        {"roster order", appendRosterKey, test::rosterNames()},
        // Zero bytes, keys that end where others go on, beginnings shared far beyond 16 bytes,
        // and equal keys, which keep the order they came in.
        {"bytes",
         bytes,
         {"a\0"s, "a"s, "a\0\0"s, ""s, "\xFF"s, "a\0b"s, shared + "b", shared, shared + "a", shared + "\0"s,
          shared + "b", "a"s}},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        const std::vector<std::string>& all = order.texts;
        const std::vector<std::string> first(all.begin(), all.begin() + long(all.size() / 2));
        const std::vector<std::string> second(all.begin() + long(all.size() / 2), all.end());
        for (const test::AddingWay& way : test::addingWays(first, second)) {
            SCOPED_TRACE(way.name);
            // The in-memory list is the shared lines behind the list box's face.
            test::MemoryListBox list;
            list.setSorted(order.key);
            test::addInWay(list, way);
            EXPECT_EQ(test::linesOf(list), test::stableByKey(all, order.key));
        }
    }
}

TEST(SortedLines, TheViewHearsOfALoneLineAsItComesOfAnUpdatesLinesAsOneRunAndOfAMergeAsOne)
{
    struct Case {
        const char* name;
        bool sorted;
        std::vector<std::string> before;   // added one by one
        std::vector<std::string> inUpdate; // added in one update
        std::vector<std::string> events;   // of the update alone
        std::vector<std::string> shown;    // the rows in the end
    };
    const Case cases[] = {
        // Lines gathered in an update come in as one run when it ends: a list of tens of
        // thousands of lines told of each alone updates its view as often.
        {"unsorted", false, {"b"}, {"c", "a"}, {"+1..2", "c a"}, {"b", "c", "a"}},
        {"unsorted, empty before", false, {}, {"c", "a", "b"}, {"+0..2", "c a b"}, {"c", "a", "b"}},
        // Into an empty list, in sorted order.
        {"sorted, empty before", true, {}, {"c", "a", "b"}, {"+0..2", "a b c"}, {"a", "b", "c"}},
        {"sorted, over shown lines", true, {"b", "d"}, {"c", "a"}, {"reordering", "reordered"}, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder view;
        SortedLines lines(&view);
        view.lines = &lines;
        if (c.sorted)
            lines.setSorted(appendRosterKey);
        for (const std::string& line : c.before)
            lines.add(line);
        view.events.clear();
        lines.beginUpdate();
        for (const std::string& line : c.inUpdate)
            lines.add(line);
        lines.endUpdate(-1);
        EXPECT_EQ(view.events, c.events);
        EXPECT_EQ(linesOf(lines), c.shown);
    }
    // A line added alone is announced at its sorted row.
    Recorder view;
    SortedLines lines(&view);
    view.lines = &lines;
    lines.setSorted(appendRosterKey);
    for (const char* line : {"a", "c", "b"})
        lines.add(line);
    EXPECT_EQ(view.events, (std::vector<std::string>{"+0", "a", "+1", "c", "+1", "b"}));
}

TEST(SortedLines, TheCurrentLineStaysOnItsLineWhenTheOutermostUpdateEnds)
{
    SortedLines lines;
    lines.setSorted(appendRosterKey);
    for (const char* line : {"m", "x"})
        lines.add(line);
    lines.beginUpdate();
    lines.beginUpdate();
    for (const char* line : {"b", "z", "a"})
        lines.add(line);
    // An inner update's end places nothing and moves nothing.
    EXPECT_EQ(lines.endUpdate(1), 1);
    EXPECT_EQ(lines.rows(), 2);
    EXPECT_EQ(lines.endUpdate(1), 3); // "x" went from row 1 to row 3
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"a", "b", "m", "x", "z"}));

    lines.beginUpdate();
    lines.add("c");
    EXPECT_EQ(lines.endUpdate(-1), -1); // nothing current stays so
    lines.beginUpdate();
    EXPECT_EQ(lines.endUpdate(0), 0); // nothing gathered: nothing moves
}

TEST(SortedLines, OnlyExistingLinesCanBeReadOrCurrent)
{
    SortedLines lines;
    lines.add("a");
    lines.add("");
    EXPECT_EQ(lines.lineAt(1), "");
    for (const int index : {-2, -1, 2})
        EXPECT_EQ(lines.currentFor(index), -1) << index;
    EXPECT_EQ(lines.currentFor(1), 1);
    EXPECT_THROW(lines.lineAt(2), ListIndexError);
    EXPECT_THROW(lines.lineAt(-1), ListIndexError);
}

// Type-ahead over a fixture of lines, one case a row: the current line at the start, then each key
// typed with its time and the row the list moves to (-1: it stays).
TEST(TypeAhead, TypedCharactersMoveToTheLineThatBeginsWithThem)
{
    const std::vector<std::string> fixture = {
        "Adam",        // 0
        "Kamil",       // 1
        "karol",       // 2
        "Kovac",       // 3
        "\x8A" "tefan", // 4 Štefan
        "\x9E" "ofia",  // 5 žofia
        "\xA3" "ukasz", // 6 Łukasz
        "Zuzana",      // 7
    };
    struct Key {
        char byte;
        std::uint32_t time;
        int row;
    };
    struct Case {
        const char* name;
        int current;
        std::vector<Key> keys;
    };
    constexpr std::uint32_t T = TypeAhead::Interval;
    const Case cases[] = {
        {"a letter moves to the first line below that begins with it", 0, {{'k', 0, 1}}},
        {"a new search starts below the current line", 1, {{'k', 0, 2}}},
        {"letter case is ignored", 0, {{'K', 0, 1}, {'Z', T + 1, 7}}},
        {"the same letter again goes on to its next line and wraps round", 0,
         {{'k', 0, 1}, {'k', 100, 2}, {'k', 200, 3}, {'k', 300, 1}}},
        {"the same letter after a pause goes on as well", 0, {{'k', 0, 1}, {'k', 5000, 2}}},
        {"the same letter in the other case is the same letter", 0, {{'k', 0, 1}, {'K', 100, 2}, {'k', 200, 3}}},
        {"quick characters make one text, searched from the current line", 0,
         {{'k', 0, 1}, {'a', 100, 1}, {'r', 200, 2}}},
        {"a pause of the interval itself keeps the text", 0, {{'k', 0, 1}, {'o', T, 3}}},
        {"a longer pause starts a new text below the current line", 0, {{'k', 0, 1}, {'a', T + 1, 0}}},
        {"the search wraps round past the last line", 7, {{'a', 0, 0}}},
        {"accented Slovak letters in either case", 0, {{'\x9A', 0, 4}, {'\x8E', T + 1, 5}}},
        {"the code page's other letters in either case", 0, {{'\xB3', 0, 6}}},
        {"no line begins with the text: the list stays, the text is kept", 1,
         {{'x', 0, -1}, {'k', 100, -1}, {'k', T + 101, 2}}},
        {"without a current line the search starts at the first line", -1, {{'a', 0, 0}}},
        {"control characters leave the search as it was", 0,
         {{'k', 0, 1}, {'\b', 50, -1}, {'\r', 60, -1}, {'a', 100, 1}, {'r', 150, 2}}},
        {"a text longer than every line finds none", 0, {{'a', 0, 0}, {'d', 1, 0}, {'a', 2, 0}, {'m', 3, 0}, {'s', 4, -1}}},
        {"the clock may wrap round between two keys", 0, {{'k', 0xFFFFFF00u, 1}, {'o', 0x10, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SortedLines lines;
        for (const std::string& line : fixture)
            lines.add(line);
        TypeAhead search;
        int current = c.current;
        for (const Key& key : c.keys) {
            const int row = search.typed(lines, current, key.byte, key.time);
            EXPECT_EQ(row, key.row) << "after '" << key.byte << "' at " << key.time;
            if (row >= 0)
                current = row;
        }
    }
}

TEST(TypeAhead, LeavingTheListEndsTheSearchText)
{
    SortedLines lines;
    for (const char* line : {"Adam", "Kamil", "Kovac", "Oto"})
        lines.add(line);
    TypeAhead search;
    EXPECT_EQ(search.typed(lines, 0, 'k', 0), 1);
    search.reset();
    // "o" a moment later starts anew below Kamil instead of making "ko".
    EXPECT_EQ(search.typed(lines, 1, 'o', 10), 3);
    EXPECT_EQ(search.text(), "o");
}

TEST(TypeAhead, AnEmptyListMovesNowhere)
{
    SortedLines lines;
    TypeAhead search;
    EXPECT_EQ(search.typed(lines, -1, 'a', 0), -1);
    EXPECT_EQ(search.typed(lines, 0, 'a', 1), -1);
}

} // namespace
} // namespace torvena
