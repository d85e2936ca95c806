/*
 * Decodes and encodes UTF-8 one code point at a time and joins Latin letters with the combining
 * accents that follow them. Counting and composing both walk the text with decodeUtf8, which moves
 * forward by at least one byte even on malformed input, so their loops end. Composing goes through
 * a UTF-32 string, looks up each letter and accent in a sorted table, and encodes the result again
 * with appendUtf8.
 */
#include "utf8_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace torvena {

namespace {

// Continuation bytes have the form 10xxxxxx: 0xBD passes, while the lead byte 0xC5 gives 0xC0 and
// does not.
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The canonical compositions of Unicode's composed form whose result lies in U+00C0-U+017F: every
// accented letter of Windows-1250 and of the other Latin code pages of Europe. Sorted by accent,
// then letter.
struct Composition {
    char16_t accent;
    char letter;
    char16_t composed;
};

// A new row must go in its sorted place, capitals before small letters as in ASCII. A pair without
// a row is left uncomposed.
constexpr Composition compositions[] = {
    {0x300, 'A', 0x0C0}, {0x300, 'E', 0x0C8}, {0x300, 'I', 0x0CC}, {0x300, 'O', 0x0D2}, {0x300, 'U', 0x0D9},
    {0x300, 'a', 0x0E0}, {0x300, 'e', 0x0E8}, {0x300, 'i', 0x0EC}, {0x300, 'o', 0x0F2}, {0x300, 'u', 0x0F9},
    {0x301, 'A', 0x0C1}, {0x301, 'C', 0x106}, {0x301, 'E', 0x0C9}, {0x301, 'I', 0x0CD}, {0x301, 'L', 0x139},
    {0x301, 'N', 0x143}, {0x301, 'O', 0x0D3}, {0x301, 'R', 0x154}, {0x301, 'S', 0x15A}, {0x301, 'U', 0x0DA},
    {0x301, 'Y', 0x0DD}, {0x301, 'Z', 0x179}, {0x301, 'a', 0x0E1}, {0x301, 'c', 0x107}, {0x301, 'e', 0x0E9},
    {0x301, 'i', 0x0ED}, {0x301, 'l', 0x13A}, {0x301, 'n', 0x144}, {0x301, 'o', 0x0F3}, {0x301, 'r', 0x155},
    {0x301, 's', 0x15B}, {0x301, 'u', 0x0FA}, {0x301, 'y', 0x0FD}, {0x301, 'z', 0x17A}, {0x302, 'A', 0x0C2},
    {0x302, 'C', 0x108}, {0x302, 'E', 0x0CA}, {0x302, 'G', 0x11C}, {0x302, 'H', 0x124}, {0x302, 'I', 0x0CE},
    {0x302, 'J', 0x134}, {0x302, 'O', 0x0D4}, {0x302, 'S', 0x15C}, {0x302, 'U', 0x0DB}, {0x302, 'W', 0x174},
    {0x302, 'Y', 0x176}, {0x302, 'a', 0x0E2}, {0x302, 'c', 0x109}, {0x302, 'e', 0x0EA}, {0x302, 'g', 0x11D},
    {0x302, 'h', 0x125}, {0x302, 'i', 0x0EE}, {0x302, 'j', 0x135}, {0x302, 'o', 0x0F4}, {0x302, 's', 0x15D},
    {0x302, 'u', 0x0FB}, {0x302, 'w', 0x175}, {0x302, 'y', 0x177}, {0x303, 'A', 0x0C3}, {0x303, 'I', 0x128},
    {0x303, 'N', 0x0D1}, {0x303, 'O', 0x0D5}, {0x303, 'U', 0x168}, {0x303, 'a', 0x0E3}, {0x303, 'i', 0x129},
    {0x303, 'n', 0x0F1}, {0x303, 'o', 0x0F5}, {0x303, 'u', 0x169}, {0x304, 'A', 0x100}, {0x304, 'E', 0x112},
    {0x304, 'I', 0x12A}, {0x304, 'O', 0x14C}, {0x304, 'U', 0x16A}, {0x304, 'a', 0x101}, {0x304, 'e', 0x113},
    {0x304, 'i', 0x12B}, {0x304, 'o', 0x14D}, {0x304, 'u', 0x16B}, {0x306, 'A', 0x102}, {0x306, 'E', 0x114},
    {0x306, 'G', 0x11E}, {0x306, 'I', 0x12C}, {0x306, 'O', 0x14E}, {0x306, 'U', 0x16C}, {0x306, 'a', 0x103},
    {0x306, 'e', 0x115}, {0x306, 'g', 0x11F}, {0x306, 'i', 0x12D}, {0x306, 'o', 0x14F}, {0x306, 'u', 0x16D},
    {0x307, 'C', 0x10A}, {0x307, 'E', 0x116}, {0x307, 'G', 0x120}, {0x307, 'I', 0x130}, {0x307, 'Z', 0x17B},
    {0x307, 'c', 0x10B}, {0x307, 'e', 0x117}, {0x307, 'g', 0x121}, {0x307, 'z', 0x17C}, {0x308, 'A', 0x0C4},
    {0x308, 'E', 0x0CB}, {0x308, 'I', 0x0CF}, {0x308, 'O', 0x0D6}, {0x308, 'U', 0x0DC}, {0x308, 'Y', 0x178},
    {0x308, 'a', 0x0E4}, {0x308, 'e', 0x0EB}, {0x308, 'i', 0x0EF}, {0x308, 'o', 0x0F6}, {0x308, 'u', 0x0FC},
    {0x308, 'y', 0x0FF}, {0x30A, 'A', 0x0C5}, {0x30A, 'U', 0x16E}, {0x30A, 'a', 0x0E5}, {0x30A, 'u', 0x16F},
    {0x30B, 'O', 0x150}, {0x30B, 'U', 0x170}, {0x30B, 'o', 0x151}, {0x30B, 'u', 0x171}, {0x30C, 'C', 0x10C},
    {0x30C, 'D', 0x10E}, {0x30C, 'E', 0x11A}, {0x30C, 'L', 0x13D}, {0x30C, 'N', 0x147}, {0x30C, 'R', 0x158},
    {0x30C, 'S', 0x160}, {0x30C, 'T', 0x164}, {0x30C, 'Z', 0x17D}, {0x30C, 'c', 0x10D}, {0x30C, 'd', 0x10F},
    {0x30C, 'e', 0x11B}, {0x30C, 'l', 0x13E}, {0x30C, 'n', 0x148}, {0x30C, 'r', 0x159}, {0x30C, 's', 0x161},
    {0x30C, 't', 0x165}, {0x30C, 'z', 0x17E}, {0x327, 'C', 0x0C7}, {0x327, 'G', 0x122}, {0x327, 'K', 0x136},
    {0x327, 'L', 0x13B}, {0x327, 'N', 0x145}, {0x327, 'R', 0x156}, {0x327, 'S', 0x15E}, {0x327, 'T', 0x162},
    {0x327, 'c', 0x0E7}, {0x327, 'g', 0x123}, {0x327, 'k', 0x137}, {0x327, 'l', 0x13C}, {0x327, 'n', 0x146},
    {0x327, 'r', 0x157}, {0x327, 's', 0x15F}, {0x327, 't', 0x163}, {0x328, 'A', 0x104}, {0x328, 'E', 0x118},
    {0x328, 'I', 0x12E}, {0x328, 'U', 0x172}, {0x328, 'a', 0x105}, {0x328, 'e', 0x119}, {0x328, 'i', 0x12F},
    {0x328, 'u', 0x173},
};

// The comparison is strict, so a pair listed twice fails as well as one out of order.
constexpr bool sortedByAccentThenLetter()
{
    for (std::size_t i = 1; i < std::size(compositions); ++i) {
        const Composition& a = compositions[i - 1];
        const Composition& b = compositions[i];
        if (a.accent > b.accent || (a.accent == b.accent && a.letter >= b.letter))
            return false;
    }
    return true;
}
// A misplaced row stops the build here; otherwise the binary search could miss letters without any
// sign.
static_assert(sortedByAccentThenLetter());

// Returns 0 when the pair has no composition, which no row can be mistaken for.
char32_t composed(char32_t letter, char32_t accent)
{
    // Most text leaves here without a search. The limits come from the first and last rows, which
    // works because the table is sorted by accent.
    if (letter > 0x7F || accent < compositions[0].accent || accent > std::end(compositions)[-1].accent)
        return 0;
    const auto at = std::lower_bound(std::begin(compositions), std::end(compositions), std::pair{accent, letter},
                                     [](const Composition& c, const std::pair<char32_t, char32_t>& key) {
                                         return c.accent != key.first ? c.accent < key.first
                                                                      : char32_t(c.letter) < key.second;
                                     });
    // The search gives the first row not below the key, which need not match: "B" with U+030C
    // lands on the row of "C". "z" with U+0328 lies past the last row, hence the test for the end.
    return at != std::end(compositions) && at->accent == accent && char32_t(at->letter) == letter ? at->composed : 0;
}

} // namespace

