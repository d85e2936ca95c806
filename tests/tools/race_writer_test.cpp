/*
 * Checks how a RaceDescription becomes the files vd00.dat, vd01.dat, vd04.dat and vd06.dat, and
 * how it is read from JSON and written back. The writer tests each work in a temporary folder and
 * read the files back; where whole contents matter, an Image holds the expected records and
 * sameBytes finds the first difference. The JSON tests touch no file and compare whole
 * descriptions. Both sides report through an error text: writeRaceFolder returns false beside it,
 * parseRaceDescription an empty description.
 */
#include "race_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "temp_folder.h"

namespace torvena {
namespace {

using tools_test::readFile;
using tools_test::TempFolder;
using tools_test::writeFile;

// Expected file contents are built byte by byte here, with the Windows-1250 codes written out
// (Ľ BC, ľ BE, Š 8A, š 9A, ť 9D, ž 9E, á E1, č E8, ň F2), so that they do not depend on the
// conversion the writer uses.
class Image {
public:
    explicit Image(std::size_t recordSize) : recordSize_(recordSize) {}

    // Starts a new record of zero bytes, so whatever `text` and `raw` leave alone is expected to
    // be zero. It must be called before them, because both write into the last record.
    Image& record()
    {
        bytes_.append(recordSize_, '\0');
        return *this;
    }
    // A short string at `offset` of the last record: length byte, then the text.
    Image& text(std::size_t offset, const std::string& cp1250)
    {
        // Counts back from the end to the last record: with two records of 76 bytes, offset 4
        // lands at 152 - 76 + 4 = 80. The length byte and the text must fit in the record, as
        // nothing here checks it.
        char* at = bytes_.data() + bytes_.size() - recordSize_ + offset;
        at[0] = static_cast<char>(cp1250.size());
        cp1250.copy(at + 1, cp1250.size());
        return *this;
    }
    // Copies bytes without a length byte, for the athlete's number. A plain literal ends at its
    // first zero byte; zeros after that are already there from `record`.
    Image& raw(std::size_t offset, const std::string& bytes)
    {
        bytes.copy(bytes_.data() + bytes_.size() - recordSize_ + offset, bytes.size());
        return *this;
    }
    const std::string& bytes() const { return bytes_; }
    std::size_t recordSize() const { return recordSize_; }

private:
    std::size_t recordSize_;
    std::string bytes_;
};

::testing::AssertionResult sameBytes(const std::string& actual, const Image& expected)
{
    const std::string& want = expected.bytes();
    if (actual.size() != want.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << ", expected " << want.size();
    // The sizes are equal by now, so one index serves both strings. Byte 80 of a file with 76-byte
    // records is reported as record 1, offset 4. The cast to std::uint8_t keeps a byte such as BE
    // from printing as ffffffbe where char is signed.
    for (std::size_t i = 0; i < want.size(); ++i)
        if (actual[i] != want[i])
            return ::testing::AssertionFailure()
                   << "record " << i / expected.recordSize() << ", offset " << i % expected.recordSize() << ": 0x"
                   << std::hex << unsigned(std::uint8_t(actual[i])) << ", expected 0x" << unsigned(std::uint8_t(want[i]));
    return ::testing::AssertionSuccess();
}

// Texts are UTF-8 here and Windows-1250 in the files. SKLUBOCHNA has ten characters and fills its
// field. The four bytes of 0x12345678 all differ, so a wrong byte order shows, and -2 covers a
// negative number.
RaceDescription smallRace()
{
    RaceDescription d;
    d.race = {"Ľadová cesta", "Štart o 9:00", "14.06.2027", "15.06.2027"};
    d.disciplines = {{"7", "skok do diaľky", "mladšie žiačky"}, {"105", "vrh guľou", "dorastenci"}};
    d.clubs = {{"TRNAVA", "AK Slávia Trnava"}, {"SKLUBOCHNA", "ŠK Ľubochňa"}};
    d.athletes = {{"Šťastná Ľubica", "12.03.09", "TRNAVA", 0x12345678}, {"Kováč Ján", "2009", "SKLUBOCHNA", -2}};
    return d;
}

TEST(RaceWriter, WritesEveryFieldAtItsOffsetInWindows1250WithAllOtherBytesZero)
{
    TempFolder dir;
    std::string error;
    ASSERT_TRUE(writeRaceFolder(smallRace(), dir.path(), &error)) << error;
    EXPECT_EQ(error, "");

    // The four fields take bytes 0 to 61 and 103 to 124, each a length byte and its room for text.
    // The rest of the 292 bytes must be zero, also after a text shorter than its field.
    Image header(292);
    // The literals are split because a hex escape takes in every hex digit that follows:
    // "\xBCadov" would read "BCad" as one code.
    header.record()
        .text(0, "\xBC" "adov\xE1" " cesta")
        .text(41, "\x8A" "tart o 9:00")
        .text(103, "14.06.2027")
        .text(114, "15.06.2027");
    EXPECT_TRUE(sameBytes(readFile(dir.file("vd00.dat")), header));

    Image disciplines(76);
    disciplines.record()
        .text(0, "7")
        .text(4, "skok do dia\xBE" "ky")
        .text(25, "mlad\x9A" "ie \x9E" "ia\xE8" "ky");
    disciplines.record().text(0, "105").text(4, "vrh gu\xBE" "ou").text(25, "dorastenci");
    EXPECT_TRUE(sameBytes(readFile(dir.file("vd01.dat")), disciplines));

    Image clubs(52);
    clubs.record().text(0, "TRNAVA").text(11, "AK Sl\xE1" "via Trnava");
    clubs.record().text(0, "SKLUBOCHNA").text(11, "\x8A" "K \xBC" "uboch\xF2" "a");
    EXPECT_TRUE(sameBytes(readFile(dir.file("vd04.dat")), clubs));

    // The number fills bytes 44 to 47, lowest byte first: 0x12345678 is stored as 78 56 34 12 and
    // -2 as FE FF FF FF. Bytes 30, 42 and 43 belong to no field and stay zero.
    Image athletes(48);
    athletes.record()
        .text(0, "\x8A\x9D" "astn\xE1" " \xBC" "ubica")
        .text(21, "12.03.09")
        .text(31, "TRNAVA")
        .raw(44, "\x78\x56\x34\x12");
    athletes.record()
        .text(0, "Kov\xE1\xE8" " J\xE1" "n")
        .text(21, "2009")
        .text(31, "SKLUBOCHNA")
        .raw(44, "\xFE\xFF\xFF\xFF");
    EXPECT_TRUE(sameBytes(readFile(dir.file("vd06.dat")), athletes));
}

TEST(RaceWriter, FileSizesFollowTheCountsAndRewritingReplacesTheFiles)
{
    TempFolder dir;
    const std::string folder = dir.file("new/race"); // does not exist yet
    struct Case {
        const char* name;
        RaceDescription race;
    };
    // All cases write to the same folder in this order, so the empty lists must bring files that
    // the sample filled back to size 0. The race record is there even then, with 292 bytes;
    // `small` ends with 2 * 48 = 96 bytes of athletes.
    const Case cases[] = {{"sample", sampleRace()}, {"empty lists", RaceDescription{}}, {"small", smallRace()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        ASSERT_TRUE(writeRaceFolder(c.race, folder, &error)) << error;
        EXPECT_EQ(std::filesystem::file_size(folder + "/vd00.dat"), 292u);
        EXPECT_EQ(std::filesystem::file_size(folder + "/vd01.dat"), 76 * c.race.disciplines.size());
        EXPECT_EQ(std::filesystem::file_size(folder + "/vd04.dat"), 52 * c.race.clubs.size());
        EXPECT_EQ(std::filesystem::file_size(folder + "/vd06.dat"), 48 * c.race.athletes.size());
    }
}

TEST(RaceWriter, CutsEveryTextToItsFieldWidthInCharactersNotUtf8Bytes)
{
    struct Field {
        const char* name;
        std::function<void(RaceDescription&, const std::string&)> set;
        const char* file;
        std::size_t offset, width;
    };
    const Field fields[] = {
        {"race name", [](auto& d, auto& t) { d.race.name = t; }, "vd00.dat", 0, 40},
        {"race extra", [](auto& d, auto& t) { d.race.extra = t; }, "vd00.dat", 41, 20},
        {"race from", [](auto& d, auto& t) { d.race.from = t; }, "vd00.dat", 103, 10},
        {"race to", [](auto& d, auto& t) { d.race.to = t; }, "vd00.dat", 114, 10},
        {"discipline code", [](auto& d, auto& t) { d.disciplines[0].code = t; }, "vd01.dat", 0, 3},
        {"discipline name", [](auto& d, auto& t) { d.disciplines[0].name = t; }, "vd01.dat", 4, 20},
        {"discipline category", [](auto& d, auto& t) { d.disciplines[0].category = t; }, "vd01.dat", 25, 30},
        {"club code", [](auto& d, auto& t) { d.clubs[0].code = t; }, "vd04.dat", 0, 10},
        {"club name", [](auto& d, auto& t) { d.clubs[0].name = t; }, "vd04.dat", 11, 40},
        {"athlete name", [](auto& d, auto& t) { d.athletes[0].name = t; }, "vd06.dat", 0, 20},
        {"athlete born", [](auto& d, auto& t) { d.athletes[0].born = t; }, "vd06.dat", 21, 8},
        {"athlete club", [](auto& d, auto& t) { d.athletes[0].club = t; }, "vd06.dat", 31, 10},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        RaceDescription d;
        // The setters change element 0, so each list needs one.
        d.disciplines.resize(1);
        d.clubs.resize(1);
        d.athletes.resize(1);
        std::string longText;
        // Each "ž" is two bytes in UTF-8 but one, 9E, in Windows-1250. For width 3 the text has 8
        // letters in 16 bytes; a cut after 3 UTF-8 bytes would leave one letter and a half, while
        // the file must hold length 3 and three times 9E.
        for (std::size_t i = 0; i < f.width + 5; ++i)
            longText += "ž";
        f.set(d, longText);

        TempFolder dir;
        std::string error;
        ASSERT_TRUE(writeRaceFolder(d, dir.path(), &error)) << error;
        const std::string bytes = readFile(dir.file(f.file));
        ASSERT_GT(bytes.size(), f.offset + f.width);
        EXPECT_EQ(std::uint8_t(bytes[f.offset]), f.width);
        EXPECT_EQ(bytes.substr(f.offset + 1, f.width), std::string(f.width, '\x9E'));
    }
}

// Windows-1250 has no code for the combining caron alone, so the pair must become one "Ž" before
// the conversion, or the name would be refused.
TEST(RaceWriter, ComposesALetterFollowedByACombiningAccent)
{
    RaceDescription d;
    d.clubs = {{"ZA", "Z\u030Cilina"}}; // "Z" + combining caron, as some editors store "Ž"
    TempFolder dir;
    std::string error;
    ASSERT_TRUE(writeRaceFolder(d, dir.path(), &error)) << error;
    Image clubs(52);
    clubs.record().text(0, "ZA").text(11, "\x8E" "ilina");
    EXPECT_TRUE(sameBytes(readFile(dir.file("vd04.dat")), clubs));
}

TEST(RaceWriter, RefusesCharactersThatWindows1250CannotHoldBeforeTouchingAnyFile)
{
    struct Case {
        std::function<void(RaceDescription&)> spoil;
        const char* where;
        const char* character;
    };
    // `where` names the field with its index from 0, and `character` the code point that does not
    // fit. The byte FF does not occur in UTF-8, so it is reported as the replacement character
    // U+FFFD.
    const Case cases[] = {
        {[](auto& d) { d.race.extra = "Beh 🏃"; }, "race.extra", "U+1F3C3"},
        {[](auto& d) { d.disciplines[1].category = "juniori 日"; }, "disciplines[1].category", "U+65E5"},
        {[](auto& d) { d.clubs[1].name = "IF Åland"; }, "clubs[1].name", "U+00C5"},
        {[](auto& d) { d.athletes[1].name = "Muñoz Ján"; }, "athletes[1].name", "U+00F1"},
        {[](auto& d) { d.athletes[0].club = "TRN\xFF"; }, "athletes[0].club", "U+FFFD"}, // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TempFolder dir;
        writeFile(dir.file("vd00.dat"), "old");
        RaceDescription d = smallRace();
        c.spoil(d);

        std::string error;
        EXPECT_FALSE(writeRaceFolder(d, dir.path(), &error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(error.find(c.character), std::string::npos) << error;
        EXPECT_NE(error.find("Windows-1250"), std::string::npos) << error;
        // The old contents and the listing of the folder together show that all texts are checked
        // before the first file is opened, whichever list holds the bad one.
        EXPECT_EQ(readFile(dir.file("vd00.dat")), "old");
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            files.push_back(e.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"vd00.dat"});
    }
}

TEST(RaceWriter, ReportsAFolderThatCannotBeCreated)
{
    TempFolder dir;
    // A plain file where a parent folder is needed makes creating "plain-file/race" fail.
    writeFile(dir.file("plain-file"), "x");
    std::string error;
    EXPECT_FALSE(writeRaceFolder(smallRace(), dir.file("plain-file/race"), &error));
    EXPECT_NE(error.find("plain-file/race"), std::string::npos) << error;
}

TEST(RaceDescriptionJson, ReadsEveryField)
{
    const std::string json = R"({
        "race": {"name": "Veľká cena", "extra": "", "from": "14.06.2027", "to": "15.06.2027"},
        "disciplines": [{"code": "7", "name": "vrh gu\u013eou", "category": "dorastenky"}],
        "clubs": [{"name": "ŠK Ľubochňa", "code": "LUB"}],
        "athletes": [{"name": "Kováč Ján", "born": "12.03.09", "club": "LUB", "number": -2147483648},
                     {"name": "Šimko Peter", "born": "2009", "club": "XYZ", "number": 2147483647}]
    })";
    // Success must clear what an earlier call left in the text.
    std::string error = "stale";
    const RaceDescription d = parseRaceDescription(json, &error);
    EXPECT_EQ(error, "");

    RaceDescription want;
    want.race = {"Veľká cena", "", "14.06.2027", "15.06.2027"};
    want.disciplines = {{"7", "vrh guľou", "dorastenky"}};
    want.clubs = {{"LUB", "ŠK Ľubochňa"}};
    want.athletes = {{"Kováč Ján", "12.03.09", "LUB", std::numeric_limits<std::int32_t>::min()},
                     {"Šimko Peter", "2009", "XYZ", std::numeric_limits<std::int32_t>::max()}};
    EXPECT_EQ(d, want);
}

TEST(RaceDescriptionJson, ErrorsNameTheEntryAndTheProblem)
{
    // A valid description with one part replaced by `part`.
    const auto with = [](const char* section, const char* part) {
        std::string race = R"("race": {"name": "R", "extra": "", "from": "1", "to": "2"})";
        std::string disciplines = R"("disciplines": [{"code": "7", "name": "60 m", "category": "ml"}])";
        std::string clubs = R"("clubs": [{"code": "A", "name": "AK"}, {"code": "B", "name": "BK"}])";
        std::string athletes = R"("athletes": [{"name": "X", "born": "2009", "club": "A", "number": 1}])";
        const std::string_view which = section;
        if (which == "race") race = part;
        if (which == "disciplines") disciplines = part;
        if (which == "clubs") clubs = part;
        if (which == "athletes") athletes = part;
        std::string json = "{" + race + ", " + disciplines + ", " + clubs + ", " + athletes + "}";
        // An empty `part` drops its section and leaves a stray comma, which these pairs remove:
        // without the race the text starts "{, " and becomes "{". Each replacement makes the text
        // shorter, so the inner loop ends.
        for (const auto& [from, to] : {std::pair{", ,", ","}, std::pair{"{, ", "{"}, std::pair{", }", "}"}})
            for (std::size_t at; (at = json.find(from)) != std::string::npos;)
                json.replace(at, std::string_view(from).size(), to);
        return json;
    };
    struct Case {
        std::string json;
        std::vector<std::string> mentions;
    };
    // Every text in `mentions` must occur in the error. The cut-off {"race": has 9 bytes, so it
    // ends at byte 9 counted from 0, which is column 10 counted from 1. The last two numbers lie
    // one step outside the 32-bit range.
    const Case cases[] = {
        {R"({"race": )", {"not valid JSON at byte 9 (line 1, column 10)", "ends where a value should be"}},
        {"[]", {"object"}},
        {with("race", ""), {"missing field \"race\""}},
        {with("race", R"("race": ["R"])"), {"race", "expected an object", "a list"}},
        {with("race", R"("race": {"name": "R", "extra": "", "from": "1"})"), {"race", "missing field \"to\""}},
        {with("race", R"("race": {"name": 5, "extra": "", "from": "1", "to": "2"})"),
         {"race.name", "expected a text", "a number"}},
        {with("disciplines", R"("disciplines": {"code": "7"})"), {"disciplines", "expected a list", "an object"}},
        {with("clubs", R"("clubs": [{"code": "A", "name": "AK"}, {"code": "B", "nmae": "BK"}])"),
         {"clubs[1]", "unknown field \"nmae\"", "expected code, name"}},
        {with("clubs", R"("clubs": [{"code": "A", "name": "AK", "town": "Trnava"}])"),
         {"clubs[0]", "unknown field \"town\""}},
        {with("clubs", R"("clubs": [{"code": "A", "name": "AK", "code": "B"}])"),
         {"clubs[0]", "field \"code\" given twice"}},
        {with("athletes", R"("athletes": ["Kováč Ján"])"), {"athletes[0]", "expected an object", "a text"}},
        {with("athletes", R"("athletes": [{"name": "X", "born": 2009, "club": "A", "number": 1}])"),
         {"athletes[0].born", "expected a text", "a number"}},
        {with("athletes", R"("athletes": [{"name": "X", "born": "2009", "club": "A", "number": "17"}])"),
         {"athletes[0].number", "whole number", "a text"}},
        {with("athletes", R"("athletes": [{"name": "X", "born": "2009", "club": "A", "number": 1.5}])"),
         {"athletes[0].number", "whole number", "1.5"}},
        {with("athletes", R"("athletes": [{"name": "X", "born": "2009", "club": "A", "number": 2147483648}])"),
         {"athletes[0].number", "2147483648", "outside"}},
        {with("athletes", R"("athletes": [{"name": "X", "born": "2009", "club": "A", "number": -2147483649}])"),
         {"athletes[0].number", "-2147483649", "outside"}},
    };
    // The template itself is valid, so each failure below comes from its one change.
    std::string error;
    // An empty section name matches none of the four, so nothing is replaced. The two clubs tell a
    // parsed description from the empty one that a failure returns.
    ASSERT_EQ(parseRaceDescription(with("", ""), &error).clubs.size(), 2u) << error;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        error.clear();
        const RaceDescription d = parseRaceDescription(c.json, &error);
        // A failure hands back nothing of what was read before it.
        EXPECT_EQ(d, RaceDescription{});
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << "missing \"" << m << "\" in: " << error;
    }
}

TEST(RaceDescriptionJson, WrittenJsonReadsBackToTheSameDescription)
{
    RaceDescription d;
    // Characters that JSON must escape: the quote, the backslash and control characters, among
    // them 01 and 1F, which have no short form. The euro sign lies outside ASCII.
    d.race = {"Quote \" and backslash \\", "tab\tnew\nline", "\x01\x1f", "/ \u20AC"};
    d.clubs = {{"A", "ŠK Ľubochňa"}};
    d.athletes = {{"", "", "", std::numeric_limits<std::int32_t>::min()}};
    // disciplines left empty

    const std::string json = raceDescriptionToJson(d);
    std::string error;
    // Descriptions are compared and not JSON texts, so the writer is free in how it escapes and
    // spaces its output.
    EXPECT_EQ(parseRaceDescription(json, &error), d) << json;
    EXPECT_EQ(error, "");
}

} // namespace
} // namespace torvena
