#include "sort/collation.h"

namespace torvena {

void RSort_bef(std::string& s) { RSort_bef(s.data(), s.data() + s.size()); }

void RSort_bef(char* first, char* last)
{
    for (char* c = first; c != last; ++c)
        *c = static_cast<char>(SortCodeTable[static_cast<unsigned char>(*c)]);
}

void RSort_aft(std::string& s) { RSort_aft(s.data(), s.data() + s.size()); }

namespace {

// The character of every byte as a sort code: the space for code 0 and for bytes above the
// last code.
constexpr std::array<std::uint8_t, 256> CharOfCode = [] {
    std::array<std::uint8_t, 256> chars{};
    for (std::size_t code = 0; code < chars.size(); ++code)
        chars[code] = code != NoSortCode && code <= LastSortCode ? SortCharTable[code] : SortCharTable[SpaceSortCode];
    return chars;
}();

} // namespace

void RSort_aft(char* first, char* last)
{
    for (char* c = first; c != last; ++c)
        *c = static_cast<char>(CharOfCode[static_cast<unsigned char>(*c)]);
}

} // namespace torvena
