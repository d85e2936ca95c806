// The lines every list box keeps, without a toolkit: a sorted list puts every line where its key
// says, the same whether the lines come one by one or in updates, tells its view each change in a
// form the view can follow, and keeps the current line on its line.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "data/errors.h"
#include "sort/roster_order.h"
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

    void insertingRow(int row) override
    {
        events.push_back("+" + std::to_string(row));
        rowsBefore = lines->rows();
    }
    void insertedRow(int row) override
    {
        // The row is there by now, and only it.
        EXPECT_EQ(lines->rows(), rowsBefore + 1);
        events.push_back(std::string(lines->line(row)));
    }
    void reordering() override { events.push_back("reordering"); }
    void reordered() override { events.push_back("reordered"); }

private:
    int rowsBefore = 0;
};

// Latin-1 and Windows-1250 bytes for the roster's order: ch after h, accents second, case none,
// hyphens, apostrophes and spaces counting.
std::vector<std::string> rosterTexts()
{
    return {"Chovan", "Hudec", "Cibula", "\x8A" "im\x9A" "a", "Sim\x9A" "a", "\xC8" "ierny", "Cierny", "O'Neill",
            "ONeill", "O Neill", "Nov\xE1k-Kr\xE1l", "Nov\xE1k Kr\xE1l", "Nov\xE1kov\xE1", "novak", "NOV\xC1K", "Ch", "H",
            "I", "Mal\xE1", "Mala", "Ma\xBE" "a", "\xBE" "aba", "L\xB7" "a", "La", "", "Ch\xE1ra", "chara"};
}

std::vector<std::string> stableByKey(std::vector<std::string> texts, const SortedLines::LineKey& key)
{
    std::stable_sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
        std::string ka, kb;
        key(a, ka);
        key(b, kb);
        return ka < kb;
    });
    return texts;
}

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
        {"roster order", appendRosterKey, rosterTexts()},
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
        const std::vector<std::string> expected = stableByKey(all, order.key);
        const std::vector<std::string> first(all.begin(), all.begin() + long(all.size() / 2));
        const std::vector<std::string> second(all.begin() + long(all.size() / 2), all.end());
        struct Way {
            const char* name;
            std::vector<std::pair<bool, std::vector<std::string>>> steps; // (in one update, lines)
        };
        const Way ways[] = {
            {"one by one", {{false, all}}},
            {"in one update", {{true, all}}},
            {"an update over shown lines", {{false, first}, {true, second}}},
            {"two updates", {{true, first}, {true, second}}},
            {"lines after an update", {{true, first}, {false, second}}},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            SortedLines lines;
            lines.setSorted(order.key);
            for (const auto& [inUpdate, batch] : way.steps) {
                if (inUpdate)
                    lines.beginUpdate();
                for (const std::string& line : batch)
                    lines.add(line);
                if (inUpdate)
                    lines.endUpdate(-1);
            }
            EXPECT_EQ(linesOf(lines), expected);
        }
    }
}

TEST(SortedLines, TheViewHearsOfEachRowAsItComesAndOfAMergeAsOneReordering)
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
        // Unsorted lines come in at once, even inside an update.
        {"unsorted", false, {"b"}, {"c", "a"}, {"+1", "c", "+2", "a"}, {"b", "c", "a"}},
        // Into an empty list, row after row in sorted order.
        {"sorted, empty before", true, {}, {"c", "a", "b"}, {"+0", "a", "+1", "b", "+2", "c"}, {"a", "b", "c"}},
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

} // namespace
} // namespace torvena
