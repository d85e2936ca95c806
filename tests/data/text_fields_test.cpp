// Taking fields out of lines by position and joining fields into lines.
#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace torvena
