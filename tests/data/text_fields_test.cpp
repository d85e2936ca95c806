// Taking fields out of lines by position and joining fields into lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/inline_text.h"
#include "data/text_fields.h"

namespace torvena {
namespace {

TEST(Part, TakesWhatTheTextHasOfTheField)
{
    struct Case {
        const char* text;
        std::size_t from;
        std::size_t count;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdef", 0, 3, "abc"},   {"abcdef", 2, 3, "cde"}, {"abcdef", 4, 3, "ef"}, {"abcdef", 5, ToLineEnd, "f"},
        {"abcdef", 6, 1, ""},      {"abcdef", 41, 10, ""},  {"", 0, 3, ""},         {"abc", 1, 0, ""},
        {"\xC1\x80\xFF", 1, 2, "\x80\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        EXPECT_EQ(part(c.text, c.from, c.count), c.expected);
    }
}

TEST(AppendPadded, FillsWhatItAppendsToTheWidth)
{
    std::string s = "ab";
    appendPadded(s, "c", 3);
    EXPECT_EQ(s, "abc  ");
    appendPadded(s, "defg", 2);
    EXPECT_EQ(s, "abc  defg");
}

TEST(LineBuilder, PutsEachFieldAfterTheGapBeforeItsStart)
{
    constexpr LineField A{0, 3}, B{5, 4}, C{10, ToLineEnd};
    struct Case {
        const char* name;
        const char *a, *b, *c;
        const char* expected;
    };
    const Case cases[] = {
        {"full-width fields", "abc", "defg", "hij", "abc  defg hij"},
        {"longer texts are cut", "abcd", "defgh", "hijklm", "abc  defg hijklm"},
        {"a short text is not filled", "a", "d", "", "a  d "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineBuilder line;
        line.put(A, c.a).put(B, c.b).put(C, c.c);
        EXPECT_EQ(line.str(), c.expected);
    }
}

TEST(LineBuilder, SkipsToAFieldWithSpacesAndStartsAgainAfterClear)
{
    constexpr LineField A{2, 3}, B{7, 2};
    LineBuilder line;
    line.skipTo(B).put(B, "xy");
    EXPECT_EQ(line.str(), "       xy");
    line.clear();
    line.put(A, "abc").skipTo(B);
    EXPECT_EQ(line.str(), "  abc  ");
    line.skipTo(B).put(B, "z");
    EXPECT_EQ(line.str(), "  abc  z");
}

// A text kept in place up to its room and on the heap beyond: every way of making, copying, moving
// and overwriting one keeps its bytes, on either side of the room's end.
TEST(InlineText, KeepsItsBytesInPlaceAndBeyond)
{
    using Text = InlineText<16>;
    std::vector<std::string> texts;
    for (const std::size_t size : {0, 1, 8, 15, 16, 17, 40, 300})
        texts.push_back(std::string(size, char('a' + texts.size())));
    for (const std::string& first : texts)
        for (const std::string& second : texts) {
            SCOPED_TRACE(std::to_string(first.size()) + " then " + std::to_string(second.size()));
            Text a;
            a.assign(first);
            EXPECT_EQ(a.view(), first);
            Text copy(a);
            Text moved(std::move(a));
            EXPECT_EQ(copy.view(), first);
            EXPECT_EQ(moved.view(), first);
            EXPECT_TRUE(a.empty()) << "a moved text is left empty";
            moved.assign(second); // a text in place or on the heap overwritten with either
            EXPECT_EQ(moved.view(), second);
            EXPECT_EQ(copy.view(), first) << "a copy shares nothing";
            copy = moved;
            EXPECT_EQ(copy.view(), second);
            a = std::move(copy);
            EXPECT_EQ(a.view(), second);
            // A part of itself, from its place or from the heap.
            a.assign(a.view().substr(a.size() / 2));
            EXPECT_EQ(a.view(), second.substr(second.size() / 2));
        }
}

} // namespace
} // namespace torvena