// The caller must make sure that at is below text.size(), because the lead byte is read unchecked.
bool decodeUtf8(std::string_view text, std::size_t& at, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        codePoint = lead;
        ++at;
        return true;
    }
    // Stays 0 for bytes that can't lead a sequence: 0x80 to 0xC1 and 0xF5 to 0xFF.
    std::size_t length = 0;
    char32_t value = 0;
    // The second byte's range rules out overlong forms, surrogates and values above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // E0 A0 80 is U+0800, the first that needs three bytes, and ED 9F BF is U+D7FF, the last
        // before the surrogates.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    // The length is tested before the second byte is read, so a sequence cut short never reads
    // past the end.
    bool wellFormed = length != 0 && at + length <= text.size() && byte(at + 1) >= low && byte(at + 1) <= high;
    for (std::size_t i = 1; wellFormed && i < length; ++i) {
        wellFormed = isContinuation(byte(at + i));
        // Each byte adds six bits: for C5 BD, 5 shifted by six is 0x140, and with 0x3D it makes
        // U+017D.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (!wellFormed) {
        codePoint = ReplacementCharacter;
        // The bytes after it are tried afresh: E2 82 41 gives two U+FFFD and then "A".
        ++at;
        return false;
    }
    codePoint = value;
    at += length;
    return true;
}

// The reverse of decodeUtf8, without its checks: the value must be no surrogate and at most
// U+10FFFF. U+017D becomes C5 BD.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// A combining accent counts on its own, so "Z" + U+030C is two until it is composed.
std::size_t codePointCount(std::string_view utf8)
{
    std::size_t count = 0;
    char32_t cp = 0;
    for (std::size_t at = 0; at < utf8.size(); ++count)
        decodeUtf8(utf8, at, cp);
    return count;
}

std::string composedLatin(std::string_view utf8)
{
    std::u32string text;
    char32_t cp = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        decodeUtf8(utf8, at, cp);
        // Looks only at the last code point kept. Once composed, that one is above 0x7F, so a
        // second accent stays separate, as does an accent at the very start.
        const char32_t one = text.empty() ? 0 : composed(text.back(), cp);
        if (one != 0)
            text.back() = one;
        else
            text += cp;
    }
    std::string out;
    // Only a first guess: a malformed byte grows to the three bytes of U+FFFD.
    out.reserve(utf8.size());
    for (const char32_t c : text)
        appendUtf8(out, c);
    return out;
}

} // namespace torvena
