#include "sort/packed_keys.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace torvena {

namespace {

// Keys that share long beginnings (a roster's lines share names and born texts) are compared
// sixteen bytes at a time in the entries themselves, instead of reaching into the keys at every
// comparison: the entries are sorted by the sixteen bytes at one depth, and each run of entries
// that agree there is sorted by the next sixteen.
constexpr std::size_t ChunkWords = 2;
constexpr std::size_t ChunkBytes = 8 * ChunkWords;

struct KeyEntry {
    std::array<std::uint64_t, ChunkWords> chunk; // the key's bytes at the depth, big-endian, zeros past its end
    std::uint32_t left;                          // how many of those bytes the key has, at most ChunkBytes
    std::uint32_t index;

    bool sameChunk(const KeyEntry& o) const { return chunk == o.chunk && left == o.left; }
};

std::uint64_t bigEndian(const unsigned char* bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | bytes[i];
    return v;
}

void sortFrom(KeyEntry* first, KeyEntry* last, std::size_t depth, const PackedKeys& keys)
{
    constexpr std::ptrdiff_t Ahead = 8;
    for (KeyEntry* e = first; e != last; ++e) {
        // Below the first depth the keys are visited in no order the memory can foresee; the next
        // ones are asked for early.
        if (last - e > Ahead)
            __builtin_prefetch(keys[e[Ahead].index].data() + depth);
        const std::string_view key = keys[e->index];
        const std::size_t left = key.size() > depth ? std::min(key.size() - depth, ChunkBytes) : 0;
        unsigned char bytes[ChunkBytes] = {};
        std::memcpy(bytes, key.data() + depth, left);
        for (std::size_t w = 0; w < ChunkWords; ++w)
            e->chunk[w] = bigEndian(bytes + 8 * w);
        e->left = std::uint32_t(left);
    }
    std::sort(first, last, [](const KeyEntry& a, const KeyEntry& b) {
        if (a.chunk != b.chunk)
            return a.chunk < b.chunk;
        if (a.left != b.left)
            return a.left < b.left; // a key that ends first sorts first
        return a.index < b.index;
    });
    for (KeyEntry* run = first; run != last;) {
        KeyEntry* end = run + 1;
        while (end != last && end->sameChunk(*run))
            ++end;
        // Keys that agree up to here and go on are told apart further in.
        if (end - run > 1 && run->left == ChunkBytes)
            sortFrom(run, end, depth + ChunkBytes, keys);
        run = end;
    }
}

} // namespace

std::vector<std::uint32_t> orderOfKeys(const PackedKeys& keys)
{
    std::vector<KeyEntry> entries(keys.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].index = std::uint32_t(i);
    sortFrom(entries.data(), entries.data() + entries.size(), 0, keys);
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    return order;
}

} // namespace torvena
