// Reading the organiser's four files: which records are read, how their fields are brought to full
// width, how the readers fail, and which of the folder's names they open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/errors.h"
#include "data/organiser_files.h"
#include "support/faulty_file_api.h"
#include "support/file_bytes.h"
#include "support/record_bytes.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using test::bytesOf;
using test::FaultyFileApi;
using test::RecordBytes;
using test::removeWriteBits;
using test::TempFolder;
using test::writeFile;
using Op = FaultyFileApi::Op;

// The bytes after each text's length hold '#', which no padding rule may leave behind.
std::string disciplineRec(std::uint8_t codeLen, std::string_view code, std::string_view name, std::string_view cat)
{
    // Each text takes one length byte and then its full width, so the offsets follow from each
    // other: 0 + 1 + 3 = 4, 4 + 1 + 20 = 25, and the category ends at 26 + 30 = 56. Bytes 56 to 75
    // belong to no text and stay '#'.
    return RecordBytes(76, '#').text(0, 3, codeLen, code).text(4, 20, name).text(25, 30, cat);
}
// Takes the length byte from the code itself. The four-argument form lets the two disagree, as in
// the record that has "XYZ" with a length byte of 7.
std::string disciplineRec(std::string_view code, std::string_view name, std::string_view cat)
{
    return disciplineRec(std::uint8_t(code.size()), code, name, cat);
}
// The two texts fill the record without a gap: 0 + 1 + 10 = 11 and 11 + 1 + 40 = 52.
std::string clubRec(std::string_view code, std::string_view name)
{
    return RecordBytes(52, '#').text(0, 10, code).text(11, 40, name);
}
// The texts end at 21, 30 and 42, while the fields after them start at 21, 31 and 44. Bytes 30, 42
// and 43 therefore keep their '#', which a comparison of whole records sees.
std::string rosterRec(std::string_view name, std::string_view born, std::string_view club, std::int32_t no)
{
    return RecordBytes(48, '#').text(0, 20, name).text(21, 8, born).text(31, 10, club).i32(44, no);
}

// Holds the texts at the width the reader gave them, so a missing or surplus trailing space makes
// two values unequal.
struct Discipline {
    std::string code, name, category;
    bool operator==(const Discipline&) const = default;
};
// GoogleTest prints mismatches with this; the bars and brackets show where trailing spaces end.
std::ostream& operator<<(std::ostream& os, const Discipline& d)
{
    return os << '[' << d.code << '|' << d.name << '|' << d.category << ']';
}

struct Athlete {
    std::string name, born, club;
    std::int32_t no;
    bool operator==(const Athlete&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Athlete& a)
{
    return os << '[' << a.name << '|' << a.born << '|' << a.club << '|' << a.no << ']';
}

// Turns the outcome of a step into a number to compare: the code of the IoError, or 0 when nothing
// was thrown. An exception of another type passes through and fails the test.
int codeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

// GoogleTest builds a new fixture for each test, so neither an armed failure nor a file left open
// by one test reaches the next.
class OrganiserFilesTest : public ::testing::Test {
protected:
    void put(const char* name, const std::string& bytes) { writeFile(dir.file(name), bytes); }

    std::vector<Discipline> disciplines()
    {
        std::vector<Discipline> out;
        // The texts are copied out during the callback, so the result does not depend on what the
        // record holds once the reader moves on.
        readDisciplines(files, dir.path(), [&](const TDisciplineRec& r) {
            out.push_back({r.DiscCode.str(), r.DiscName.str(), r.DiscCategory.str()});
        });
        return out;
    }
    // The tests pass the club at its full ten characters, the form a record's own code has after
    // padding.
    std::vector<Athlete> roster(std::string_view club)
    {
        std::vector<Athlete> out;
        readRoster(files, dir.path(), club, [&](const TRosterRec& r) {
            out.push_back({r.AthleteName.str(), r.AthleteBorn.str(), r.ClubCode.str(), r.AthleteNo.get()});
        });
        return out;
    }

