#pragma once
// An index of numbered items (1, 2, ...) by a text of theirs: open addressing with linear probing,
// at most half full. An item is taken out by moving the later items of its run back into the
// hole, so no marks of taken-out items are left to slow later look-ups. The grid's shared texts
// (by their bytes) and the look-up lists' lines (by their key, letter case ignored) are found so.
//
// `Texts`, handed in with every call (so that the index may be copied with its owner), says what
// the index needs of the items:
//   std::string_view textOf(std::uint32_t item) const;   the text an item is found by
//   std::size_t hash(std::string_view text) const;       equal texts hash alike
//   bool same(std::string_view a, std::string_view b) const;
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace torvena {

template <class Texts>
class TextIndex {
public:
    // The item found by `text`, 0 when there is none.
    std::uint32_t find(std::string_view text, const Texts& texts) const
    {
        return places_.empty() ? 0 : places_[placeOf(text, texts)];
    }

    // Puts the item in unless an item with the same text is there already: the item that `text`
    // finds afterwards, the one that was there first.
    std::uint32_t insert(std::uint32_t item, const Texts& texts)
    {
        if (2 * (count_ + 1) > places_.size())
            grow(texts);
        std::uint32_t& place = places_[placeOf(texts.textOf(item), texts)];
        if (place == 0) {
            place = item;
            ++count_;
        }
        return place;
    }

    // Takes the item out; it must be in the index.
    void erase(std::uint32_t item, const Texts& texts)
    {
        const std::size_t mask = places_.size() - 1;
        std::size_t hole = homeOf(texts.textOf(item), texts);
        while (places_[hole] != item)
            hole = (hole + 1) & mask;
        // Each item after the hole in its run moves into it unless that would put it before its
        // home.
        for (std::size_t next = (hole + 1) & mask; places_[next]; next = (next + 1) & mask) {
            const std::size_t home = homeOf(texts.textOf(places_[next]), texts);
            const bool homeAfterHole = next > hole ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!homeAfterHole) {
                places_[hole] = places_[next];
                hole = next;
            }
        }
        places_[hole] = 0;
        --count_;
    }

    std::size_t size() const { return count_; }

    // Room for `items` items in all, at most half full, made at once: an index about to take many
    // items is rebuilt once instead of at every doubling.
    void reserve(std::size_t items, const Texts& texts)
    {
        if (2 * items > places_.size())
            grow(texts, 2 * items);
    }

private:
    std::size_t homeOf(std::string_view text, const Texts& texts) const
    {
        return texts.hash(text) & (places_.size() - 1);
    }

    // Where the item with `text` is, or the free place where it would go.
    std::size_t placeOf(std::string_view text, const Texts& texts) const
    {
        const std::size_t mask = places_.size() - 1;
        for (std::size_t i = homeOf(text, texts);; i = (i + 1) & mask)
            if (places_[i] == 0 || texts.same(texts.textOf(places_[i]), text))
                return i;
    }

    void grow(const Texts& texts, std::size_t atLeast = 0)
    {
        std::size_t size = std::max<std::size_t>(16, 2 * places_.size());
        while (size < atLeast)
            size *= 2;
        std::vector<std::uint32_t> old(size, 0);
        old.swap(places_);
        const std::size_t mask = places_.size() - 1;
        for (const std::uint32_t item : old)
            if (item) {
                std::size_t i = homeOf(texts.textOf(item), texts);
                while (places_[i])
                    i = (i + 1) & mask;
                places_[i] = item;
            }
    }

    std::vector<std::uint32_t> places_; // 0 for a free place, else an item
    std::size_t count_ = 0;
};

} // namespace torvena
