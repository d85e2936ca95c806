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

    // Puts all items in ascending order of their keys, the order of RSort_cmp. Items with equal
    // keys end up in no particular order.
    void sort()
    {
        // The keys are copied side by side, each padded with zeros to the longest, and sorted by
        // eight bytes at a time: first all of them by their first eight bytes, then each run that
        // agrees in those by the next eight, and so on. Each round compares numbers in one small
        // array, and no comparison goes back to the records, spread over memory as they are, nor
        // to bytes that an earlier round found equal.
        const std::size_t n = items_.size();
        std::size_t longest = 0;
        for (const Rec* item : items_)
            longest = std::max(longest, item ? item->Key.size() : std::size_t(0));
        Keys keys;
        keys.stride = (longest + 7) / 8 * 8;
        // Not cleared first: each key's own bytes are written and only the zeros after them.
        keys.bytes.reset(new unsigned char[n * keys.stride]);
        keys.sizes.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // The records lie spread over memory: each is asked for a few items ahead, and its
            // key's bytes once the record is there, so that the waits overlap.
            if (i + 16 < n)
                __builtin_prefetch(items_[i + 16]);
            if (i + 8 < n && items_[i + 8])
                __builtin_prefetch(items_[i + 8]->Key.data());
            unsigned char* at = keys.bytes.get() + i * keys.stride;
            const std::size_t size = items_[i] ? items_[i]->Key.size() : 0;
            if (size)
                std::memcpy(at, items_[i]->Key.data(), size);
            std::memset(at + size, 0, keys.stride - size);
            keys.sizes[i] = size;
        }
        std::vector<Slot> order(n);
        for (std::size_t i = 0; i < n; ++i)
            order[i] = {keys.word(i, 0), std::uint32_t(i)};
        sortRun(keys, order.data(), order.data() + n, 0);

        std::vector<Rec*> sorted;
        sorted.reserve(n);
        for (const Slot& s : order)
            sorted.push_back(items_[s.index]);
        items_.swap(sorted);
    }

private:
    // The keys in sort(): key i at bytes[i * stride], zeros after its end.
    struct Keys {
        std::size_t stride = 0;
        std::unique_ptr<unsigned char[]> bytes;
        std::vector<std::size_t> sizes;

        // Bytes [at, at + 8) of key i as a number, the first byte highest.
        std::uint64_t word(std::size_t i, std::size_t at) const
        {
            if (at >= stride)
                return 0;
            std::uint64_t w = 0;
            std::memcpy(&w, bytes.get() + i * stride + at, sizeof w);
            if constexpr (std::endian::native == std::endian::little)
                w = __builtin_bswap64(w);
            return w;
        }
    };
    // A key in sort(): the eight bytes of the round at hand, and which key it is.
    struct Slot {
        std::uint64_t word;
        std::uint32_t index;
    };

    // Orders slots [first, last), whose keys agree in their first `at` bytes, by the bytes from
    // `at` on; each slot's word holds its key's bytes [at, at + 8).
    static void sortRun(const Keys& keys, Slot* first, Slot* last, std::size_t at)
    {
        const auto byWord = [](const Slot& a, const Slot& b) { return a.word < b.word; };
        if (!std::is_sorted(first, last, byWord))
            std::sort(first, last, byWord);
        for (Slot* run = first; run != last;) {
            Slot* end = run + 1;
            while (end != last && end->word == run->word)
                ++end;
            if (end - run > 1) {
                if (at + 8 >= keys.stride) {
                    // Every byte agrees, the zeros after the ends too: a key that ends first,
                    // which begins the other, comes first.
                    std::sort(run, end,
                              [&keys](const Slot& a, const Slot& b) { return keys.sizes[a.index] < keys.sizes[b.index]; });
                } else {
                    for (Slot* s = run; s != end; ++s)
                        s->word = keys.word(s->index, at + 8);
                    sortRun(keys, run, end, at + 8);
                }
            }
            run = end;
        }
    }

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
