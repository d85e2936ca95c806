// Printing the data files: every kind's columns and record numbers, texts as stored and converted
// to UTF-8, what a damaged file looks like, the CSV form, and that a failed read prints nothing.
#include "data_dump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/errors.h"
#include "data_fixture.h"
#include "listing_dump.h"
#include "read_only_file_api.h"
#include "support/faulty_file_api.h"
#include "support/temp_folder.h"
#include "system_code_page.h"

namespace torvena {
namespace {

using test::FaultyFileApi;
using test::TempFolder;
using test::writeFile;
using tools_test::athleteRec;
using tools_test::clubRec;
using tools_test::disciplineRec;
using tools_test::entriesHeaderRec;
using tools_test::entryRec;
using tools_test::joined;
using tools_test::raceRec;
using tools_test::RecordBytes;

// Writes record bytes to a file, prints it with dumpDataFile into a string and compares the whole
// output, spaces included. Most tests go through dump(), which names the file by its kind and
// leaves the name in `path`; the text form begins with that name, so expected texts are put
// together after the call. Two tests fill `path` and call dumpDataFile themselves, because they
// need a file without write bits or a reader that fails. The last two tests need no file: they
// check how a kind or a listing is told from a name.
class DumpTest : public ::testing::Test {
protected:
    // The dump of a file holding `bytes`, named by its kind.
    std::string dump(DataKind kind, const std::string& bytes, DumpFormat format = DumpFormat::Text)
    {
        // One name per kind, so a second dump of the same kind in a test replaces the first file.
        // The member is set for the caller, who needs it for the title line.
        path = dir.file(fileNameOf(kind));
        writeFile(path, bytes);
        ReadOnlyFileApi api;
        std::ostringstream out;
        dumpDataFile(api, systemCodePage(), path, kind, format, out);
        return out.str();
    }