    TempFolder dir;
    // Members are built in the order of their declaration, so this has to stand before files,
    // whose initialiser uses it.
    FaultyFileApi api;
    OrganiserFiles files{api};
};

// The code is padded on the left and the other two texts on the right. A code that already has
// three characters is kept even when some are spaces, so " 1 " is not pushed to the right edge.
TEST_F(OrganiserFilesTest, DisciplineCodeIsRightAlignedToThreeNameAndCategoryFilledWithSpaces)
{
    const std::string name20 = "Skok do dia\xBEky   xyz";  // full width, inner spaces kept
    const std::string cat30(30, '\xC8');
    // "\x9E" "eny" is split because a hex escape takes in every hex digit that follows, and 'e' is
    // one. In "mu\x9Ei" the 'i' ends the escape by itself.
    put(DisciplineFileName, disciplineRec("", "100 m", "mu\x9Ei") + disciplineRec("5", "Beh ", "") +
                                disciplineRec("12", name20, cat30) + disciplineRec(" 1 ", "", "\x9E" "eny") +
                                disciplineRec("AB ", "x", "y") +
                                disciplineRec(7, "XYZ", "clamped", "code length byte 7"));

    // The length byte 7 in the last record exceeds the three characters of the field, so the code
    // counts as three long and needs no padding.
    const std::vector<Discipline> expected = {
        {"   ", "100 m               ", "mu\x9Ei" + std::string(26, ' ')},
        {"  5", "Beh                 ", std::string(30, ' ')},
        {" 12", name20, cat30},
        {" 1 ", std::string(20, ' '), "\x9E" "eny" + std::string(26, ' ')},
        {"AB ", "x" + std::string(19, ' '), "y" + std::string(29, ' ')},
        {"XYZ", "clamped             ", "code length byte 7" + std::string(12, ' ')},
    };
    EXPECT_EQ(disciplines(), expected);
}

TEST_F(OrganiserFilesTest, ClubNameAndCodeAreFilledWithSpaces)
{
    // The middle record is empty in both texts; it is still handed on, as spaces only. The last
    // one fills both fields, so nothing may be added or cut.
    put(ClubFileName, clubRec("BA01", "AK Sl\xE1via") + clubRec("", "") +
                          clubRec("KE 2      ", std::string(40, '\xBE')));
    std::vector<std::pair<std::string, std::string>> clubs;
    readClubs(files, dir.path(), [&](const TClubRec& r) { clubs.emplace_back(r.ClubCode.str(), r.ClubName.str()); });

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"BA01      ", "AK Sl\xE1via" + std::string(31, ' ')},
        {std::string(10, ' '), std::string(40, ' ')},
        {"KE 2      ", std::string(40, '\xBE')},
    };
    EXPECT_EQ(clubs, expected);
}

TEST_F(OrganiserFilesTest, RosterHandsOnOnlyTheChosenClubsAthletesFilledToFullWidth)
{
    // Padding makes "BA01" and "BA01      " the same code, so both records match. "ba01" differs
    // in case, and " BA01" becomes " BA01     " with its leading space kept, so neither does.
    put(RosterFileName, rosterRec("Nov\xE1k", "1990", "BA01", 17) + rosterRec("Other", "1980", "KE02", 18) +
                            rosterRec("\x8Atef\xE1nik Mat\xFA\x9A", "01.02.03", "BA01      ", -5) +
                            rosterRec("Lower", "1", "ba01", 19) + rosterRec("Leading", "1", " BA01", 20));

    const std::vector<Athlete> expected = {
        {"Nov\xE1k               ", "1990    ", "BA01      ", 17},
        {"\x8Atef\xE1nik Mat\xFA\x9A" + std::string(6, ' '), "01.02.03", "BA01      ", -5},
    };
    EXPECT_EQ(roster("BA01      "), expected);
}

TEST_F(OrganiserFilesTest, RosterRecordOfAnotherClubGetsOnlyItsClubCodePadded)
{
    // The other club's record comes last, so it is the one still in the buffer when the reader has
    // finished.
    put(RosterFileName, rosterRec("Mine", "1990", "BA01", 1) + rosterRec("Theirs", "1980", "KE02", 2));
    EXPECT_EQ(roster("BA01      ").size(), 1u);

    // The buffer holds the last record read: the other club's, with only its code filled.
    const std::string expected = RecordBytes(48, '#')
                                     .text(0, 20, "Theirs")
                                     .text(21, 8, "1980")
                                     .text(31, 10, "KE02      ")
                                     .i32(44, 2);
    // Whole bytes are compared, not texts: the '#' after "Theirs" and "1980" shows that those
    // fields were left unpadded, which str() would not reveal.
    EXPECT_EQ(bytesOf(files.athlete), expected);
}

