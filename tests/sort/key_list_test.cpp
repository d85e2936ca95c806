// The key comparison and the owned key lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/errors.h"
#include "sort/key_list.h"
#include "sort/keys.h"

namespace torvena {
namespace {

using namespace std::string_literals;

// Builds an item the list can take over. RecNo works as a name tag: after a sort it tells which
// item stands where, even when keys are equal.
template <class Rec>
std::unique_ptr<Rec> rec(std::string key, std::int32_t recNo)
{
    auto r = std::make_unique<Rec>();
    r->Key = std::move(key);
    r->RecNo = recNo;
    return r;
}

// Independent of RSort_cmp: unsigned byte order, a key before every longer key it begins.
bool keyLess(std::string_view a, std::string_view b)
{
    // Plain char may be signed, and then 0x80 would compare as a negative number, below 0x7F. The
    // casts keep the order that of unsigned bytes.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

TEST(RSortCmp, ComparesKeysAsUnsignedBytesShorterPrefixFirst)
{
    struct Case {
        std::string first;
        std::string second;
        std::int32_t expected;
    };
    // The results are exactly -1, 0 and 1, not just a sign. Lengths count even when the extra byte
    // is zero: "ab" comes before "ab" with a zero byte, so a key does not end at its first zero.
    const Case cases[] = {
        {"", "", 0},
        {"", "\x00"s, -1},
        {"", std::string(28, '\x01'), -1},
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"\x80", "\x7F", 1},
        {"\xFF", "\x01", 1},
        {"a\xFF", "b\x01", -1},
        {"ab\x00"s, "ab", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.first) + " vs " + testing::PrintToString(c.second));
        SortRec a, b;
        a.Key = c.first;
        b.Key = c.second;
        EXPECT_EQ(RSort_cmp(&a, &b), c.expected);
        // Swapping the arguments must flip the sign; a sort relies on that.
        EXPECT_EQ(RSort_cmp(&b, &a), -c.expected);
    }
}

TEST(RSortCmp, ReadsOnlyTheKeyOfEitherRecordType)
{
    SortRec s;
    s.Key = "key";
    // The record numbers differ, 1 against 99, yet the result is 0. Items of the two record types
    // can be compared with each other.
    s.RecNo = 1;
    LTorvenaRec t;
    t.Key = "key";
    t.RecNo = 99;
    EXPECT_EQ(RSort_cmp(&s, &t), 0);
    t.Key = "kez";
    EXPECT_EQ(RSort_cmp(&s, &t), -1);
    EXPECT_EQ(RSort_cmp(&t, &s), 1);
}

TEST(RSortCmp, NullItemReadsAsEmptyKey)
{
    LTorvenaRec empty, filled;
    // A key of one zero byte is not empty, so a null item comes before it, while it equals a
    // record with an empty key.
    filled.Key = "\x00"s;
    EXPECT_EQ(RSort_cmp(nullptr, &empty), 0);
    EXPECT_EQ(RSort_cmp(nullptr, &filled), -1);
    EXPECT_EQ(RSort_cmp(&filled, nullptr), 1);
    EXPECT_EQ(RSort_cmp(nullptr, nullptr), 0);
}

TEST(KeyList, AppendCopiesTheWorkingRecordIntoANewItem)
{
    SortRecList list;
    SortRec working;
    working.Key = "first";
    working.RecNo = 1;
    // append returns the index of the new item.
    EXPECT_EQ(list.append(working), 0u);
    working.Key = "second";
    working.RecNo = 2;
    EXPECT_EQ(list.append(working), 1u);
    // Changed after the append: the list must hold its own copies, or one reused working record
    // would alter the items already in it.
    working.Key = "changed";

    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Key, "first");
    EXPECT_EQ(list[0]->RecNo, 1);
    EXPECT_EQ(list[1]->Key, "second");
    // Each item is a separate object, and none of them is the working record.
    EXPECT_NE(list[0], list[1]);
    EXPECT_NE(list[1], static_cast<SortRec*>(&working));
}