    // GoogleTest builds a new fixture object for each test, so a test starts with an empty folder.
    TempFolder dir;
    std::string path;
};

// A mistake in a field's offset or width would shift or cut the texts, so one table per kind
// checks the whole record layout.
TEST_F(DumpTest, ShowsEveryOrganiserFileAsATableOfItsRecords)
{
    struct Case {
        DataKind kind;
        std::string bytes;
        // Kept apart from the title, which is put after a path known only once the dump has run.
        std::string table; // after the title line
        const char* title;
    };
    // A column is as wide as its widest cell, quotes included, with two spaces between columns;
    // numbers are set to the right. Width is counted in characters, not UTF-8 bytes: "Kováč Ján"
    // has 9 characters in 12 bytes, 11 characters with its quotes, so "X" with its quotes gets 8
    // spaces of padding. The space at the end of "100 m " stays visible inside the quotes.
    const Case cases[] = {
        {DataKind::RaceHeader, raceRec("Jarn\xE1 cena", "\x8Atadi\xF3n", "12.05.2024", "13.05.2024"),
         "#  name          extra      from          to\n"
         "0  \"Jarná cena\"  \"Štadión\"  \"12.05.2024\"  \"13.05.2024\"\n",
         "race, 1 record of 292 bytes"},
        {DataKind::Disciplines, disciplineRec("7", "60 m", "mlad\x9A\xED \x9Eiaci") + disciplineRec(" 21", "100 m ", ""),
         "#  code   name      category\n"
         "0  \"7\"    \"60 m\"    \"mladší žiaci\"\n"
         "1  \" 21\"  \"100 m \"  \"\"\n",
         "disciplines, 2 records of 76 bytes"},
        {DataKind::Clubs, clubRec("TRNAVA", "AK Sl\xE1via Trnava"),
         "#  code      name\n"
         "0  \"TRNAVA\"  \"AK Slávia Trnava\"\n",
         "clubs, 1 record of 52 bytes"},
        {DataKind::Roster, athleteRec("Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", 101) + athleteRec("X", "", "OCOVA", -7),
         "#  name         born    club      number\n"
         "0  \"Kováč Ján\"  \"2009\"  \"TRNAVA\"     101\n"
         "1  \"X\"          \"\"      \"OCOVA\"       -7\n",
         "athletes, 2 records of 48 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fileNameOf(c.kind));
        // A statement of its own, since it sets the `path` that the comparison then reads.
        const std::string out = dump(c.kind, c.bytes);
        EXPECT_EQ(out, path + ": " + c.title + "\n" + c.table);
    }
}

// The active byte is the last argument of entryRec and is 1 unless given. 0 prints as no, 1 as
// yes, and another value as yes with the number after it, so the odd 7 is not lost.
TEST_F(DumpTest, ShowsTheEntriesFileWithItsHeaderAndEachEntrysActiveFlag)
{
    const std::string out = dump(DataKind::Entries,
                                 joined({entriesHeaderRec("Jarn\xE1 cena", "", "12.05.2024"),
                                         entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", "  7"),
                                         entryRec(102, "Hud\xE1k Peter", "2010", "TRNAVA", "", 0),
                                         entryRec(301, "\x8Eiak Michal", "2009", "OCOVA", " 21", 7)}));
    // The header is record 0 and has its own line above the column names, so entries count from 1.
    // Name, born and club come padded to 20, 8 and 10 characters, as the fixture stores them; the
    // discipline is not padded, and an empty one shows as "".
    EXPECT_EQ(out, path + ": entries, 4 records of 76 bytes (the header and 3 entries)\n"
                          "0  header  race \"Jarná cena\"  extra \"\"  from \"12.05.2024\"\n"
                          "#  active   number  name                    born        club          discipline\n"
                          "1  yes         101  \"Kováč Ján           \"  \"2009    \"  \"TRNAVA    \"  \"  7\"\n"
                          "2  no          102  \"Hudák Peter         \"  \"2010    \"  \"TRNAVA    \"  \"\"\n"
                          "3  yes (7)     301  \"Žiak Michal         \"  \"2009    \"  \"OCOVA     \"  \" 21\"\n");
}

// None of these files makes the dump fail: it prints what can be read and adds a note about the
// rest.
TEST_F(DumpTest, ShowsWhatADamagedFileHolds)
{
    struct Case {
        const char* what;
        DataKind kind;
        std::string bytes;
        std::string expected; // after the path
    };
    // Whole records are counted by division. One club and "xyz" make 55 bytes, which is one record
    // of 52 and 3 bytes over; 10 bytes of an entries file are less than one record of 76, so there
    // is not even a header. A length byte of 200 on a field of 10 shows the ten bytes the field
    // has and names the 200 in the note.
    const Case cases[] = {
        {"a length byte larger than its field: the text cut to the field, and a note",
         DataKind::Clubs, RecordBytes(52).text(0, 10, 200, "ABCDEFGHIJ").text(11, 40, "Klub"),
         ": clubs, 1 record of 52 bytes\n"
         "#  code          name\n"
         "0  \"ABCDEFGHIJ\"  \"Klub\"  ! code: length byte 200, the field holds 10\n"},
        {"bytes after the last whole record", DataKind::Clubs, clubRec("A", "B") + "xyz",
         ": clubs, 1 record of 52 bytes\n"
         "#  code  name\n"
         "0  \"A\"   \"B\"\n"
         "(then 3 bytes after the last whole record, which the program does not read)\n"},
        {"an empty file", DataKind::Roster, "", ": athletes, no records\n"},
        {"an entries file shorter than its header", DataKind::Entries, std::string(10, '\0'),
         ": entries, no records\nno header record\n"
         "(then 10 bytes after the last whole record, which the program does not read)\n"},
        {"a race header of two records", DataKind::RaceHeader, raceRec("A", "", "", "") + raceRec("B", "", "", ""),
         ": race, 2 records of 292 bytes; the program reads record 0 only\n"
         "#  name  extra  from  to\n"
         "0  \"A\"   \"\"     \"\"    \"\"\n"
         "1  \"B\"   \"\"     \"\"    \"\"\n"},
        {"a header whose record kind is not 0", DataKind::Entries, RecordBytes(76).u8(0, 2).text(1, 40, "R"),
         ": entries, 1 record of 76 bytes (the header, no entries)\n"
         "0  header  race \"R\"  extra \"\"  from \"\"  ! record kind 2, a header has 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dump(c.kind, c.bytes);
        EXPECT_EQ(out, path + c.expected);
    }
}

// The text with the NUL in it is built with an explicit length of 5, or it would end at the NUL
// and the z would be lost.
TEST_F(DumpTest, KeepsControlsQuotesAndUndefinedBytesVisibleOnOneLine)
{
    // A tab, a line feed, a NUL, Windows-1250's unassigned 0x81, a quote and a backslash.
    const std::string out = dump(DataKind::Clubs, clubRec("A\tB", std::string("x\ny\0z", 5) + "\x81\"\\"));
    // Control bytes and the unassigned one turn into \x and two hex digits, quotes and backslashes
    // get a backslash before them. Since a real backslash is doubled, it cannot be mistaken for
    // the start of an escape. The padding follows the escaped form: the code is 8 characters wide
    // with its quotes, so `code` is filled up to 8.
    EXPECT_EQ(out, path + ": clubs, 1 record of 52 bytes\n"
                          "#  code      name\n"
                          "0  \"A\\x09B\"  \"x\\x0Ay\\x00z\\x81\\\"\\\\\"\n");
}

// The CSV form has no title line, no column padding and no notes in these cases, so the expected
// text does not depend on `path`.
TEST_F(DumpTest, WritesCsvForASpreadsheet)
{
    struct Case {
        const char* what;
        DataKind kind;
        std::string bytes;
        std::string csv;
    };
    // Quotes appear where a text holds a comma or a quote, or has a space at its edge, and inner
    // quotes are doubled: say "hi" becomes "say ""hi""". An apostrophe goes before a text that
    // starts with =, +, - or @, while a=b and the number -2 stay as they are. A line feed is
    // written as \x0A, so a record stays on one line. Entries have 11 columns: the header leaves
    // the six from active to discipline empty, an entry leaves the last three.
    const Case cases[] = {
        {"texts without quotes, numbers plain", DataKind::Roster,
         athleteRec("Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", 101) + athleteRec("B", "x", "C", -2),
         "record,name,born,club,number\n0,Kováč Ján,2009,TRNAVA,101\n1,B,x,C,-2\n"},
        {"commas, quotes and edge spaces quoted", DataKind::Clubs,
         clubRec("A,B", "say \"hi\"") + clubRec(" X", "Y "),
         "record,code,name\n0,\"A,B\",\"say \"\"hi\"\"\"\n1,\" X\",\"Y \"\n"},
        {"a text a spreadsheet would take for a formula stays a text", DataKind::Disciplines,
         disciplineRec("=1", "+SUM(A1)", "-x") + disciplineRec("@a", "a=b", ""),
         "record,code,name,category\n0,'=1,'+SUM(A1),'-x\n1,'@a,a=b,\n"},
        {"controls as in the text form", DataKind::Clubs, clubRec("A\tB", "x\ny"), "record,code,name\n0,A\\x09B,x\\x0Ay\n"},
        {"the entries file: the header's texts in columns of their own", DataKind::Entries,
         joined({entriesHeaderRec("Jarn\xE1 cena", "E", "12.05.2024"), entryRec(101, "K", "2009", "TRNAVA", "  7"),
                 entryRec(102, "H", "2010", "TRNAVA", "", 0)}),
         "record,form,active,number,name,born,club,discipline,race,extra,from\n"
         "0,header,,,,,,,Jarná cena,E,12.05.2024\n"
         "1,entry,1,101,\"K                   \",\"2009    \",\"TRNAVA    \",\"  7\",,,\n"
         "2,entry,0,102,\"H                   \",\"2010    \",\"TRNAVA    \",,,,\n"},
        {"an empty entries file: the column names only", DataKind::Entries, "",
         "record,form,active,number,name,born,club,discipline,race,extra,from\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dump(c.kind, c.bytes, DumpFormat::Csv), c.csv);
    }
}

TEST_F(DumpTest, ReadsAFileThatTheProgramCouldNotOpen)
{
    // The program opens its files for writing too and fails on a read-only one; the dump does not.
    path = dir.file("vd04.dat");
    // Done by hand and not through dump(), because the write bits must go between the writing and
    // the reading.
    writeFile(path, clubRec("TRNAVA", "AK"));
    test::removeWriteBits(path);
    ReadOnlyFileApi api;
    std::ostringstream out;
    dumpDataFile(api, systemCodePage(), path, DataKind::Clubs, DumpFormat::Csv, out);
    EXPECT_EQ(out.str(), "record,code,name\n0,TRNAVA,AK\n");
}

// Output that stops half way could pass for a complete table, so the stream must stay empty when
// reading fails.
TEST_F(DumpTest, AFailedReadPrintsNothingAndReportsTheFileLayersError)
{
    path = dir.file("vd06.dat");
    std::string roster;
    // 3000 records of 48 bytes are 144000 bytes, large enough that one read does not take in the
    // file and a second one follows.
    for (int i = 0; i < 3000; ++i)
        roster += athleteRec("A", "2009", "C", i);
    writeFile(path, roster);

    ReadOnlyFileApi real;
    FaultyFileApi api(real);
    api.failCall(FaultyFileApi::Op::Read, 2, 1117); // the first read fills a block; the second fails
    std::ostringstream out;
    try {
        dumpDataFile(api, systemCodePage(), path, DataKind::Roster, DumpFormat::Text, out);
        // Reached only when no exception came. An exception of another type is not caught here and
        // fails the test by itself.
        ADD_FAILURE() << "the read error was not reported";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), 1117);
    }
    EXPECT_EQ(out.str(), "");
    // The failed call is counted too. Fewer than two calls would mean that the file fitted in one
    // read and this test proved nothing.
    EXPECT_GE(api.calls(FaultyFileApi::Op::Read), 2) << "the fault never fired";
}

// Two look-ups with different rules: one takes a file name with or without a folder, the other a
// word as given to an option. An empty optional means that the text names no kind.
TEST(DataKinds, FollowFromTheFileNameOrTheWordGiven)
{
    struct Case {
        const char* text;
        std::optional<DataKind> byName, byWord;
    };
    // By name, the part after the last slash or backslash must match as a whole with letter case
    // ignored: /race/VD01.DAT is found, myvd04.dat and odd_torvena.dat.bak are not. By word, the
    // bare file name, its stem vd01 and the kind's own word do, but a path does not. vd02.dat
    // looks alike and belongs to no kind.
    const Case cases[] = {
        {"vd00.dat", DataKind::RaceHeader, DataKind::RaceHeader},
        {"/race/VD01.DAT", DataKind::Disciplines, std::nullopt},
        {"C:\\race\\vd04.dat", DataKind::Clubs, std::nullopt},
        {"x/Vd06.Dat", DataKind::Roster, std::nullopt},
        {"odd_torvena.dat", DataKind::Entries, DataKind::Entries},
        {"vd01", std::nullopt, DataKind::Disciplines},
        {"odd_torvena.dat.bak", std::nullopt, std::nullopt},
        {"myvd04.dat", std::nullopt, std::nullopt},
        {"race", std::nullopt, DataKind::RaceHeader},
        {"Disciplines", std::nullopt, DataKind::Disciplines},
        {"clubs", std::nullopt, DataKind::Clubs},
        {"athletes", std::nullopt, DataKind::Roster},
        {"entries", std::nullopt, DataKind::Entries},
        {"vd02.dat", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kindFromFileName(c.text), c.byName);
        EXPECT_EQ(kindFromWord(c.text), c.byWord);
    }
}

TEST(ListingName, IsTheListingsInAnyFolderLetterCaseAside)
{
    // The last part of the path is compared whole, so a prefix or a further extension rules it
    // out. "torvena.rtf/" ends in a separator, which leaves no file name after it.
    const struct {
        const char* path;
        bool listing;
    } cases[] = {
        {"torvena.rtf", true},           {"/race/TORVENA.RTF", true}, {"C:\\race\\Torvena.rtf", true},
        {"race/mytorvena.rtf", false},   {"torvena.rtf.bak", false},  {"torvena.rtf/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isListingFileName(c.path), c.listing) << c.path;
}

} // namespace
} // namespace torvena