TEST_F(OrganiserFilesTest, RaceHeaderIsTheFirstRecordOnlyWithNothingPadded)
{
    const std::string first = RecordBytes(292, '#')
                                  .text(0, 40, "Ve\xBEk\xE1 cena")
                                  .text(41, 20, "")
                                  .text(103, 10, "1.5.")
                                  .text(114, 10, "2.5.2024");
    // A second record and a partial third follow, so a reader that went on past the first would
    // change the buffer or the number of reads.
    put(RaceHeaderFileName, first + RecordBytes(292, 'S').text(0, 40, "second").str() + "tail");

    readRaceHeader(files, dir.path());
    // The '#' bytes behind the short texts must survive, unlike in the list readers, which fill
    // their fields with spaces.
    EXPECT_EQ(bytesOf(files.raceHeader), first);
    EXPECT_EQ(files.raceHeader.RaceName.str(), "Ve\xBEk\xE1 cena");
    EXPECT_EQ(api.calls(Op::Read), 1);
    EXPECT_FALSE(files.raceFile.isOpen());
}

TEST_F(OrganiserFilesTest, RaceHeaderShorterThanOneRecordFailsHoldingTheBytesThatWereThere)
{
    // Nothing at all, a cut inside the text field that starts at 103, and one byte less than a
    // record. From the second size on, the reader starts with raceFile still open from the failure
    // before and has to cope with that.
    for (std::size_t size : {std::size_t(0), std::size_t(110), std::size_t(291)}) {
        SCOPED_TRACE(size);
        const std::string whole = RecordBytes(292, '#').text(0, 40, "Kr\xE1tky").text(103, 10, "2024");
        put(RaceHeaderFileName, whole.substr(0, size));

        EXPECT_EQ(codeOf([&] { readRaceHeader(files, dir.path()); }), io::ReadBeyondEnd);
        // Only the bytes the file had are compared; what the buffer holds after them is left
        // unchecked. For size 0 two empty strings are compared.
        EXPECT_EQ(bytesOf(files.raceHeader).substr(0, size), whole.substr(0, size));
        // The failed read leaves the file open; nothing reads it again.
        EXPECT_TRUE(files.raceFile.isOpen());
    }
}

// The three readers of record lists, seen alike: how many records each hands on.
struct ListReader {
    const char* name;
    const char* fileName;
    // One valid whole record. Tests repeat it or cut it short, and its length serves as the record
    // size of that file.
    std::string record;
    // Runs the reader on the given folder and returns how often its callback was called; failures
    // come through as exceptions.
    std::function<int(OrganiserFiles&, const std::string&)> count;
};

std::vector<ListReader> listReaders()
{
    return {
        {"disciplines", DisciplineFileName, disciplineRec("1", "a", "b"),
         [](OrganiserFiles& f, const std::string& dir) {
             int n = 0;
             readDisciplines(f, dir, [&](const TDisciplineRec&) { ++n; });
             return n;
         }},
        {"clubs", ClubFileName, clubRec("C", "Club"),
         [](OrganiserFiles& f, const std::string& dir) {
             int n = 0;
             readClubs(f, dir, [&](const TClubRec&) { ++n; });
             return n;
         }},
        {"roster", RosterFileName, rosterRec("A", "1", "C", 1),
         [](OrganiserFiles& f, const std::string& dir) {
             int n = 0;
             // The club is "C" filled to ten characters, so it matches the sample record, and the
             // count covers every whole record as with the other two readers.
             readRoster(f, dir, "C         ", [&](const TRosterRec&) { ++n; });
             return n;
         }},
    };
}

