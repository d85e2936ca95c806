#pragma once
// The in-memory key records that the sorted lists hold, and the comparison that orders them.
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "data/inline_text.h"

namespace torvena {

// The bytes of a sort key, owned. Every key the program builds (68 bytes at most) is kept in
// place, so that a key record is one allocation.
class KeyText : public InlineText<68> {
public:
    KeyText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }

    operator std::string_view() const { return view(); }
    friend bool operator==(const KeyText& a, const KeyText& b) { return a.view() == b.view(); }
    friend bool operator==(const KeyText& a, std::string_view b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const KeyText& a, const KeyText& b) { return a.view() <=> b.view(); }
};

std::ostream& operator<<(std::ostream& out, const KeyText& key);

// A sort key and the number of the data-file record it was built from. The record owns its key,
// so copying a record copies the text.
struct KeyRec {
    KeyText Key;
    std::int32_t RecNo = 0;
};
static_assert(sizeof(KeyRec) <= 80, "a key record and its key are one small allocation");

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