TEST(KeyList, HoldsNullItemsAndHandsOverWhatItTakesOut)
{
    RowRecList list;
    // A null is an item like others: it takes a position and counts in the size.
    list.append(nullptr);
    list.append(rec<LTorvenaRec>("a", 1));
    list.append(rec<LTorvenaRec>("b", 2));
    EXPECT_EQ(list[0], nullptr);

    // take removes the position along with the item and gives ownership to the caller, so the
    // indexes behind it drop by one.
    std::unique_ptr<LTorvenaRec> taken = list.take(1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->RecNo, 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->RecNo, 2); // the later item moved down

    // replace keeps the position and the size and returns the former item. That was null here, so
    // null comes back; the second call returns the record put in by the first.
    EXPECT_EQ(list.replace(0, rec<LTorvenaRec>("", -1)), nullptr);
    EXPECT_EQ(list[0]->RecNo, -1);
    std::unique_ptr<LTorvenaRec> old = list.replace(0, nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->RecNo, -1);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list.size(), 2u);

    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(KeyList, IndexPastTheEndRaisesListIndexError)
{
    RowRecList list;
    list.append(rec<LTorvenaRec>("a", 1));
    list.append(nullptr);
    try {
        (void)list[2];
        // Reached only when no error was raised. The list has two items, so 2 is the first index
        // that is not valid.
        FAIL() << "no error";
    } catch (const ListIndexError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
    EXPECT_THROW(list.take(2), ListIndexError);
    EXPECT_THROW(list.replace(5, rec<LTorvenaRec>("b", 2)), ListIndexError);
    // The refused calls have changed nothing: same size, same items, the null still in place.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->RecNo, 1);
    EXPECT_EQ(list[1], nullptr);
    // In an empty list even index 0 is out of bounds.
    EXPECT_THROW(RowRecList()[0], ListIndexError);
}

TEST(KeyList, EmptyKeyStaysInFrontOfRealKeys)
{
    // The row list's sort puts an empty-key item where the header row's placeholder stands.
    for (std::size_t at : {0u, 2u, 4u}) {
        SCOPED_TRACE(at);
        std::vector<std::unique_ptr<LTorvenaRec>> items;
        for (const char* name : {"Zeman", "abel", "\x9A" "ulc", ""}) // a blank name is still a full-length key
            items.push_back(rec<LTorvenaRec>(gridRowKey(name, "1990"), 1));
        // With four names in the vector, the positions 0, 2 and 4 put the empty key at the front,
        // in the middle and at the end.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), rec<LTorvenaRec>("", -1));
        RowRecList list;
        for (auto& item : items)
            list.append(std::move(item));

        list.sort();
        // Only the empty-key item carries RecNo -1. The blank name must not take its place, since
        // its key has a length and any key with bytes sorts after an empty one.
        EXPECT_EQ(list[0]->RecNo, -1);
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_EQ(list[i]->RecNo, 1);
    }
}

TEST(KeyList, NullItemsSortFirst)
{
    RowRecList list;
    list.append(rec<LTorvenaRec>("b", 1));
    list.append(nullptr);
    list.append(rec<LTorvenaRec>("a", 2));
    list.append(nullptr);
    list.sort();
    // Null items compare as empty keys, so both move to the front, and the records follow in key
    // order: "a" with RecNo 2, then "b" with RecNo 1.
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(list[2]->RecNo, 2);
    EXPECT_EQ(list[3]->RecNo, 1);
}

TEST(KeyList, ItemsWithEqualKeysBothRemain)
{
    SortRecList list;
    list.append(rec<SortRec>("b", 1));
    list.append(rec<SortRec>("a", 2));
    list.append(rec<SortRec>("b", 3));
    list.sort();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->RecNo, 2);
    // The order of items with equal keys is not promised, so their numbers are sorted before the
    // comparison. Code that needs a fixed order among equals cannot get it from this sort.
    std::vector<std::int32_t> tail = {list[1]->RecNo, list[2]->RecNo};
    std::sort(tail.begin(), tail.end());
    EXPECT_EQ(tail, (std::vector<std::int32_t>{1, 3}));
}

TEST(KeyList, SortsALargeListOfNameKeys)
{
    // Short names over a small alphabet, so that many keys are equal; born texts decide between
    // some of them.
    const std::string alphabet = "aAbB\xE1\xC1\xD4\xF4 \xA3" "1.";
    // A fixed seed, so that a failure comes back on the next run of the same build.
    std::mt19937 random(20240601);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    constexpr std::size_t count = 100000;
    std::vector<std::string> keys;
    SortRecList list;
    SortRec working;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        // Names have one to four characters from an alphabet of twelve. A one-character name
        // allows only 12 names × 2 clubs × 3 years = 72 combinations for about 25000 records, so
        // equal keys are certain.
        for (std::size_t n = 1 + pick(4); n > 0; --n)
            name += alphabet[pick(alphabet.size())];
        working.Key = listingKey(pick(2) ? "Klub" : "klub", name, std::to_string(1990 + pick(3)));
        working.RecNo = static_cast<std::int32_t>(i);
        // Kept apart from the list, by record number, to show later that each item still has the
        // key it came with.
        keys.push_back(std::string(working.Key));
        list.append(working);
    }

    list.sort();

    ASSERT_EQ(list.size(), count);
    // With the size unchanged, every number below `count` and none seen twice, the sorted list
    // holds each record exactly once.
    std::vector<bool> seen(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const SortRec* item = list[i];
        ASSERT_NE(item, nullptr);
        const auto recNo = static_cast<std::size_t>(item->RecNo);
        ASSERT_LT(recNo, count);
        ASSERT_FALSE(seen[recNo]) << "record " << recNo << " twice";
        seen[recNo] = true;
        ASSERT_EQ(item->Key, keys[recNo]) << "item " << i << " lost its key";
        if (i > 0) {
            // Comparing neighbours is enough for the whole order. The test uses keyLess, so a
            // mistake in RSort_cmp would not hide itself here.
            ASSERT_FALSE(keyLess(item->Key, list[i - 1]->Key)) << "out of order at " << i;
        }
    }
}

