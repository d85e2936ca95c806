// The two collation tables and the conversions RSort_bef / RSort_aft.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sort/collation.h"

namespace torvena {
namespace {

// Takes a byte value from 0 to 255. A plain char above 0x7F must go through unsigned char first,
// or a negative value would turn into a huge index.
unsigned codeOf(unsigned byte)
{
    return SortCodeTable[byte];
}

// The accented letters of Slovak and Czech that the collation knows, with their base letter.
struct AccentedLetter {
    unsigned lower;
    unsigned upper;
    // Always the lower-case ASCII letter; the tests work out its upper case and its successor from
    // it.
    char base;
};

// 22 pairs, which makes 44 accented letters beside the 52 plain ones. Both kindOf and the order
// tests read this list, so a letter added to the collation must be added here as well.
constexpr AccentedLetter AccentedLetters[] = {
    {0xE1, 0xC1, 'a'}, {0xE4, 0xC4, 'a'}, {0xE8, 0xC8, 'c'}, {0xEF, 0xCF, 'd'}, {0xE9, 0xC9, 'e'},
    {0xEC, 0xCC, 'e'}, {0xED, 0xCD, 'i'}, {0xE5, 0xC5, 'l'}, {0xBE, 0xBC, 'l'}, {0xF2, 0xD2, 'n'},
    {0xF3, 0xD3, 'o'}, {0xF6, 0xD6, 'o'}, {0xF4, 0xD4, 'o'}, {0xE0, 0xC0, 'r'}, {0xF8, 0xD8, 'r'},
    {0x9A, 0x8A, 's'}, {0x9D, 0x8D, 't'}, {0xFA, 0xDA, 'u'}, {0xFC, 0xDC, 'u'}, {0xF9, 0xD9, 'u'},
    {0xFD, 0xDD, 'y'}, {0x9E, 0x8E, 'z'},
};

// What kind of character a byte is, in the order the kinds sort in.
enum class Kind { Outside, Space, Letter, Digit, Punctuation };

// Classifies without looking at the collation tables, so the tests can hold the tables against it.
// The result is compared with `<`, which makes the order of the enumerators part of the check.
Kind kindOf(unsigned b)
{
    if (b == 0x20)
        return Kind::Space;
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'))
        return Kind::Letter;
    for (const AccentedLetter& l : AccentedLetters)
        if (b == l.lower || b == l.upper)
            return Kind::Letter;
    if (b >= '0' && b <= '9')
        return Kind::Digit;
    // Punctuation is only these two ranges. Other ASCII signs, such as the underscore at 0x5F,
    // fall through to Outside.
    if ((b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40))
        return Kind::Punctuation;
    return Kind::Outside;
}

// RSort_bef changes its argument in place; taking the text by value lets a test pass a literal and
// use the result in an expression.
std::string coded(std::string s)
{
    RSort_bef(s);
    return s;
}

std::string decoded(std::string s)
{
    RSort_aft(s);
    return s;
}

TEST(SortTables, ExactlyTheCollationCharactersHaveACode)
{
    int withCode = 0;
    for (unsigned b = 0; b < 256; ++b) {
        EXPECT_EQ(codeOf(b) != 0, kindOf(b) != Kind::Outside) << "byte 0x" << std::hex << b;
        EXPECT_LE(codeOf(b), LastSortCode);
        withCode += codeOf(b) != 0;
    }
    // One space, 52 plain letters, 44 accented ones, 10 digits and 22 punctuation marks: 1 + 52 +
    // 44 + 10 + 22 = 129.
    EXPECT_EQ(withCode, 129);
    EXPECT_EQ(codeOf(0), 0u);
}

TEST(SortTables, AreMutuallyInverse)
{
    // Bytes without a code are skipped: they share the value 0, so there is no way back from it to
    // one byte.
    for (unsigned b = 1; b < 256; ++b)
        if (codeOf(b) != 0) {
            EXPECT_EQ(SortCharTable[codeOf(b)], b) << "byte 0x" << std::hex << b;
        }
    // The other direction shows that the codes from 1 to LastSortCode have no gaps and that no two
    // of them stand for the same byte.
    for (unsigned code = 1; code <= LastSortCode; ++code)
        EXPECT_EQ(codeOf(SortCharTable[code]), code) << "code " << code;
}

TEST(SortTables, KindsSortOutsideSpaceLetterDigitPunctuation)
{
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b)
            if (kindOf(a) < kindOf(b)) {
                // Compares all pairs of bytes from different kinds, so the code ranges cannot
                // overlap: 0, then 1, 2 to 97, 98 to 107 and 108 to 129. The assertion stops at
                // the first bad pair instead of reporting thousands.
                ASSERT_LT(codeOf(a), codeOf(b)) << "bytes 0x" << std::hex << a << " and 0x" << b;
            }
}

TEST(SortTables, LowerCaseComesDirectlyBeforeItsUpperCase)
{
    auto check = [](unsigned lower, unsigned upper) {
        // Lower case takes the even code and upper case the odd one after it, as with 2 and 3 for
        // `a` and `A`, or 56 and 57 for 0xF4 and 0xD4.
        EXPECT_EQ(codeOf(lower) % 2, 0u) << "byte 0x" << std::hex << lower;
        EXPECT_EQ(codeOf(upper), codeOf(lower) + 1) << "byte 0x" << std::hex << upper;
    };
    for (char c = 'a'; c <= 'z'; ++c)
        check(static_cast<unsigned>(c), static_cast<unsigned>(c - 'a' + 'A'));
    for (const AccentedLetter& l : AccentedLetters)
        check(l.lower, l.upper);
}

TEST(SortTables, LettersFollowTheAlphabetAndAccentedOnesTheirBase)
{
    // Only "less than" is asked, since accented letters may lie between a letter and the next. The
    // loop ends before `z`, whose successor in ASCII has no code.
    for (char c = 'a'; c < 'z'; ++c)
        EXPECT_LT(codeOf(static_cast<unsigned>(c - 'a' + 'A')), codeOf(static_cast<unsigned>(c + 1))) << c;
    for (const AccentedLetter& l : AccentedLetters) {
        const unsigned baseUpper = static_cast<unsigned>(l.base - 'a' + 'A');
        // No letter follows `z`, so the first digit is the upper bound there: 0x8E has code 97 and
        // `0` has 98.
        const unsigned next = l.base == 'z' ? codeOf('0') : codeOf(static_cast<unsigned>(l.base + 1));
        EXPECT_GT(codeOf(l.lower), codeOf(baseUpper)) << "byte 0x" << std::hex << l.lower;
        EXPECT_LT(codeOf(l.upper), next) << "byte 0x" << std::hex << l.upper;
    }
}

TEST(SortTables, DigitsAndPunctuationKeepTheirByteOrder)
{
    // Stops before `9`, because the byte after it is the colon, whose code is 123 and not 108.
    for (unsigned b = '0'; b < '9'; ++b)
        EXPECT_EQ(codeOf(b + 1), codeOf(b) + 1);
    std::string punctuation;
    for (unsigned b = 0x21; b <= 0x2F; ++b)
        punctuation += static_cast<char>(b);
    for (unsigned b = 0x3A; b <= 0x40; ++b)
        punctuation += static_cast<char>(b);
    // The two ranges are joined into one string, so the step from 0x2F to 0x3A is checked as well:
    // their codes are 122 and 123, although the digits lie between the bytes.
    for (std::size_t i = 1; i < punctuation.size(); ++i)
        EXPECT_EQ(codeOf(static_cast<unsigned char>(punctuation[i])),
                  codeOf(static_cast<unsigned char>(punctuation[i - 1])) + 1)
            << punctuation[i];
}

TEST(SortTables, SpotValues)
{
    struct Case {
        unsigned byte;
        unsigned code;
    };
    // The other table tests check relations; these numbers pin the codes themselves, mostly at the
    // edges of the kinds.
    const Case cases[] = {
        {0x20, 1},  {0x61, 2},   {0x41, 3},   {0xF4, 56},  {0xD4, 57}, {0x70, 58}, {0x9E, 96}, {0x8E, 97},
        {0x30, 98}, {0x39, 107}, {0x21, 108}, {0x2F, 122}, {0x3A, 123}, {0x40, 129}, {0xA3, 0}, {0x5F, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeOf(c.byte), c.code) << "byte 0x" << std::hex << c.byte;
}

TEST(RSortConversion, EmptyTextStaysEmpty)
{
    EXPECT_EQ(coded(""), "");
    EXPECT_EQ(decoded(""), "");
}

TEST(RSortConversion, CodesEveryCharacterInPlace)
{
    // One byte becomes one code and the length stays the same: 2, 3, 1 and 0x39, which is 57.
    EXPECT_EQ(coded("aA \xD4"), std::string("\x02\x03\x01\x39"));
    EXPECT_EQ(decoded("\x02\x03\x01\x39"), "aA \xD4");
}

TEST(RSortConversion, RoundTripKeepsCollationCharactersAndBlanksTheRest)
{
    std::string all;
    for (unsigned b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string codes = coded(all);
    ASSERT_EQ(codes.size(), 256u);
    const std::string back = decoded(codes);
    ASSERT_EQ(back.size(), 256u);
    for (unsigned b = 0; b < 256; ++b) {
        // The 127 bytes without a code come back as spaces, the zero byte among them.
        const char expected = codeOf(b) != 0 ? static_cast<char>(b) : ' ';
        EXPECT_EQ(back[b], expected) << "byte 0x" << std::hex << b;
    }
}

TEST(RSortConversion, ByteThatIsNoSortCodeDecodesAsSpace)
{
    // 0x82 is 130, one past the last code. The length is given because the text starts with a zero
    // byte, which would otherwise end it at once.
    EXPECT_EQ(decoded(std::string("\x00\x82\xFF", 3)), "   ");
}

} // namespace
} // namespace torvena
