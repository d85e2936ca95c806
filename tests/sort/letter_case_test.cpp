// Letter case of Windows-1250 bytes: each upper-case letter of the code page has its lower-case
// form, everything else stays itself.
#include <gtest/gtest.h>

#include "sort/letter_case.h"

namespace torvena {
namespace {

TEST(LetterCase, EveryUpperCaseLetterHasItsLowerCaseForm)
{
    struct Case {
        unsigned char byte, lower;
        const char* what;
    };
    const Case cases[] = {
        {'A', 'a', "ASCII"},          {'Z', 'z', "ASCII"},          {'a', 'a', "lower case stays"},
        {0x8A, 0x9A, "Š"},            {0xC8, 0xE8, "Č"},            {0xBC, 0xBE, "Ľ"},
        {0xD4, 0xF4, "Ô"},            {0xD9, 0xF9, "Ů"},            {0x8E, 0x9E, "Ž"},
        {0xA3, 0xB3, "Ł, not a collation letter"}, {0xA5, 0xB9, "Ą"}, {0xAF, 0xBF, "Ż"},
        {0xD5, 0xF5, "Ő"},            {0xDE, 0xFE, "Ţ"},            {0xC3, 0xE3, "Ă"},
        {0xB5, 0xB5, "µ has no upper-case form"}, {0xDF, 0xDF, "ß has none either"},
        {'1', '1', "a digit"},        {'@', '@', "before A"},       {'[', '[', "after Z"},
        {0xD7, 0xD7, "×, between the upper-case letters"}, {0xA0, 0xA0, "no-break space"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LowerCaseOf[c.byte], c.lower) << c.what;
}

TEST(LetterCase, LowerCaseIsItsOwnLowerCaseAndTwoFormsMeetOnlyInPairs)
{
    int pairs = 0;
    for (int b = 0; b < 256; ++b) {
        const std::uint8_t lower = LowerCaseOf[std::size_t(b)];
        EXPECT_EQ(LowerCaseOf[lower], lower) << b;
        if (lower != b)
            ++pairs;
    }
    // 26 ASCII letters and 40 more of the code page.
    EXPECT_EQ(pairs, 66);
    EXPECT_TRUE(sameIgnoringCase('\x8A', '\x9A'));
    EXPECT_FALSE(sameIgnoringCase('s', '\x9A'));
}

} // namespace
} // namespace torvena
