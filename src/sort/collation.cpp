#include "sort/collation.h"

namespace torvena {

void RSort_bef(std::string& s) { RSort_bef(s.data(), s.data() + s.size()); }

void RSort_bef(char* first, char* last)
{
    for (char* c = first; c != last; ++c)
        *c = static_cast<char>(SortCodeTable[static_cast<unsigned char>(*c)]);
}

void RSort_aft(std::string& s) { RSort_aft(s.data(), s.data() + s.size()); }

void RSort_aft(char* first, char* last)
{
    for (char* c = first; c != last; ++c) {
        std::uint8_t code = static_cast<unsigned char>(*c);
        if (code == NoSortCode)
            code = SpaceSortCode;
        *c = static_cast<char>(code <= LastSortCode ? SortCharTable[code] : SortCharTable[SpaceSortCode]);
    }
}

} // namespace torvena