TEST_F(OrganiserFilesTest, ListReadersIgnoreBytesAfterTheLastWholeRecord)
{
    // For disciplines the last case has 76 + 76 + 75 = 227 bytes, which hold two whole records;
    // the 75 bytes left over are not handed on.
    for (const ListReader& r : listReaders()) {
        const std::string rec = r.record;
        const struct {
            const char* name;
            std::string content;
            int records;
        } cases[] = {
            {"zero bytes", "", 0},
            {"less than one record", rec.substr(0, rec.size() - 1), 0},
            {"one record", rec, 1},
            {"two records and a part", rec + rec + rec.substr(0, rec.size() - 1), 2},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ", " + c.name);
            put(r.fileName, c.content);
            // Clears the counts of the case before, so that the numbers checked below belong to
            // this reader alone.
            api.resetLog();
            OrganiserFiles fresh{api};
            EXPECT_EQ(r.count(fresh, dir.path()), c.records);
            // As many reads as records means the reader knows where to stop without trying a read
            // that fails at the end.
            EXPECT_EQ(api.calls(Op::Read), c.records);
            EXPECT_EQ(api.calls(Op::Open), 1);
            EXPECT_EQ(api.calls(Op::Close), 1);
        }
    }
}

TEST_F(OrganiserFilesTest, ReadersFailOnMissingAndReadOnlyFiles)
{
    struct Reader {
        const char* fileName;
        std::string record;
        std::function<void(OrganiserFiles&, const std::string&)> read;
    };
    std::vector<Reader> readers = {{RaceHeaderFileName, RecordBytes(292).str(),
                                    [](OrganiserFiles& f, const std::string& d) { readRaceHeader(f, d); }}};
    // The lambda captures r by value, because the vector that r refers to is gone after this loop,
    // while the readers are called in the next one.
    for (const ListReader& r : listReaders())
        readers.push_back({r.fileName, r.record, [r](OrganiserFiles& f, const std::string& d) { r.count(f, d); }});

    for (const Reader& r : readers) {
        SCOPED_TRACE(r.fileName);
        OrganiserFiles fresh{api};
        // Each reader has a file name of its own, so its file is still missing here although
        // earlier passes have put theirs in the same folder.
        EXPECT_EQ(codeOf([&] { r.read(fresh, dir.path()); }), io::FileNotFound);

        put(r.fileName, r.record);
        // The readers do not write, yet a file without write bits must fail, because it is opened
        // for writing as well.
        removeWriteBits(dir.file(r.fileName));
        EXPECT_EQ(codeOf([&] { r.read(fresh, dir.path()); }), io::AccessDenied);
    }
}

TEST_F(OrganiserFilesTest, AFailedReadEndsTheReaderAtThatRecord)
{
    put(DisciplineFileName, disciplineRec("1", "a", "b") + disciplineRec("2", "c", "d") + disciplineRec("3", "e", "f"));
    // The second of three reads fails, so the first record has been handed on by then and the
    // third must not be.
    api.failCall(Op::Read, 2, 1117);
    std::vector<std::string> codes;
    EXPECT_EQ(codeOf([&] { readDisciplines(files, dir.path(), [&](const TDisciplineRec& r) { codes.push_back(r.DiscCode.str()); }); }),
              1117);
    EXPECT_EQ(codes, std::vector<std::string>{"  1"});
    EXPECT_TRUE(files.disciplineFile.isOpen());
}