TEST(KeyList, SortsKeysThatAgreeInTheirFirstBytesOrDifferInLength)
{
    // Keys shorter and longer than eight bytes, ones that begin others, zero bytes at the end and
    // inside, bytes above 0x7F: the order is RSort_cmp's wherever two keys part.
    const std::vector<std::string> keys = {
        "\0"s, "\0\0"s, "a", "a\0"s, "a\0\x01"s, "ab", "abcdefg", "abcdefgh", "abcdefgh\0"s, "abcdefghi",
        "abcdefgh\xFF", "abcdefgi", "abcdefg\x80", "\x7F", "\x80", "\xFF", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01",
        "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "zzzzzzzz", "zzzzzzzzz", "zzzzzzzy\xFF",
    };
    // Created once outside the loop, so the rounds go on drawing from it and get different
    // shuffles.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> shuffled = keys;
        shuffled.insert(shuffled.end(), keys.begin(), keys.end()); // each key twice
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        SortRecList list;
        for (std::size_t i = 0; i < shuffled.size(); ++i)
            list.append(rec<SortRec>(shuffled[i], std::int32_t(i)));
        // 21 keys taken twice and one null make 43 items. None of the keys is empty, so the null,
        // appended last, has to end up alone at the front.
        list.append(nullptr);

        list.sort();

        ASSERT_EQ(list.size(), shuffled.size() + 1);
        EXPECT_EQ(list[0], nullptr);
        std::vector<std::string> sorted;
        // Starts behind the null. RecNo is an index into `shuffled`, not into `keys`.
        for (std::size_t i = 1; i < list.size(); ++i) {
            ASSERT_NE(list[i], nullptr);
            ASSERT_EQ(list[i]->Key, shuffled[std::size_t(list[i]->RecNo)]) << "item " << i << " lost its key";
            if (i > 1) {
                // Equal neighbours are allowed because each key is there twice. The first real
                // item is left out, as only the null stands before it.
                EXPECT_LE(RSort_cmp(list[i - 1], list[i]), 0) << "out of order at " << i;
            }
            sorted.push_back(std::string(list[i]->Key));
        }
        std::vector<std::string> expected = shuffled;
        // Only the keys are compared, so it does not matter which of two equal items comes first.
        // For example, "abcdefg" with 0x80 belongs after "abcdefgh": their eighth bytes are 0x80
        // and 0x68.
        std::sort(expected.begin(), expected.end(), keyLess);
        EXPECT_EQ(sorted, expected);
    }
}

TEST(KeyList, SortsRandomKeysInTheOrderOfRSortCmp)
{
    // The list compares the first eight bytes on their own and the rest only when those agree, so
    // the keys come from a few shared beginnings of up to twelve bytes (shorter than eight, exactly
    // eight, longer) with random tails of random length: many keys part inside the first eight
    // bytes, many after them, many begin others or equal them. Bytes are drawn from both ends of
    // the byte range, 0x00 and 0xFF included.
    const std::vector<std::string> beginnings = {
        "", "\0"s, "ab", "abcdefg", "abcdefgh", "abcdefgh\x80", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "\x80\x7F",
        "zzzzzzzzzzzz",
    };
    // The `s` suffix is needed because the text begins with a zero byte; as a plain C string it
    // would be empty.
    const std::string bytes = "\0\x01 aAz\x7F\x80\x81\xC1\xFE\xFF"s;
    std::mt19937 random(19);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> keys;
        // 1 to 60 keys a round, about one in four of them added twice. Small lists, a single item
        // included, are tried as well as longer ones.
        for (std::size_t n = 1 + pick(60); n > 0; --n) {
            std::string key = beginnings[pick(beginnings.size())];
            // The tail has 0 to 9 bytes, so a key may be empty or up to 12 + 9 = 21 bytes long.
            for (std::size_t tail = pick(10); tail > 0; --tail)
                key += bytes[pick(bytes.size())];
            keys.push_back(key);
            if (pick(4) == 0)
                keys.push_back(key);
        }
        SortRecList list;
        for (std::size_t i = 0; i < keys.size(); ++i)
            list.append(rec<SortRec>(keys[i], std::int32_t(i)));

        list.sort();

        std::vector<std::string> expected = keys;
        // RSort_cmp itself sets the expected order here, so the list's shortcut over the first
        // eight bytes has to agree with the full comparison. The records are built only to carry
        // the keys, since it takes items and not strings.
        std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
            SortRec ra, rb;
            ra.Key = a;
            rb.Key = b;
            return RSort_cmp(&ra, &rb) < 0;
        });
        std::vector<std::string> sorted;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Checked before the order, so a key that parted from its record number is reported as
            // such.
            ASSERT_EQ(list[i]->Key, keys[std::size_t(list[i]->RecNo)]) << "item " << i << " lost its key";
            sorted.push_back(std::string(list[i]->Key));
        }
        ASSERT_EQ(sorted, expected) << "round " << round;
    }
}

} // namespace
} // namespace torvena
