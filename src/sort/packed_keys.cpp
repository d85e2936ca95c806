#include "sort/packed_keys.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace torvena {

namespace {

// A key in the sorting: the eight bytes of the round at hand, and which key it is.
struct Entry {
    std::uint64_t word;
    std::uint32_t index;
};

// Bytes [at, at + 8) of the key as a number, the first byte highest; zeros past the key's end.
std::uint64_t wordOf(std::string_view key, std::size_t at)
{
    if (at + 8 <= key.size()) {
        // Eight whole bytes: one load, turned so that the first byte is the highest.
        std::uint64_t w;
        std::memcpy(&w, key.data() + at, 8);
        if constexpr (std::endian::native == std::endian::little)
            w = __builtin_bswap64(w);
        return w;
    }
    if (at >= key.size())
        return 0;
    unsigned char bytes[8] = {};
    std::memcpy(bytes, key.data() + at, std::min<std::size_t>(8, key.size() - at));
    std::uint64_t w = 0;
    for (const unsigned char b : bytes)
        w = w << 8 | b;
    return w;
}

// Orders entries [first, last), whose keys agree in their first `at` bytes, by the bytes from `at`
// on; each entry's word holds its key's bytes [at, at + 8). Each round compares numbers in one
// small array, and no comparison goes back to the keys, nor to bytes that an earlier round found
// equal. Keys that agree in every byte, the zeros after their ends too, are ordered by length (a
// key that ends first, which begins the other, comes first), then by number.
void sortRun(const PackedKeys& keys, Entry* first, Entry* last, std::size_t at)
{
    const auto byWord = [](const Entry& a, const Entry& b) { return a.word < b.word; };
    if (!std::is_sorted(first, last, byWord))
        std::sort(first, last, byWord);
    for (Entry* run = first; run != last;) {
        Entry* end = run + 1;
        while (end != last && end->word == run->word)
            ++end;
        if (end - run > 1) {
            bool longer = false;
            for (Entry* e = run; e != end && !longer; ++e)
                longer = keys[e->index].size() > at + 8;
            if (longer) {
                for (Entry* e = run; e != end; ++e)
                    e->word = wordOf(keys[e->index], at + 8);
                sortRun(keys, run, end, at + 8);
            } else {
                std::sort(run, end, [&keys](const Entry& a, const Entry& b) {
                    const std::size_t la = keys[a.index].size(), lb = keys[b.index].size();
                    return la != lb ? la < lb : a.index < b.index;
                });
            }
        }
        run = end;
    }
}

} // namespace

std::vector<std::uint32_t> orderOfKeys(const PackedKeys& keys)
{
    const std::size_t n = keys.size();
    std::vector<Entry> entries(n);
    for (std::size_t i = 0; i < n; ++i)
        entries[i] = {wordOf(keys[i], 0), std::uint32_t(i)};
    sortRun(keys, entries.data(), entries.data() + n, 0);
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = entries[i].index;
    return order;
}

} // namespace torvena
