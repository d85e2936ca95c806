#pragma once
// The program's own alphabetical order of Windows-1250 text, made for Slovak and Czech names.
//
// Every character that takes part gets a one-byte sort code from 1 to 129:
//   1          the space
//   2 .. 97    48 letters, each as a pair: the lower-case form on the even code, the upper-case
//              form on the next odd one; an accented letter follows its base letter
//   98 .. 107  the digits 0 to 9
//   108 .. 122 the characters 0x21 to 0x2F in byte order (! " # $ % & ' ( ) * + , - . /)
//   123 .. 129 the characters 0x3A to 0x40 in byte order (: ; < = > ? @)
// Every other byte has sort code 0: it sorts before the space and reads back as a space.
//
// A text is coded in place by RSort_bef and decoded in place by RSort_aft. Coded texts compare
// byte by byte, so a difference of letter case at an earlier position outweighs every difference
// at a later one: ab < aB < Ab < AB, and ab < Aa.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace torvena {

inline constexpr std::uint8_t NoSortCode = 0;
inline constexpr std::uint8_t SpaceSortCode = 1;
inline constexpr std::uint8_t LastSortCode = 129;

// One letter of the collation: its lower-case and upper-case Windows-1250 bytes.
struct CollationLetter {
    std::uint8_t lower;
    std::uint8_t upper;
};

// The letters in collation order. The two tables below are built from this list alone.
inline constexpr std::array<CollationLetter, 48> CollationLetters{{
    {0x61, 0x41}, // a A
    {0xE1, 0xC1}, // á Á
    {0xE4, 0xC4}, // ä Ä
    {0x62, 0x42}, // b B
    {0x63, 0x43}, // c C
    {0xE8, 0xC8}, // č Č
    {0x64, 0x44}, // d D
    {0xEF, 0xCF}, // ď Ď
    {0x65, 0x45}, // e E
    {0xE9, 0xC9}, // é É
    {0xEC, 0xCC}, // ě Ě
    {0x66, 0x46}, // f F
    {0x67, 0x47}, // g G
    {0x68, 0x48}, // h H
    {0x69, 0x49}, // i I
    {0xED, 0xCD}, // í Í
    {0x6A, 0x4A}, // j J
    {0x6B, 0x4B}, // k K
    {0x6C, 0x4C}, // l L
    {0xE5, 0xC5}, // ĺ Ĺ
    {0xBE, 0xBC}, // ľ Ľ
    {0x6D, 0x4D}, // m M
    {0x6E, 0x4E}, // n N
    {0xF2, 0xD2}, // ň Ň
    {0x6F, 0x4F}, // o O
    {0xF3, 0xD3}, // ó Ó
    {0xF6, 0xD6}, // ö Ö
    {0xF4, 0xD4}, // ô Ô
    {0x70, 0x50}, // p P
    {0x71, 0x51}, // q Q
    {0x72, 0x52}, // r R
    {0xE0, 0xC0}, // ŕ Ŕ
    {0xF8, 0xD8}, // ř Ř
    {0x73, 0x53}, // s S
    {0x9A, 0x8A}, // š Š
    {0x74, 0x54}, // t T
    {0x9D, 0x8D}, // ť Ť
    {0x75, 0x55}, // u U
    {0xFA, 0xDA}, // ú Ú
    {0xFC, 0xDC}, // ü Ü
    {0xF9, 0xD9}, // ů Ů
    {0x76, 0x56}, // v V
    {0x77, 0x57}, // w W
    {0x78, 0x58}, // x X
    {0x79, 0x59}, // y Y
    {0xFD, 0xDD}, // ý Ý
    {0x7A, 0x5A}, // z Z
    {0x9E, 0x8E}, // ž Ž
}};

namespace collation_detail {

// Sort code -> byte, in the order described at the top of this file. Entry 0 is byte 0: code 0
// stands for no character.
constexpr std::array<std::uint8_t, LastSortCode + 1> buildSortCharTable()
{
    std::array<std::uint8_t, LastSortCode + 1> chars{};
    std::size_t code = 0;
    chars[code++] = 0x00;
    chars[code++] = 0x20;
    for (const CollationLetter& letter : CollationLetters) {
        chars[code++] = letter.lower;
        chars[code++] = letter.upper;
    }
    for (unsigned b = 0x30; b <= 0x39; ++b)
        chars[code++] = static_cast<std::uint8_t>(b);
    for (unsigned b = 0x21; b <= 0x2F; ++b)
        chars[code++] = static_cast<std::uint8_t>(b);
    for (unsigned b = 0x3A; b <= 0x40; ++b)
        chars[code++] = static_cast<std::uint8_t>(b);
    if (code != chars.size())
        throw "every sort code from 1 to 129 needs exactly one character";
    return chars;
}

// Byte -> sort code: the inverse of the character table; bytes outside it keep code 0.
constexpr std::array<std::uint8_t, 256> buildSortCodeTable(const std::array<std::uint8_t, LastSortCode + 1>& chars)
{
    std::array<std::uint8_t, 256> codes{};
    for (std::size_t code = 1; code < chars.size(); ++code) {
        if (chars[code] == 0x00 || codes[chars[code]] != NoSortCode)
            throw "a character may have only one sort code";
        codes[chars[code]] = static_cast<std::uint8_t>(code);
    }
    return codes;
}

} // namespace collation_detail

// SortCharTable[code]: the Windows-1250 byte of the character with sort code 1 to 129.
inline constexpr std::array<std::uint8_t, LastSortCode + 1> SortCharTable = collation_detail::buildSortCharTable();

// SortCodeTable[byte]: the sort code of any byte 0 to 255; 0 for a byte outside the collation
// (byte 0 included).
inline constexpr std::array<std::uint8_t, 256> SortCodeTable = collation_detail::buildSortCodeTable(SortCharTable);

// Replaces every byte of s by its sort code. The length does not change.
void RSort_bef(std::string& s);
// The same for the bytes [first, last): a sort key codes its fields where they stand.
void RSort_bef(char* first, char* last);

// Replaces every sort code of s by its character; code 0 becomes the space. A byte above 129 is
// no sort code at all and also becomes the space. The length does not change.
void RSort_aft(std::string& s);
// The same for the bytes [first, last).
void RSort_aft(char* first, char* last);

} // namespace torvena
