// The look-up lists' case rule: every letter of Windows-1250 matches its other case, as the
// desktop's own Unicode rules have it, in the form's list and in the test doubles alike.
#include <QString>
#include <gtest/gtest.h>

#include "data/errors.h"

#include "support/memory_controls.h"
#include "qt/cp1250.h"
#include "qt/value_list.h"
#include "ui/value_lines.h"

namespace torvena {
namespace {

TEST(ValueLines, TheUpperCaseOfEveryByteIsTheDesktopsOwn)
{
    for (int b = 0; b < 256; ++b) {
        const QString one = fromCp1250(std::string(1, char(b)));
        const QString upper = one.toUpper();
        std::uint8_t expected = std::uint8_t(b);
        // Only an upper case that is one character of the code page counts.
        if (upper.size() == 1 && fromCp1250(toCp1250(upper)) == upper)
            expected = static_cast<std::uint8_t>(toCp1250(upper)[0]);
        EXPECT_EQ(int(upperCp1250(std::uint8_t(b))), int(expected)) << "byte " << b;
    }
}

TEST(ValueLines, TheFormsListAndTheDoubleFindTheSameLines)
{
    TValueList form;
    test::MemoryValueList memory;
    for (const char* line : {"\x8EIL=first", "\x9Eil=second", "ba=third", "=empty key", "LJ"})
        for (IValueList* list : {static_cast<IValueList*>(&form), static_cast<IValueList*>(&memory)})
            list->appendLine(line);
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"\x9Eil", "first"},  // žil finds ŽIL, the first of the two
        {"\x8EIL", "first"},
        {"BA", "third"},
        {"", "empty key"},
        {"LJ", ""},           // a line without "=" is all key
        {"zil", std::nullopt}, // z is not ž
    };
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(form.valueOf(key), value) << key;
        EXPECT_EQ(memory.valueOf(key), value) << key;
    }
}

TEST(ValueLines, ManyLinesKeepTheirOrderAndTheFirstLineOfEachKey)
{
    // Enough lines for the index to grow several times; every key comes twice, in other letter
    // case the second time, and the first line keeps answering.
    ValueLines lines;
    constexpr int Keys = 3000;
    const auto key = [](int k) { return "k\xE1" + std::to_string(k); }; // ká<k>
    for (int k = 0; k < Keys; ++k)
        lines.append(key(k) + "=first " + std::to_string(k));
    // A look-up between the two rounds: the lines that come after it are found as well, and none
    // of them takes the place of a key's first line.
    EXPECT_EQ(lines.valueOf(key(Keys - 1)), "first " + std::to_string(Keys - 1));
    for (int k = 0; k < Keys; ++k)
        lines.append(upperCp1250(key(k)) + "=second");
    ASSERT_EQ(lines.count(), 2 * Keys);
    for (int k = 0; k < Keys; ++k) {
        EXPECT_EQ(lines.valueOf(upperCp1250(key(k))), "first " + std::to_string(k)) << k;
        EXPECT_EQ(lines.line(k), key(k) + "=first " + std::to_string(k));
        EXPECT_EQ(lines.line(Keys + k), upperCp1250(key(k)) + "=second");
    }
    EXPECT_EQ(lines.valueOf(key(Keys)), std::nullopt);
    lines.append(key(Keys) + "=late");
    EXPECT_EQ(lines.valueOf(upperCp1250(key(Keys))), "late");
    EXPECT_EQ(lines.valueOf("k\xE1"), std::nullopt);
    EXPECT_THROW(lines.line(2 * Keys + 1), ListIndexError);
}

} // namespace
} // namespace torvena
