#pragma once
// A list of separately allocated key records that sorts itself with RSort_cmp. The list owns its
// items; an item taken out of the list is handed to the caller. Items may be null (the entry grid
// keeps null placeholders for its header row and its empty row).
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/errors.h"
#include "sort/key_records.h"
#include "sort/packed_keys.h"

namespace torvena {

template <class Rec>
class KeyList {
    static_assert(std::is_base_of_v<KeyRec, Rec>, "a key list holds key records");

public:
    KeyList() = default;
    KeyList(const KeyList&) = delete;
    KeyList& operator=(const KeyList&) = delete;
    ~KeyList() { clear(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // Appends a new item that is a copy of the working record; returns its index.
    std::size_t append(const Rec& working) { return append(std::make_unique<Rec>(working)); }

    // Appends the item as it is, null included; returns its index.
    std::size_t append(std::unique_ptr<Rec> item)
    {
        items_.push_back(item.get());
        item.release();
        return items_.size() - 1;
    }

    // The item at `index`, null for a null item. An index past the end raises ListIndexError.
    Rec* operator[](std::size_t index) const { return items_[checked(index)]; }

    // Removes the item at `index` and hands it over; the items after it move down by one.
    std::unique_ptr<Rec> take(std::size_t index)
    {
        const auto at = items_.begin() + static_cast<std::ptrdiff_t>(checked(index));
        std::unique_ptr<Rec> item(*at);
        items_.erase(at);
        return item;
    }

    // Puts `item` at `index` and hands over the item that was there.
    std::unique_ptr<Rec> replace(std::size_t index, std::unique_ptr<Rec> item)
    {
        Rec*& at = items_[checked(index)];
        std::unique_ptr<Rec> previous(at);
        at = item.release();
        return previous;
    }

    void clear()
    {
        for (Rec* item : items_)
            delete item;
        items_.clear();
    }

    // Puts all items in ascending order of their keys, the order of RSort_cmp (a null item's key
    // is empty); items with equal keys keep their order.
    void sort()
    {
        // The keys are copied side by side and sorted there (packed_keys.h): no comparison goes
        // back to the records, spread over memory as they are.
        const std::size_t n = items_.size();
        PackedKeys keys(n);
        keys.reserveBytes(n * 24); // about a name and a born text a key
        for (std::size_t i = 0; i < n; ++i) {
            // The records lie spread over memory: each is asked for a few items ahead, and its
            // key's bytes once the record is there, so that the waits overlap.
            if (i + 16 < n)
                __builtin_prefetch(items_[i + 16]);
            if (i + 8 < n && items_[i + 8])
                __builtin_prefetch(items_[i + 8]->Key.data());
            if (const Rec* item = items_[i])
                keys.open().append(item->Key.view());
            keys.close();
        }
        const std::vector<std::uint32_t> order = orderOfKeys(keys);
        std::vector<Rec*> sorted;
        sorted.reserve(n);
        for (const std::uint32_t i : order)
            sorted.push_back(items_[i]);
        items_.swap(sorted);
    }

private:
    std::size_t checked(std::size_t index) const
    {
        if (index >= items_.size())
            throw ListIndexError(static_cast<long>(index));
        return index;
    }

    // The items the list owns, null ones included. Plain pointers, so that taking an item out of
    // a long list moves the ones after it as one block of memory.
    std::vector<Rec*> items_;
};

// The club list's and the entries listing's temporary list.
using SortRecList = KeyList<SortRec>;

// The entry grid's row list: index i stands for grid row i.
using RowRecList = KeyList<LTorvenaRec>;

} // namespace torvena
