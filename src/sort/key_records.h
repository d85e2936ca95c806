#pragma once
// The in-memory key records that the sorted lists hold, and the comparison that orders them.
#include <cstdint>
#include <string>

namespace torvena {

// A sort key and the number of the data-file record it was built from. The record owns its key,
// so copying a record copies the text.
struct KeyRec {
    std::string Key;
    std::int32_t RecNo = 0;
};

// The club list's and the entries listing's items.
struct SortRec : KeyRec {};

// The entry grid's row items.
struct LTorvenaRec : KeyRec {};

// Compares the keys of two key records of either type, byte by byte as unsigned bytes; when one
// key is the beginning of the other, the shorter one is smaller. Returns 1 when the first key is
// greater, 0 when both are equal, -1 when the first is smaller. A null item counts as a record
// with an empty key, so a list with null items still sorts.
std::int32_t RSort_cmp(const void* item1, const void* item2);

} // namespace torvena
