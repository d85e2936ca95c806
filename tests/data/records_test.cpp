// Byte images of the records and the short-string and number fields they are made of.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "data/records.h"
#include "data/short_string.h"
#include "support/record_bytes.h"

namespace torvena {
namespace {

using test::bytesOf;
using test::RecordBytes;

// A record object holding exactly `bytes`, as a read from a file would leave it.
template <typename T>
T fromBytes(const std::string& bytes)
{
    // The sizes must agree, because the copy below takes sizeof(T) bytes whatever the string
    // holds.
    EXPECT_EQ(bytes.size(), sizeof(T));
    T rec;
    std::memcpy(&rec, bytes.data(), sizeof(T));
    return rec;
}

// Every byte of a record object set to `c` first, so that untouched bytes are recognisable.
template <typename T>
T filled(char c)
{
    // The fields are left unset here, since the memset below gives each byte of the object its
    // value.
    T rec;
    std::memset(&rec, c, sizeof(T));
    return rec;
}

TEST(RecordLayout, RaceHeaderFieldsSitAtTheirOffsets)
{
    // Zeroing first makes the bytes the test doesn't write predictable, so the whole image can be
    // compared and not just the fields.
    auto r = filled<TRaceHeaderRec>('\0');
    r.RaceName.assign("Ve\xBEk\xE1 cena");  // "Veľká cena" in Windows-1250
    r.RaceExtra.assign("jar");
    r.RaceFrom.assign("12.05.2024");
    r.RaceTo.assign("13.05");
    r.unused1[0] = 0x41;
    // RaceTo takes its length byte at 114 and ten text bytes up to 124, so unused2 starts at 125
    // and its index 166 is byte 291, the last of the 292.
    r.unused2[166] = 0x42;

    const std::string expected = RecordBytes(292)
                                     .text(0, 40, "Ve\xBEk\xE1 cena")
                                     .text(41, 20, "jar")
                                     .u8(62, 0x41)
                                     .text(103, 10, "12.05.2024")
                                     .text(114, 10, "13.05")
                                     .u8(291, 0x42);
    EXPECT_EQ(bytesOf(r), expected);
}

TEST(RecordLayout, DisciplineFieldsSitAtTheirOffsets)
{
    // Each text field takes one length byte plus its width: the code fills bytes 0 to 3, the name
    // 4 to 24 and the category 25 to 55, which leaves 56 to 75 for unused.
    auto r = filled<TDisciplineRec>('\0');
    r.DiscCode.assign(" 12");
    r.DiscName.assign("100 m");
    // The literal is split because "e" is a hex digit and would otherwise be read as part of the
    // \x9E escape.
    r.DiscCategory.assign("\x9E" "eny");  // "ženy"
    r.unused[19] = 0x7F;

    const std::string expected =
        RecordBytes(76).text(0, 3, " 12").text(4, 20, "100 m").text(25, 30, "\x9E" "eny").u8(75, 0x7F);
    EXPECT_EQ(bytesOf(r), expected);
}

TEST(RecordLayout, ClubFieldsSitAtTheirOffsets)
{
    // This record has no filler: 1 + 10 bytes of code and 1 + 40 bytes of name make up the 52. A
    // name of full width therefore shows that the text reaches the very last byte.
    auto r = filled<TClubRec>('\0');
    r.ClubCode.assign("BA01");
    r.ClubName.assign(std::string(40, 'N'));

    EXPECT_EQ(bytesOf(r), RecordBytes(52).text(0, 10, "BA01").text(11, 40, std::string(40, 'N')).str());
}

TEST(RecordLayout, RosterFieldsSitAtTheirOffsetsWithALittleEndianNumber)
{
    // The two bytes of unused2 at 42 and 43 put AthleteNo at offset 44, a multiple of four. Losing
    // either of them would shift the number and change the record size.
    auto r = filled<TRosterRec>('\0');
    r.AthleteName.assign("Kov\xE1\xE8 J\xE1n");
    r.AthleteBorn.assign("1990");
    r.ClubCode.assign("KE-2");
    r.unused1 = 0x5A;
    r.unused2[0] = 0x11;
    r.unused2[1] = 0x22;
    // A negative number shows the byte order and the sign together: -2 is 0xFFFFFFFE, stored as FE
    // FF FF FF.
    r.AthleteNo.set(-2);

    const std::string bytes = bytesOf(r);
    EXPECT_EQ(bytes, RecordBytes(48)
                         .text(0, 20, "Kov\xE1\xE8 J\xE1n")
                         .text(21, 8, "1990")
                         .u8(30, 0x5A)
                         .text(31, 10, "KE-2")
                         .raw(42, "\x11\x22")
                         .raw(44, "\xFE\xFF\xFF\xFF")
                         .str());
}

TEST(RecordLayout, EntryHeaderFormSitsInTheSeventySixBytes)
{
    // The header and entry forms share the same 76 bytes, each with RecKind at byte 0. Only one
    // form is filled in per test, as writing the other would overwrite it.
    auto r = filled<TEntryRec>('\0');
    r.header.RecKind = 0;
    r.header.RaceName.assign("Beh");
    r.header.RaceExtra.assign("open");
    r.header.RaceFrom.assign("2024");

    EXPECT_EQ(bytesOf(r), RecordBytes(76).text(1, 40, "Beh").text(42, 20, "open").text(63, 10, "2024").str());
}

TEST(RecordLayout, EntryFormSitsInTheSeventySixBytes)
{
    // The number sits at 4 to 7, so bytes 1 to 3 before it are filler. After EntryActive at 53,
    // unused2 runs from 54, and its index 21 is the final byte, 75.
    auto r = filled<TEntryRec>('\0');
    r.entry.RecKind = 9;
    r.entry.unused1[0] = 'a';
    r.entry.AthleteNo.set(0x01020304);
    r.entry.AthleteName.assign("Nov\xE1k Peter");
    // Trailing spaces are part of the text, so the length byte here is 8 and not 4.
    r.entry.AthleteBorn.assign("2001    ");
    r.entry.ClubCode.assign("BA01      ");
    r.entry.DiscCode.assign("  7");
    r.entry.EntryActive = 1;
    r.entry.unused2[21] = 'z';

    EXPECT_EQ(bytesOf(r), RecordBytes(76)
                              .u8(0, 9)
                              .u8(1, 'a')
                              .raw(4, "\x04\x03\x02\x01")
                              .text(8, 20, "Nov\xE1k Peter")
                              .text(29, 8, "2001    ")
                              .text(38, 10, "BA01      ")
                              .text(49, 3, "  7")
                              .u8(53, 1)
                              .u8(75, 'z')
                              .str());
}

TEST(RecordLayout, EntryReadFromFileBytesGivesItsFields)
{
    // The image is filled with 'x' so that a field read from a wrong offset would give 'x' bytes
    // instead of a plausible zero. The number is passed with an explicit length because its first
    // byte is zero and would end a C string.
    const auto r = fromBytes<TEntryRec>(RecordBytes(76, 'x')
                                            .raw(4, std::string_view("\x00\x00\x00\x80", 4))
                                            .text(8, 20, "Eva")
                                            .text(38, 10, "ZA")
                                            .text(49, 3, "")
                                            .u8(53, 0));
    EXPECT_EQ(r.entry.AthleteNo.get(), INT32_MIN);
    EXPECT_EQ(r.entry.AthleteName.str(), "Eva");
    EXPECT_EQ(r.entry.ClubCode.str(), "ZA");
    EXPECT_EQ(r.entry.DiscCode.str(), "");
    EXPECT_EQ(r.entry.EntryActive, 0);
}

// The expected bytes may contain zeros, so this pointer has no usable C string length. Readers
// must take exactly four bytes from it.
struct LeCase {
    std::int32_t value;
    const char* bytes;
};

TEST(LeInt32, StoresTheLowByteFirstWhateverTheSign)
{
    // The values cover both ends of the range and low bytes above 127. For 200 the low byte is C8,
    // which must not spread its sign into the other bytes; -300 is 0xFFFFFED4, stored as D4 FE FF
    // FF.
    const LeCase cases[] = {
        {0, "\x00\x00\x00\x00"},          {1, "\x01\x00\x00\x00"},          {0x12345678, "\x78\x56\x34\x12"},
        {-1, "\xFF\xFF\xFF\xFF"},         {-2, "\xFE\xFF\xFF\xFF"},         {-300, "\xD4\xFE\xFF\xFF"},
        {INT32_MIN, "\x00\x00\x00\x80"},  {INT32_MAX, "\xFF\xFF\xFF\x7F"},  {200, "\xC8\x00\x00\x00"},
    };
    for (const LeCase& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string bytes(c.bytes, 4);
        LeInt32 n;
        n.set(c.value);
        // Storing and reading are checked against the same literal bytes, so two errors that
        // cancel each other in a round trip would still show.
        EXPECT_EQ(bytesOf(n), bytes);
        EXPECT_EQ(fromBytes<LeInt32>(bytes).get(), c.value);
    }
}

// ---- ShortString ----

using Str10 = ShortString<10>;

// A field with the length byte `len` and the text bytes `text`.
Str10 str10(std::uint8_t len, const std::string& text)
{
    // The text must be exactly 10 bytes, to make 11 with the length byte. Building from raw bytes
    // allows a length such as 200, which assign would cut to 10.
    return fromBytes<Str10>(std::string(1, char(len)) + text);
}

// Reads all ten bytes whatever the length byte says, so that the tests can see what lies behind
// the text.
std::string textBytes(const Str10& s) { return std::string(s.text, 10); }

struct AssignCase {
    const char* name;
    std::string value;
    std::uint8_t len;
    std::string text;  // all 10 text bytes afterwards
};

// Assigning "ab" over "qrstuvwxyz" writes the length 2 and two characters and leaves "stuvwxyz" as
// it was. Bytes behind the text thus survive in a record that is read, changed and written back.
TEST(ShortString, AssignSetsTheTextCutToTheFieldAndKeepsTheBytesAfterIt)
{
    const AssignCase cases[] = {
        {"empty", "", 0, "qrstuvwxyz"},
        {"shorter", "ab", 2, "abstuvwxyz"},
        {"full width", "0123456789", 10, "0123456789"},
        {"longer is cut", "0123456789AB", 10, "0123456789"},
        {"bytes above 127", "\xC8\xE1\x9E", 3, "\xC8\xE1\x9Etuvwxyz"},
    };
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(c.name);
        Str10 s = str10(7, "qrstuvwxyz");
        s.assign(c.value);
        EXPECT_EQ(s.len, c.len);
        EXPECT_EQ(textBytes(s), c.text);
    }
}

TEST(ShortString, LengthByteLargerThanTheFieldIsClampedWhenRead)
{
    // The field is const, so the length byte stays 200; the clamp to 10 happens in each of the
    // three readers.
    const Str10 s = str10(200, "0123456789");
    EXPECT_EQ(s.length(), 10u);
    EXPECT_EQ(s.str(), "0123456789");
    EXPECT_EQ(s.view(), "0123456789");
}

// Shared by the tests of both padding directions. newText is again all ten bytes, so it also shows
// which bytes behind the text were left alone.
struct PadCase {
    const char* name;
    std::uint8_t len;
    std::string text;  // the 10 stored text bytes
    std::size_t width;
    std::uint8_t newLen;
    std::string newText;
};

// The new length is the larger of the old length and the width, both limited to the field. With
// length 8 and width 99 the result is 10 and two spaces are added; with length 6 and width 4
// nothing changes.
TEST(ShortString, PadRightAppendsSpacesUpToTheWidth)
{
    const PadCase cases[] = {
        {"length 0", 0, "xxxxxxxxxx", 10, 10, "          "},
        {"shorter", 3, "abcxxxxxxx", 10, 10, "abc       "},
        {"stored trailing space stays", 2, "a xxxxxxxx", 10, 10, "a         "},
        {"full length unchanged", 10, "abc       ", 10, 10, "abc       "},
        {"to a smaller width, the rest kept", 2, "abxxxxxxxx", 5, 5, "ab   xxxxx"},
        {"already longer than the width", 6, "abcdefxxxx", 4, 6, "abcdefxxxx"},
        {"length byte too large is clamped", 200, "0123456789", 10, 10, "0123456789"},
        {"width beyond the field stops at it", 8, "01234567xx", 99, 10, "01234567  "},
        {"bytes above 127", 2, "\xBE\xE1xxxxxxxx", 10, 10, "\xBE\xE1        "},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Str10 s = str10(c.len, c.text);
        s.padRight(c.width);
        EXPECT_EQ(s.len, c.newLen);
        EXPECT_EQ(textBytes(s), c.newText);
    }
}

// The text moves right by the missing count and spaces fill the front. For "12" at width 3 the old
// and new places overlap, so copying forward byte by byte would give " 11" instead of " 12".
// Spaces already in the text count as characters, which is why " 1 " stays as it is.
TEST(ShortString, PadLeftRightAlignsTheTextToTheWidth)
{
    const PadCase cases[] = {
        {"length 0", 0, "xxxxxxxxxx", 3, 3, "   xxxxxxx"},
        {"one character", 1, "7xxxxxxxxx", 3, 3, "  7xxxxxxx"},
        {"two characters", 2, "12xxxxxxxx", 3, 3, " 12xxxxxxx"},
        {"full width with spaces unchanged", 3, " 1 xxxxxxx", 3, 3, " 1 xxxxxxx"},
        {"longer than the width unchanged", 5, "abcdexxxxx", 3, 5, "abcdexxxxx"},
        {"whole field", 4, "\xC8\xE1p \x01\x02\x03\x04\x05\x06", 10, 10, "      \xC8\xE1p "},
        {"length byte too large is clamped", 99, "0123456789", 10, 10, "0123456789"},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Str10 s = str10(c.len, c.text);
        s.padLeft(c.width);
        EXPECT_EQ(s.len, c.newLen);
        EXPECT_EQ(textBytes(s), c.newText);
    }
}

// Unlike the field methods, this returns a string and has no field size to stop at, so a text
// longer than the width comes back whole.
TEST(Padded, AppendsSpacesButNeverCuts)
{
    EXPECT_EQ(padded("", 3), "   ");
    EXPECT_EQ(padded("ab", 4), "ab  ");
    EXPECT_EQ(padded("abcdef", 4), "abcdef");
}

} // namespace
} // namespace torvena
