#pragma once
// A list of separately allocated key records that sorts itself with RSort_cmp. The list owns its
// items; an item taken out of the list is handed to the caller. Items may be null (the entry grid
// keeps null placeholders for its header row and its empty row).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/errors.h"
#include "sort/key_records.h"

namespace torvena {

template <class Rec>
class KeyList {
    static_assert(std::is_base_of_v<KeyRec, Rec>, "a key list holds key records");

public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // Appends a new item that is a copy of the working record; returns its index.
    std::size_t append(const Rec& working) { return append(std::make_unique<Rec>(working)); }

    // Appends the item as it is, null included; returns its index.
    std::size_t append(std::unique_ptr<Rec> item)
    {
        items_.push_back(std::move(item));
        return items_.size() - 1;
    }

    // The item at `index`, null for a null item. An index past the end raises ListIndexError.
    Rec* operator[](std::size_t index) const { return items_[checked(index)].get(); }

    // Removes the item at `index` and hands it over; the items after it move down by one.
    std::unique_ptr<Rec> take(std::size_t index)
    {
        const auto at = items_.begin() + static_cast<std::ptrdiff_t>(checked(index));
        std::unique_ptr<Rec> item = std::move(*at);
        items_.erase(at);
        return item;
    }

    // Puts `item` at `index` and hands over the item that was there.
    std::unique_ptr<Rec> replace(std::size_t index, std::unique_ptr<Rec> item)
    {
        return std::exchange(items_[checked(index)], std::move(item));
    }

    void clear() { items_.clear(); }

    // Puts all items in ascending order of their keys, the order of RSort_cmp. Items with equal
    // keys end up in no particular order.
    void sort()
    {
        // The items are sorted through entries that hold each key's first eight bytes and where
        // the key's bytes are: most comparisons end in those eight bytes, and the others read the
        // two keys without going through the records first. With the records spread over memory,
        // that is what a sort of many items spends its time on.
        struct Entry {
            std::uint64_t head; // the first eight bytes, the first one highest; zeros after the end
            std::string_view key;
            std::unique_ptr<Rec> item;
        };
        std::vector<Entry> entries;
        entries.reserve(items_.size());
        for (std::unique_ptr<Rec>& item : items_) {
            const std::string_view key = item ? std::string_view(item->Key) : std::string_view();
            std::uint64_t head = 0;
            for (std::size_t i = 0; i < 8; ++i)
                head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
            entries.push_back({head, key, std::move(item)});
        }
        // Byte by byte as unsigned bytes, a key that begins another first: as RSort_cmp compares.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.head != b.head ? a.head < b.head : a.key < b.key;
        });
        for (std::size_t i = 0; i < items_.size(); ++i)
            items_[i] = std::move(entries[i].item);
    }

private:
    std::size_t checked(std::size_t index) const
    {
        if (index >= items_.size())
            throw ListIndexError(static_cast<long>(index));
        return index;
    }

    std::vector<std::unique_ptr<Rec>> items_;
};

// The club list's and the entries listing's temporary list.
using SortRecList = KeyList<SortRec>;

// The entry grid's row list: index i stands for grid row i.
using RowRecList = KeyList<LTorvenaRec>;

} // namespace torvena
