#include "sort/collation.h"

namespace torvena {

void RSort_bef(std::string& s)
{
    for (char& c : s)
        c = static_cast<char>(SortCodeTable[static_cast<unsigned char>(c)]);
}

void RSort_aft(std::string& s)
{
    for (char& c : s) {
        std::uint8_t code = static_cast<unsigned char>(c);
        if (code == NoSortCode)
            code = SpaceSortCode;
        c = static_cast<char>(code <= LastSortCode ? SortCharTable[code] : SortCharTable[SpaceSortCode]);
    }
}

} // namespace torvena
