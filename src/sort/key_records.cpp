#include "sort/key_records.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string_view>

namespace torvena {

void KeyText::assign(std::string_view text)
{
    std::string* heap = heapText();
    if (text.size() <= InPlace) {
        // The text may lie in this key's own bytes (a key given a part of itself): copied before
        // they go.
        std::memmove(place_, text.data(), text.size());
        size_ = std::uint8_t(text.size());
        delete heap;
        return;
    }
    if (heap) {
        heap->assign(text);
        return;
    }
    heap = new std::string(text);
    std::memcpy(place_, &heap, sizeof heap);
    size_ = Long;
}

std::ostream& operator<<(std::ostream& out, const KeyText& key) { return out << key.view(); }

namespace {

std::string_view keyOf(const void* item)
{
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
    if (diff != 0)
        return diff > 0 ? 1 : -1;
    if (key1.size() != key2.size())
        return key1.size() > key2.size() ? 1 : -1;
    return 0;
}

} // namespace torvena