// Runs a test step with the process in `folder`, as the program runs in the race folder.
class InFolder {
public:
    // The old folder is remembered before the change; the destructor goes back to it even when a
    // test step throws. Copying is deleted because a copy would restore the folder a second time.
    explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

// An exact name is taken at once. Otherwise the folder is listed, and a name differing only in
// letter case counts if it is the single one; with two such names the choice would be arbitrary,
// so the file counts as not found.
TEST(OrganiserFileNames, AMissingExactNameIsFoundAsTheOneNameThatDiffersInLetterCaseOnly)
{
    const struct {
        const char* what;
        std::vector<std::string> names; // in the folder; a name ending in '/' is a folder
        const char* read;               // the file whose header is read, or null
        int code;                       // the failure when none is
    } cases[] = {
        {"the exact name", {"vd00.dat", "VD01.DAT"}, "vd00.dat", 0},
        {"in capitals", {"VD00.DAT"}, "VD00.DAT", 0},
        {"in mixed case", {"Vd00.Dat", "vd01.dat"}, "Vd00.Dat", 0},
        {"the exact name wins over others", {"VD00.DAT", "vd00.dat", "Vd00.Dat"}, "vd00.dat", 0},
        {"two others and no exact name", {"VD00.DAT", "Vd00.dat"}, nullptr, io::FileNotFound},
        {"names alike but longer or shorter", {"VD00.DAT.BAK", "VD00.DA", "VD00"}, nullptr, io::FileNotFound},
        {"a folder in capitals", {"VD00.DAT/"}, nullptr, io::AccessDenied},
    };
    for (const auto& c : cases) {
        // Each case runs twice: with the folder's path, and with an empty path while the process
        // is in that folder.
        for (const bool current : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (current ? ", in the current folder" : ""));
            TempFolder dir;
            // Each file carries its own name as the race name, so the header that was read tells
            // which file was opened.
            for (const std::string& name : c.names) {
                if (name.back() == '/')
                    std::filesystem::create_directory(dir.file(name.substr(0, name.size() - 1)));
                else
                    writeFile(dir.file(name), RecordBytes(292).text(0, 40, name));
            }
            FaultyFileApi api;
            OrganiserFiles files{api};
            // Declared after dir, so it is destroyed first and the process has left the folder
            // before dir goes.
            std::optional<InFolder> in;
            if (current)
                in.emplace(dir.path());

            EXPECT_EQ(codeOf([&] { readRaceHeader(files, current ? "" : dir.path()); }), c.code);
            if (c.read) {
                EXPECT_EQ(files.raceHeader.RaceName.str(), c.read);
            }
            // A folder that has the exact name is not listed.
            const bool exact = std::count(c.names.begin(), c.names.end(), RaceHeaderFileName) != 0;
            // The capitals folder is listed too: its name matches, and the failure comes from
            // opening it.
            EXPECT_EQ(api.listings(), exact ? 0 : 1);
        }
    }
}

TEST_F(OrganiserFilesTest, EveryReaderFindsItsFileNamedInCapitals)
{
    for (const ListReader& r : listReaders()) {
        SCOPED_TRACE(r.fileName);
        std::string capitals = r.fileName;
        // The cast matters because toupper is undefined for negative values other than EOF, which
        // a plain char can hold.
        std::transform(capitals.begin(), capitals.end(), capitals.begin(), [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
        put(capitals.c_str(), r.record);
        OrganiserFiles fresh{api};
        EXPECT_EQ(r.count(fresh, dir.path()), 1);
    }
}

TEST(OrganiserFileNames, OnlyAsciiLettersCompareRegardlessOfCase)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"VD00.DAT", "vd00.dat", true},
        {"AZ", "az", true},
        {"", "", true},
        {"vd00.dat", "vd00.da", false},
        {"@", "`", false},       // 0x20 apart, but no letters
        {"[", "{", false},
        {"\xC1", "\xE1", false}, // Á and á of the code page
        {"\x8A", "\x9A", false}, // Š and š
    };
    // Both orders are checked, as the result must not depend on which side has the capitals.
    for (const auto& c : cases) {
        EXPECT_EQ(equalIgnoringAsciiCase(c.a, c.b), c.equal) << '"' << c.a << "\" and \"" << c.b << '"';
        EXPECT_EQ(equalIgnoringAsciiCase(c.b, c.a), c.equal) << '"' << c.b << "\" and \"" << c.a << '"';
    }
}

TEST(PathIn, NamesTheFileInsideTheFolder)
{
    // A slash at the end is not doubled, and an empty folder gives the bare name, which the system
    // looks up in the current folder.
    EXPECT_EQ(pathIn("/tmp/race", "vd00.dat"), "/tmp/race/vd00.dat");
    EXPECT_EQ(pathIn("/tmp/race/", "vd00.dat"), "/tmp/race/vd00.dat");
    EXPECT_EQ(pathIn("", "vd00.dat"), "vd00.dat");
}

} // namespace
} // namespace torvena
