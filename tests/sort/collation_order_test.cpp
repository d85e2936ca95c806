// The order that keys built from names take in a sorted list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "data/text_fields.h"
#include "sort/collation.h"
#include "sort/key_list.h"
#include "sort/keys.h"

namespace torvena {
namespace {

// Sorts grid row keys of `names` (handed in shuffled) and returns the names in sorted order.
std::vector<std::string> sortedNames(std::vector<std::string> names)
{
    // The fixed seed gives the same shuffle on each run of a build. `names` is the function's own
    // copy, and from here on a RecNo is a position in the shuffled copy, not in the caller's
    // order.
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    RowRecList list;
    LTorvenaRec rec;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The empty second text leaves the name alone to decide the order. One working record
        // serves all rows because append copies it.
        rec.Key = gridRowKey(names[i], "");
        rec.RecNo = static_cast<std::int32_t>(i);
        list.append(rec);
    }
    list.sort();
    std::vector<std::string> out;
    // RecNo travels with its key through the sort, so it leads back to the name without decoding
    // the key.
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(names[static_cast<std::size_t>(list[i]->RecNo)]);
    return out;
}

bool sortsBefore(const std::string& a, const std::string& b)
{
    // Both directions are checked, so equal keys give false and a comparison that contradicts
    // itself when swapped fails too.
    LTorvenaRec ra, rb;
    ra.Key = gridRowKey(a, "");
    rb.Key = gridRowKey(b, "");
    return RSort_cmp(&ra, &rb) < 0 && RSort_cmp(&rb, &ra) > 0;
}

TEST(CollationOrder, LowerCaseThenUpperCaseThenAccentedForms)
{
    // The literals are split because `b` and `e` are hex digits: written in one piece, "\xC1bel"
    // would take them into the escape.
    const std::vector<std::string> expected = {"abel", "Abel", "\xC1" "bel", "\xC4" "bel"};
    EXPECT_EQ(sortedNames({"\xC4" "bel", "\xC1" "bel", "Abel", "abel"}), expected);
}

TEST(CollationOrder, EarlierCaseDifferenceOutweighsLaterOnes)
{
    const std::vector<std::string> expected = {"ab", "aB", "Ab", "AB"};
    EXPECT_EQ(sortedNames({"AB", "Ab", "aB", "ab"}), expected);
    // The first position decides: `a` has code 2 and `A` code 3, so the `b` against `a` that
    // follows is not reached.
    EXPECT_TRUE(sortsBefore("ab", "Aa"));
}

TEST(CollationOrder, UpperCaseORoofSitsBetweenItsLowerCaseAndP)
{
    // The codes are neighbours: 56 for 0xF4, 57 for 0xD4 and 58 for `p`.
    EXPECT_TRUE(sortsBefore("\xF4", "\xD4"));
    EXPECT_TRUE(sortsBefore("\xD4", "p"));
    // The first letter decides, whatever follows.
    EXPECT_TRUE(sortsBefore("\xF4" "zz", "\xD4" "a"));
    EXPECT_TRUE(sortsBefore("\xD4" "zz", "pa"));
}

TEST(CollationOrder, CharacterWithoutCodeSortsBeforeSpaceAndReadsBackAsSpace)
{
    for (const char* outside : {"\xA3", "_"}) {
        SCOPED_TRACE(outside);
        const std::string withIt = std::string("Ab") + outside + "c";
        // At the third position the character without a code counts as 0 and the space as 1, so
        // the name with the space comes later.
        EXPECT_TRUE(sortsBefore(withIt, "Ab c"));
        EXPECT_TRUE(sortsBefore(withIt, "Ab")); // padded with spaces
        std::string text = withIt;
        // Coding loses the character: it becomes 0, and 0 decodes to a space. Text read back from
        // a key can therefore differ from the name it was built from.
        RSort_bef(text);
        RSort_aft(text);
        EXPECT_EQ(text, "Ab c");
    }
}

TEST(CollationOrder, NameSortsBeforeLongerNameThatGoesOnWithACodedCharacter)
{
    // Each longer name goes on at the sixth position, where the short one has padding of code 1.
    // Letters, digits and punctuation have codes from 2 up, so the short name wins.
    for (const char* longer : {"Nov\xE1" "kov\xE1", "Nov\xE1" "k2", "Nov\xE1" "k.", "Nov\xE1" "k-Ml"}) {
        SCOPED_TRACE(longer);
        EXPECT_TRUE(sortsBefore("Nov\xE1" "k", longer));
    }
}

TEST(CollationOrder, ClubNameStartingWithADigitComesAfterEveryLetter)
{
    // The highest letter code is 97, for 0x8E, and digits start at 98. The names are listed out of
    // order so that the sort has to move them.
    const std::vector<std::string> names = {"1. AK Nitra", "\x8E" "ilina", "zz Klub", "Atl\xE9" "tika", "9 Mile"};
    SortRecList list;
    SortRec rec;
    for (std::size_t i = 0; i < names.size(); ++i) {
        rec.Key = clubListKey(names[i], "K" + std::to_string(i));
        rec.RecNo = static_cast<std::int32_t>(i);
        list.append(rec);
    }
    list.sort();
    ASSERT_EQ(list.size(), names.size());
    bool digitSeen = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(names[static_cast<std::size_t>(list[i]->RecNo)][0]));
        // Once a digit name has been seen, no letter name may follow; the order among the letter
        // names is left open here.
        EXPECT_FALSE(digitSeen && !digit) << "a letter name after a digit name at " << i;
        digitSeen = digitSeen || digit;
    }
    // `9` has code 107 and `1` has 99, so "9 Mile" is last. The name comes back out of the key
    // readable and still padded to its full width.
    EXPECT_EQ(clubListKeyName(list[list.size() - 1]->Key), padded("9 Mile", ClubNameWidth));
}

} // namespace
} // namespace torvena
