// How the listing holds what it gathers: a few large blocks per listing, whatever the number of
// entries, so that it frees them in one step and leaves no heap of small freed pieces behind.
// Every allocation through operator new in this test program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "data/entries_file.h"
#include "output/listing.h"
#include "output_fixtures.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<long> allocatedBytes{0};
}

// The replacements below pair malloc with free themselves; the compiler, seeing free called on
// what "operator new" returned once they are inlined, would take them for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(long(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace torvena::output_test {
namespace {

struct Allocated {
    long count; // allocations
    long bytes; // asked for in all
};

// The allocations of one listing of `entryCount` entries of `clubCount` clubs, each club's
// entries one after the other in the file, as clubs enter them.
Allocated allocatedByListing(int clubCount, int entryCount)
{
    TempFolder folder;
    FakeValueList clubs;
    for (int c = 0; c < clubCount; ++c)
        clubs.appendLine(clubLine("C" + std::to_string(c), "Klub " + std::to_string(c)));
    const FakeValueList disciplines{disciplineLine("1", "60 m", "dorastenci")};
    std::vector<EntryImage> entries;
    for (int i = 0; i < entryCount; ++i)
        entries.push_back({"C" + std::to_string(i * clubCount / entryCount), "Pretek\xE1r " + std::to_string(entryCount - i),
                           "2000", i % 2 ? "  1" : ""});
    writeFile(folder.file("odd_torvena.dat"), entriesFileImage(headerRecord("Beh", "Trnava", "2027"), entries));
    entries.clear();
    TRaceHeaderRec race{};
    EntriesFile file(systemFileApi(), folder.file("odd_torvena.dat"), race);
    file.open();
    const long before = allocations.load(), bytesBefore = allocatedBytes.load();
    EXPECT_TRUE(writeEntriesListing(systemFileApi(), folder.path(), file, clubs, disciplines));
    return {allocations.load() - before, allocatedBytes.load() - bytesBefore};
}

long allocationsOfListing(int clubCount, int entryCount) { return allocatedByListing(clubCount, entryCount).count; }

TEST(ListingAllocations, TenTimesTheEntriesTakeHardlyMoreAllocations)
{
    const long few = allocationsOfListing(20, 2'000);
    const long many = allocationsOfListing(20, 20'000);
    // Growing the few blocks takes a few more steps for the larger file; one allocation an entry
    // would take 18,000 more.
    EXPECT_LT(many - few, 100) << few << " allocations for 2,000 entries, " << many << " for 20,000";
}

// Every byte the listing asks for is memory the system has to hand over anew, page by page, and
// takes back after it: the listing's time at a hundred thousand entries goes largely there. What
// it needs per entry is its key (68 bytes), where the key starts, its record number, its place in
// the sorting and its discipline code; a copy of the entry's record, or keys copied to grow their
// buffer, would show in what each further entry costs.
TEST(ListingAllocations, EachEntryCostsLittleMoreThanItsKey)
{
    const Allocated few = allocatedByListing(20, 20'000), many = allocatedByListing(20, 40'000);
    const double perEntry = double(many.bytes - few.bytes) / 20'000;
    EXPECT_LE(perEntry, 68 + 8 + 4 + 16 + 4 + 4 + 8) << "bytes an entry"; // a few to spare
}

} // namespace
} // namespace torvena::output_test
