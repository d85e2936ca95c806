#pragma once
// Letter case of Windows-1250 text: every letter of the code page that has both forms, paired.
// The collation's letters (collation.h) are the Slovak and Czech ones; the code page holds a few
// more of its other languages (Polish, Hungarian, Romanian, ...), and a comparison that ignores
// case must know them too. µ and ß have no upper-case form in the code page and stay themselves.
#include <array>
#include <cstddef>
#include <cstdint>

#include "sort/collation.h"

namespace torvena {

// The letters with both forms that the collation leaves out.
inline constexpr std::array<CollationLetter, 18> OtherCaseLetters{{
    {0x9C, 0x8C}, // ś Ś
    {0x9F, 0x8F}, // ź Ź
    {0xB3, 0xA3}, // ł Ł
    {0xB9, 0xA5}, // ą Ą
    {0xBA, 0xAA}, // ş Ş
    {0xBF, 0xAF}, // ż Ż
    {0xE2, 0xC2}, // â Â
    {0xE3, 0xC3}, // ă Ă
    {0xE6, 0xC6}, // ć Ć
    {0xE7, 0xC7}, // ç Ç
    {0xEA, 0xCA}, // ę Ę
    {0xEB, 0xCB}, // ë Ë
    {0xEE, 0xCE}, // î Î
    {0xF0, 0xD0}, // đ Đ
    {0xF1, 0xD1}, // ń Ń
    {0xF5, 0xD5}, // ő Ő
    {0xFB, 0xDB}, // ű Ű
    {0xFE, 0xDE}, // ţ Ţ
}};

namespace letter_case_detail {

constexpr std::array<std::uint8_t, 256> buildLowerCaseTable()
{
    std::array<std::uint8_t, 256> lower{};
    for (std::size_t b = 0; b < lower.size(); ++b)
        lower[b] = static_cast<std::uint8_t>(b);
    for (const CollationLetter& letter : CollationLetters)
        lower[letter.upper] = letter.lower;
    for (const CollationLetter& letter : OtherCaseLetters) {
        if (lower[letter.upper] != letter.upper)
            throw "a letter may have only one lower-case form";
        lower[letter.upper] = letter.lower;
    }
    return lower;
}

} // namespace letter_case_detail

// Byte -> the lower-case form of its letter; every byte that is no upper-case letter stays.
inline constexpr std::array<std::uint8_t, 256> LowerCaseOf = letter_case_detail::buildLowerCaseTable();

constexpr char lowerCase(char byte) { return char(LowerCaseOf[static_cast<std::uint8_t>(byte)]); }

// Whether two Windows-1250 bytes are the same character when letter case is ignored.
constexpr bool sameIgnoringCase(char a, char b) { return lowerCase(a) == lowerCase(b); }

} // namespace torvena
