/*
 * Orders key records by the raw bytes of their keys and writes a key to a stream as it stands.
 */
#include "sort/key_records.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string_view>

namespace torvena {

std::ostream& operator<<(std::ostream& out, const KeyText& key) { return out << key.view(); }

namespace {

std::string_view keyOf(const void* item)
{
    // The cast cannot adjust an address, so the pointer must lead to the KeyRec itself.
    return item ? static_cast<const KeyRec*>(item)->Key.view() : std::string_view();
}

} // namespace

std::int32_t RSort_cmp(const void* item1, const void* item2)
{
    const std::string_view key1 = keyOf(item1);
    const std::string_view key2 = keyOf(item2);
    const std::size_t common = std::min(key1.size(), key2.size());
    // memcmp compares as unsigned char, which is the byte order the keys need.
    const int diff = common == 0 ? 0 : std::memcmp(key1.data(), key2.data(), common);
    // memcmp promises only a sign, so it is reduced to 1 or -1.
    if (diff != 0)
        return diff > 0 ? 1 : -1;
    // "ab" against "abc" agrees in 2 bytes and gives -1.
    if (key1.size() != key2.size())
        return key1.size() > key2.size() ? 1 : -1;
    return 0;
}

} // namespace torvena
