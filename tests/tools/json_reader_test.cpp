// The JSON reader behind the race description: every kind of value, the texts' escapes, numbers,
// and a mistake reported where it is.
#include "json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace torvena {
namespace {

using Kind = JsonValue::Kind;

TEST(JsonReader, ReadsEveryKindOfValueAndKeepsTheMembersOrder)
{
    // Whitespace surrounds the value on both sides, so the reader must skip it before and after.
    // Member z stands before a, so a reader that sorted its members would fail the order checks
    // below.
    const JsonValue v = readJson(" \r\n\t{\"z\": [true, false, null, 7, \"x\", {}, []], \"a\": {\"b\": -1.5}}  ");
    ASSERT_EQ(v.kind, Kind::Object);
    // Stops the test here on a wrong count, because the next lines index members directly.
    ASSERT_EQ(v.members.size(), 2u);
    EXPECT_EQ(v.members[0].first, "z");
    EXPECT_EQ(v.members[1].first, "a");

    const JsonValue& list = *v.member("z");
    ASSERT_EQ(list.kind, Kind::List);
    ASSERT_EQ(list.items.size(), 7u);
    EXPECT_EQ(list.items[0].kind, Kind::Boolean);
    EXPECT_TRUE(list.items[0].boolean);
    EXPECT_EQ(list.items[1].kind, Kind::Boolean);
    EXPECT_FALSE(list.items[1].boolean);
    EXPECT_EQ(list.items[2].kind, Kind::Null);
    EXPECT_EQ(list.items[3].kind, Kind::Number);
    EXPECT_EQ(list.items[3].number, 7);
    EXPECT_EQ(list.items[4].kind, Kind::Text);
    EXPECT_EQ(list.items[4].text, "x");
    EXPECT_EQ(list.items[5].kind, Kind::Object);
    EXPECT_TRUE(list.items[5].members.empty());
    EXPECT_EQ(list.items[6].kind, Kind::List);
    EXPECT_TRUE(list.items[6].items.empty());

    ASSERT_NE(v.member("a"), nullptr);
    ASSERT_NE(v.member("a")->member("b"), nullptr);
    // Exact comparison is fine for a double here, since -1.5 has an exact binary form.
    EXPECT_EQ(v.member("a")->member("b")->number, -1.5);
    // The name b exists only one level down, inside a, so this shows that member() looks at an
    // object's own members and gives null when there is no match.
    EXPECT_EQ(v.member("b"), nullptr);
    EXPECT_EQ(list.member("z"), nullptr) << "a list has no members";
}

TEST(JsonReader, ReadsTextsWithEveryEscape)
{
    const struct {
        const char* json;
        // Held as std::string, not a C string, because one expected text has a zero byte in its
        // middle and needs its length given.
        std::string text;
    } cases[] = {
        {R"("plain")", "plain"},
        {R"("\"\\\/")", "\"\\/"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("vrh gu\u013eou")", "vrh gu\xC4\xBEou"},
        {R"("\u00C1\u00e1")", "\xC3\x81\xC3\xA1"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {R"("\uD83C\uDFC3")", "\xF0\x9F\x8F\x83"}, // a surrogate pair: U+1F3C3
        {R"("a\u0000b")", std::string("a\0b", 3)},
        {"\"\xC5\xBDilina \xF0\x9F\x8F\x83\"", "\xC5\xBDilina \xF0\x9F\x8F\x83"}, // UTF-8 as it is
        {"\xEF\xBB\xBF\"after a byte order mark\"", "after a byte order mark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const JsonValue v = readJson(c.json);
        // ASSERT leaves the whole test, so after a wrong kind the later cases are not tried.
        ASSERT_EQ(v.kind, Kind::Text);
        EXPECT_EQ(v.text, c.text);
    }
}

TEST(JsonReader, ReadsNumbers)
{
    const struct {
        const char* json;
        // Compared exactly. For -0 this shows only the value, as -0.0 equals 0. -2147483649 is one
        // below the 32-bit range, which the reader allows: that limit belongs to the race
        // description, not to JSON.
        double number;
    } cases[] = {
        {"0", 0}, {"-0", 0}, {"12", 12}, {"-2147483649", -2147483649.0}, {"1.5", 1.5},
        {"1e3", 1000}, {"1E+2", 100}, {"25e-1", 2.5}, {"0.125", 0.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const JsonValue v = readJson(c.json);
        ASSERT_EQ(v.kind, Kind::Number);
        EXPECT_EQ(v.number, c.number);
    }
}

TEST(JsonReader, ReportsAMistakeWithItsPlace)
{
    const struct {
        std::string json;
        // Offset counts bytes from 0; line and column count from 1, and column counts characters.
        // In the case of two accented letters in quotes followed by x, the x is byte 7 but column
        // 6, as each letter takes two bytes. An unclosed text is reported at its opening quote, a
        // bad surrogate at its backslash, and a bad hex digit at the digit itself.
        std::size_t offset, line, column;
        const char* message; // a part of it
    } cases[] = {
        {"", 0, 1, 1, "empty"},
        {"  \n ", 4, 2, 2, "empty"},
        {R"({"race": )", 9, 1, 10, "ends where a value should be"},
        {R"({"a": 1,})", 8, 1, 9, "expected a member's name in quotes, found '}'"},
        {R"({"a" 1})", 5, 1, 6, "expected ':' after the member's name, found '1'"},
        {R"({"a": 1 "b": 2})", 8, 1, 9, "expected ',' or '}' after the member"},
        {R"([1, 2,])", 6, 1, 7, "expected a value"},
        {R"([1 2])", 3, 1, 4, "expected ',' or ']'"},
        {"{\n  \"a\": [1,\n   2,,]}", 18, 3, 6, "expected a value"},
        {"\"\xC5\xBD\xC5\xBE\" x", 7, 1, 6, "more follows after the document's one value"},
        {R"({} {})", 3, 1, 4, "more follows"},
        {R"("abc)", 0, 1, 1, "not closed"},
        {"\"a\x01\"", 2, 1, 3, "control character 0x01"},
        {"\"a\nb\"", 2, 1, 3, "control character 0x0A"},
        {"\"\xC3\x28\"", 1, 1, 2, "not UTF-8"},
        {"\"\xED\xA0\x80\"", 1, 1, 2, "not UTF-8"}, // a surrogate written out in UTF-8
        {R"("\uD83C")", 1, 1, 2, "first half of a surrogate pair without its second half"},
        {R"("\uD83Cx")", 1, 1, 2, "without its second half"},
        {R"("\uD83C\u0041")", 1, 1, 2, "without its second half"},
        {R"("\uDFC3")", 1, 1, 2, "second half of a surrogate pair without its first half"},
        {R"("\u12G4")", 5, 1, 6, "four hex digits"},
        {R"("\x")", 2, 1, 3, "'x', which is no escape"},
        {"01", 1, 1, 2, "may not begin with 0"},
        {"-", 1, 1, 2, "expected a digit"},
        {"1.", 2, 1, 3, "after the decimal point"},
        {"1e+", 3, 1, 4, "exponent"},
        {".5", 0, 1, 1, "expected a value"},
        {"tru", 0, 1, 1, "expected a value"},
        {"nulls", 0, 1, 1, "expected a value"},
        {"1e400", 0, 1, 1, "out of range: 1e400"},
        {"'a'", 0, 1, 1, "found '''"},
        {std::string(MaxJsonDepth + 1, '['), std::size_t(MaxJsonDepth), 1, std::size_t(MaxJsonDepth) + 1,
         "nested more than 256 deep"},
    };
    for (const auto& c : cases) {
        // Cut to 40 bytes so that the case of 257 brackets doesn't flood the trace.
        SCOPED_TRACE(c.json.substr(0, 40));
        try {
            readJson(c.json);
            // Reached only when readJson returns; the mistake must arrive as a JsonError.
            ADD_FAILURE() << "read without an error";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(e.offset, c.offset) << e.what();
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.column, c.column);
        }
    }
}

TEST(JsonReader, TakesListsNestedAsDeepAsAllowed)
{
    // Exactly at the limit: 256 lists, each but the innermost holding the next. One more bracket
    // is refused in the test above, at offset 256, which is the first bracket too deep.
    const std::string deepest = std::string(MaxJsonDepth, '[') + std::string(MaxJsonDepth, ']');
    const JsonValue* v = nullptr;
    // Owns the whole tree; v only points into it, so top must stay alive and unchanged during the
    // walk.
    const JsonValue top = readJson(deepest);
    v = &top;
    // Starts at 1 for the outermost list. 255 steps down to the empty innermost one then give 256.
    int depth = 1;
    while (!v->items.empty()) {
        v = &v->items.front();
        ++depth;
    }
    EXPECT_EQ(depth, MaxJsonDepth);
}

} // namespace
} // namespace torvena
