// The layouts of the three kinds of sort key and what their uncoded parts decide.
#include <gtest/gtest.h>

#include <string>

#include "data/text_fields.h"
#include "sort/collation.h"
#include "sort/key_records.h"
#include "sort/keys.h"

namespace torvena {
namespace {

std::string coded(std::string s)
{
    RSort_bef(s);
    return s;
}

bool keyBefore(const std::string& a, const std::string& b)
{
    SortRec ra, rb;
    ra.Key = a;
    rb.Key = b;
    return RSort_cmp(&ra, &rb) < 0;
}

TEST(SortKeys, HaveFixedLengthsWhateverTheFieldLengths)
{
    const std::string longText(70, 'x');
    for (const std::string& text : {std::string(), std::string("Ab"), std::string(40, 'y'), longText}) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(clubListKey(text, text).size(), ClubListKeyLength);
        EXPECT_EQ(gridRowKey(text, text).size(), GridRowKeyLength);
        EXPECT_EQ(listingKey(text, text, text).size(), ListingKeyLength);
    }
    EXPECT_EQ(ClubListKeyLength, 50u);
    EXPECT_EQ(GridRowKeyLength, 28u);
    EXPECT_EQ(ListingKeyLength, 68u);
}

TEST(SortKeys, ClubListKeyIsCodedPaddedNameThenRawPaddedCode)
{
    const std::string name = "TJ Sl\xE1" "via \xA3" "od\xBE";
    const std::string key = clubListKey(name, "SLA");
    EXPECT_EQ(key.substr(0, 40), coded(name + std::string(40 - name.size(), ' ')));
    EXPECT_EQ(key.substr(40), "SLA       ");
    EXPECT_EQ(clubListKeyCode(key), "SLA       ");
    // Read back, the name has a space where Ł stood.
    EXPECT_EQ(clubListKeyName(key), padded("TJ Sl\xE1" "via  od\xBE", ClubNameWidth));
}

TEST(SortKeys, GridRowKeyIsCodedPaddedNameThenRawPaddedBorn)
{
    const std::string key = gridRowKey("\xD4" "ndra", "1999");
    EXPECT_EQ(key.substr(0, 20), coded(padded("\xD4" "ndra", AthleteNameWidth)));
    EXPECT_EQ(key.substr(0, 5), std::string("\x39\x2E\x0E\x3E\x02"));
    EXPECT_EQ(key.substr(20), "1999    ");
}

TEST(SortKeys, ListingKeyPartsReadBack)
{
    const std::string longClub = std::string(38, 'K') + "\xC8" "SZ"; // 41 characters: cut to 40
    const std::string key = listingKey(longClub, "Mal\xFD", "85");
    EXPECT_EQ(key.substr(0, 40), coded(longClub.substr(0, 40)));
    EXPECT_EQ(listingKeyClubName(key), longClub.substr(0, 40));
    EXPECT_EQ(key.substr(40, 20), coded(padded("Mal\xFD", 20)));
    EXPECT_EQ(listingKeyAthleteName(key), padded("Mal\xFD", 20));
    EXPECT_EQ(key.substr(60), "85      ");
    EXPECT_EQ(listingKeyBorn(key), "85      ");
}

TEST(SortKeys, UncodedPartsCompareByRawBytes)
{
    // In the coded name lower case comes first; in the raw club code ASCII upper case does.
    EXPECT_TRUE(keyBefore(clubListKey("a", "B"), clubListKey("B", "a")));
    EXPECT_TRUE(keyBefore(clubListKey("Klub", "B"), clubListKey("Klub", "a")));
    EXPECT_TRUE(keyBefore(clubListKey("Klub", "Z"), clubListKey("Klub", "\xC1")));
    // A code that is the beginning of another is padded with spaces and sorts first.
    EXPECT_TRUE(keyBefore(clubListKey("Klub", "AB"), clubListKey("Klub", "AB0")));

    EXPECT_TRUE(keyBefore(gridRowKey("Nov\xE1" "k", "1990"), gridRowKey("Nov\xE1" "k", "2001")));
    // The name outweighs the born text.
    EXPECT_TRUE(keyBefore(gridRowKey("Adam", "2001"), gridRowKey("Bela", "1990")));
    EXPECT_TRUE(keyBefore(gridRowKey("z", "2001"), gridRowKey("Z", "1990")));
}

TEST(SortKeys, ListingKeyOrdersByClubThenAthleteThenBorn)
{
    EXPECT_TRUE(keyBefore(listingKey("Alfa", "Zeman", "2000"), listingKey("Beta", "Adam", "1990")));
    EXPECT_TRUE(keyBefore(listingKey("Alfa", "Adam", "2000"), listingKey("Alfa", "Zeman", "1990")));
    EXPECT_TRUE(keyBefore(listingKey("Alfa", "Adam", "1990"), listingKey("Alfa", "Adam", "2000")));
    // A short club name sorts before a longer one that begins with it, whatever the athletes.
    EXPECT_TRUE(keyBefore(listingKey("AK", "Zeman", ""), listingKey("AK Nitra", "Adam", "")));
    EXPECT_FALSE(keyBefore(listingKey("Alfa", "Adam", "1990"), listingKey("Alfa", "Adam", "1990")));
}

} // namespace
} // namespace torvena
