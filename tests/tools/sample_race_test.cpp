/*
 * Holds the built-in sample race to the properties that make it useful: its size, unique codes and
 * numbers, athletes tied to listed clubs, texts that fit their fields, and a spread of Slovak
 * letters. It then sends the sample through JSON and back, and through the written files into the
 * program's own readers. Several later checks lean on the earlier ones, such as codes no longer
 * than their field.
 */
#include "race_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "data/file_api.h"
#include "data/organiser_files.h"
#include "temp_folder.h"

namespace torvena {
namespace {

// Characters of a UTF-8 text: every byte but the continuation bytes 10xxxxxx starts one.
std::size_t chars(const std::string& utf8)
{
    // Only the top two bits are compared, so a signed char does no harm. For ľ, bytes C4 BE, C4
    // counts and BE does not, giving 1.
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

TEST(SampleRace, HasTheDescribedShape)
{
    const RaceDescription d = sampleRace();
    EXPECT_EQ(d.disciplines.size(), 12u);
    EXPECT_EQ(d.clubs.size(), 8u);
    EXPECT_EQ(d.athletes.size(), 120u);
    EXPECT_NE(d.race.from, d.race.to) << "the title line shows both dates only when they differ";
    EXPECT_EQ(d, sampleRace()) << "the sample must be the same on every run";

    std::set<std::string> discCodes;
    for (const auto& x : d.disciplines)
        EXPECT_TRUE(discCodes.insert(x.code).second) << "discipline code twice: " << x.code;
    EXPECT_TRUE(std::any_of(d.disciplines.begin(), d.disciplines.end(), [](auto& x) { return x.code.size() == 1; }))
        << "a one-character code shows the right-alignment to 3";

    std::map<std::string, int> athletesOf;
    // Entering each club with 0 lets the last loop find those that no athlete belongs to.
    for (const auto& x : d.clubs)
        EXPECT_TRUE(athletesOf.emplace(x.code, 0).second) << "club code twice: " << x.code;
    EXPECT_TRUE(std::any_of(d.clubs.begin(), d.clubs.end(), [](auto& x) { return x.code.size() < 10; }))
        << "a code shorter than 10 shows the padding when clubs are matched";

    std::set<std::int32_t> numbers;
    std::set<std::string> names;
    for (const auto& a : d.athletes) {
        EXPECT_TRUE(numbers.insert(a.number).second) << "number twice: " << a.number;
        // Name and birth date together form the key, so namesakes born at different times are
        // allowed.
        EXPECT_TRUE(names.insert(a.name + "/" + a.born).second) << "athlete twice: " << a.name;
        const auto club = athletesOf.find(a.club);
        // Must stop the test on failure, because the next line uses the iterator.
        ASSERT_NE(club, athletesOf.end()) << a.name << " belongs to no listed club: " << a.club;
        ++club->second;
    }
    for (const auto& [code, count] : athletesOf)
        EXPECT_GT(count, 0) << "club without athletes: " << code;
}

TEST(SampleRace, EveryTextFitsItsFieldSoNothingIsCut)
{
    const RaceDescription d = sampleRace();
    // Counts characters, not bytes, since the writer cuts by characters: 20 letters ž take 40
    // bytes but still fit a width of 20.
    const auto fits = [](const std::string& text, std::size_t width, const std::string& what) {
        EXPECT_FALSE(text.empty()) << what;
        EXPECT_LE(chars(text), width) << what << ": " << text;
    };
    fits(d.race.name, 40, "race name");
    fits(d.race.extra, 20, "race extra");
    fits(d.race.from, 10, "race from");
    fits(d.race.to, 10, "race to");
    for (const auto& x : d.disciplines) {
        fits(x.code, 3, "discipline code");
        fits(x.name, 20, "discipline name");
        fits(x.category, 30, "discipline category");
    }
    for (const auto& x : d.clubs) {
        fits(x.code, 10, "club code");
        fits(x.name, 40, "club name");
    }
    // The club is left out because the first test already ties it to a listed club code, whose
    // width is checked above.
    for (const auto& x : d.athletes) {
        fits(x.name, 20, "athlete name");
        fits(x.born, 8, "athlete born");
    }
}

TEST(SampleRace, UsesTheSlovakLetters)
{
    const RaceDescription d = sampleRace();
    std::string all = d.race.name + d.race.extra;
    for (const auto& x : d.disciplines)
        all += x.name + x.category;
    for (const auto& x : d.clubs)
        all += x.name;
    for (const auto& x : d.athletes)
        all += x.name;
    // Searching by bytes finds no false match across two letters, because a UTF-8 lead byte never
    // looks like a continuation byte.
    for (const char* letter : {"á", "ä", "č", "ď", "é", "í", "ľ", "ň", "ó", "ô", "š", "ť", "ú", "ý", "ž", "Č", "Ľ",
                               "Š", "Ť", "Ž", "Ô"})
        EXPECT_NE(all.find(letter), std::string::npos) << letter;
}

TEST(SampleRace, PrintedJsonReadsBackToTheSample)
{
    std::string error;
    EXPECT_EQ(parseRaceDescription(raceDescriptionToJson(sampleRace()), &error), sampleRace());
    EXPECT_EQ(error, "");
}

// The written folder read through the program's own readers: the clubs and their rosters match up
// the way the program pairs them, with codes padded to 10.
TEST(SampleRace, WrittenFolderReadsBackThroughTheProgramsReaders)
{
    const RaceDescription d = sampleRace();
    tools_test::TempFolder dir;
    std::string error;
    ASSERT_TRUE(writeRaceFolder(d, dir.path(), &error)) << error;

    OrganiserFiles files(systemFileApi());
    readRaceHeader(files, dir.path());
    // The readers hand the text over in Windows-1250, unconverted, so the expected name is spelled
    // in those codes.
    EXPECT_EQ(files.raceHeader.RaceName.str(), "Ve\xBE" "k\xE1" " cena \x8E" "iliny v atletike");

    std::vector<std::string> codes;
    readDisciplines(files, dir.path(), [&](const TDisciplineRec& r) { codes.push_back(r.DiscCode.str()); });
    ASSERT_EQ(codes.size(), d.disciplines.size());
    // The reader gives codes aligned right to 3, so 7 comes back with two spaces before it. The
    // subtraction needs codes of at most 3 characters.
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], std::string(3 - d.disciplines[i].code.size(), ' ') + d.disciplines[i].code);

    std::vector<std::string> clubCodes;
    readClubs(files, dir.path(), [&](const TClubRec& r) { clubCodes.push_back(r.ClubCode.str()); });
    ASSERT_EQ(clubCodes.size(), d.clubs.size());

    std::size_t total = 0;
    for (std::size_t c = 0; c < clubCodes.size(); ++c) {
        std::vector<std::int32_t> numbers;
        // Takes the code as readClubs gave it, padding included, and not the one from the
        // description, since that is how the program pairs the files.
        readRoster(files, dir.path(), clubCodes[c], [&](const TRosterRec& r) { numbers.push_back(r.AthleteNo.get()); });
        std::vector<std::int32_t> expected;
        for (const auto& a : d.athletes)
            if (a.club == d.clubs[c].code)
                expected.push_back(a.number);
        // Compares order as well as content: a roster keeps the athletes in the order they were
        // written.
        EXPECT_EQ(numbers, expected) << d.clubs[c].code;
        total += numbers.size();
    }
    // Together with the rosters above, shows that no athlete was lost.
    EXPECT_EQ(total, d.athletes.size());
}

} // namespace
} // namespace torvena
