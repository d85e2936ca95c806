// fuzz-corpus-writer FOLDER: writes the starting corpus of every fuzz target into FOLDER/<target>/.
//
// The organiser's files come from the fixture writer (the sample race and a small race of our
// own), the entries files from EntriesFile, and the list lines from the builders the program shows
// them with, so the starting inputs are what the program really reads. A few seeds are cut or have length
// bytes larger than their fields, as damaged files do. `make fuzz-corpus` runs it on
// tests/fuzz/corpus; the test fuzz.corpus_is_current checks that the checked-in corpus is its output.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/entries_file.h"
#include "data/organiser_files.h"
#include "editing/club_choice.h"
#include "editing/club_list.h"
#include "editing/list_lines.h"
#include "support/memory_controls.h"
#include "output/listing.h"
#include "race_writer.h"
#include "sort/keys.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace torvena;
namespace fs = std::filesystem;

namespace {

// Two disciplines, two clubs (one name with a comma), and an athlete of a club nobody listed.
RaceDescription smallRace()
{
    RaceDescription d;
    d.race = {"Jarný míting", "Nitra", "01.05.2027", "01.05.2027"};
    d.disciplines = {{"7", "60 m", "mladší žiaci"}, {"105", "hod oštepom", "juniorky"}};
    d.clubs = {{"NITRA", "Nitra, AK"}, {"TT", "TJ Slávia Trnava"}};
    d.athletes = {{"Kováč Ján", "2010", "NITRA", 101},
                  {"Nováková Eva", "2011", "NITRA", -5},
                  {"Horváth Peter", "2009", "TT", 2147483647},
                  {"Malý Ivan", "2012", "CUDZI", -2147483647 - 1}};
    return d;
}

class Corpus {
public:
    explicit Corpus(fs::path root) : root_(std::move(root)) {}

    void add(const std::string& target, const std::string& name, const std::string& bytes)
    {
        const fs::path folder = root_ / target;
        if (started_.insert(target).second) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        test::writeFile((folder / name).string(), bytes);
    }

private:
    fs::path root_;
    std::set<std::string> started_;
};

// One race folder as the fixture writer makes it, with what the program builds from it.
struct Race {
    std::string folder;
    std::string vd00, vd01, vd04, vd06;
    TRaceHeaderRec header{};
    std::vector<TDisciplineRec> disciplines;
    std::vector<TClubRec> clubs;
    std::vector<TRosterRec> athletes; // of every club, file order

    Race(const RaceDescription& description, const std::string& where) : folder(where)
    {
        std::string error;
        if (!writeRaceFolder(description, folder, &error))
            throw std::runtime_error("fixture writer: " + error);
        vd00 = test::readFile(pathIn(folder, RaceHeaderFileName));
        vd01 = test::readFile(pathIn(folder, DisciplineFileName));
        vd04 = test::readFile(pathIn(folder, ClubFileName));
        vd06 = test::readFile(pathIn(folder, RosterFileName));
        OrganiserFiles files(systemFileApi());
        readRaceHeader(files, folder);
        header = files.raceHeader;
        readDisciplines(files, folder, [&](const TDisciplineRec& d) { disciplines.push_back(d); });
        readClubs(files, folder, [&](const TClubRec& c) { clubs.push_back(c); });
        for (const TClubRec& c : clubs)
            readRoster(files, folder, c.ClubCode.view(), [&](const TRosterRec& a) { athletes.push_back(a); });
    }

    std::vector<std::string> rosterLines(const std::string& clubCode) const
    {
        std::vector<std::string> lines;
        for (const TRosterRec& a : athletes)
            if (a.ClubCode.view() == clubCode)
                lines.push_back(rosterLine(a));
        return lines;
    }
};

std::string clubCode(const TClubRec& club) { return club.ClubCode.str(); }

// An entries file as the program leaves it after a club user's session: entries added, given
// disciplines, one withdrawn; `athletes` of the race's roster, round robin over the disciplines.
std::string entriesFile(const Race& race, const std::vector<TRosterRec>& athletes, const std::string& where)
{
    const std::string path = pathIn(where, EntriesFileName);
    EntriesFile entries(systemFileApi(), path, race.header);
    entries.createIfMissing();
    entries.open();
    std::int32_t n = 0;
    for (const TRosterRec& a : athletes) {
        n = entries.appendEntry(a.AthleteNo.get(), a.AthleteName.view(), a.AthleteBorn.view(), a.ClubCode.view());
        const TDisciplineRec& d = race.disciplines[std::size_t(n) % race.disciplines.size()];
        if (n % 4 != 0)
            entries.setDiscipline(n, d.DiscCode.view());
    }
    if (n >= 2)
        entries.withdraw(2);
    entries.close();
    return test::readFile(path);
}

// The listing document the program writes for an entries file of the race, in `where`.
std::string listingDocument(const Race& race, const std::string& where)
{
    test::MemoryValueList clubs, disciplines;
    for (const TClubRec& c : race.clubs)
        clubs.appendLine(clubValueLine(c));
    for (const TDisciplineRec& d : race.disciplines)
        disciplines.appendLine(disciplineValueLine(d));
    EntriesFile entries(systemFileApi(), pathIn(where, EntriesFileName), race.header);
    entries.open();
    const bool complete = writeEntriesListing(systemFileApi(), where, entries, clubs, disciplines);
    entries.close();
    if (!complete)
        throw std::runtime_error("the listing of " + where + " failed");
    return test::readFile(pathIn(where, ListingFileName));
}

std::string withLengthBytes255(std::string record, std::initializer_list<std::size_t> offsets)
{
    for (std::size_t at : offsets)
        record[at] = char(0xFF);
    return record;
}

std::string le16(std::size_t n) { return std::string{char(n & 0xFF), char(n >> 8 & 0xFF)}; }

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

void write(Corpus& corpus)
{
    test::TempFolder temp;
    const Race sample(sampleRace(), temp.file("sample"));
    const Race small(smallRace(), temp.file("small"));

    // vd00.dat
    corpus.add("race_header", "sample", sample.vd00);
    corpus.add("race_header", "small_one_day", small.vd00);
    corpus.add("race_header", "cut", sample.vd00.substr(0, 100));
    corpus.add("race_header", "length_bytes_too_large", withLengthBytes255(sample.vd00, {0, 41, 103, 114}));

    // vd01.dat
    corpus.add("disciplines", "sample", sample.vd01);
    corpus.add("disciplines", "small", small.vd01);
    corpus.add("disciplines", "cut_in_a_record", sample.vd01.substr(0, 3 * sizeof(TDisciplineRec) + 30));
    corpus.add("disciplines", "length_bytes_too_large", withLengthBytes255(small.vd01, {0, 4, 25}));

    // vd04.dat
    corpus.add("clubs", "sample", sample.vd04);
    corpus.add("clubs", "small_with_comma", small.vd04);
    corpus.add("clubs", "cut_in_a_record", small.vd04 + small.vd04.substr(0, 20));
    corpus.add("clubs", "length_bytes_too_large", withLengthBytes255(small.vd04, {0, 11}));

    // vd06.dat; a part of a record at the end names the club to list.
    corpus.add("roster", "sample_first_club", sample.vd06);
    corpus.add("roster", "sample_zilina", sample.vd06 + "ZILINA");
    corpus.add("roster", "small_club_not_listed", small.vd06 + "CUDZI");
    corpus.add("roster", "length_bytes_too_large", withLengthBytes255(small.vd06, {0, 21, 31}));

    // odd_torvena.dat; the bytes after the last whole record are the script.
    std::vector<TRosterRec> some;
    for (std::size_t i = 0; i < sample.athletes.size(); i += 13)
        some.push_back(sample.athletes[i]);
    const std::string entries = entriesFile(sample, some, temp.file("sample"));
    const std::string smallEntries = entriesFile(small, small.athletes, temp.file("small"));
    const std::string header = entries.substr(0, sizeof(TEntryRec));
    corpus.add("entries_file", "session", entries);
    corpus.add("entries_file", "header_only", header);
    // read, read record 1, append, set a discipline, withdraw, enumerate; then faults before each
    const std::string script("\x00\x09\x3B\x0C\x0D\x02\x06\x02\x0E\x13\x16\x0B\x1E\x07\xF6\x02\x02", 17);
    corpus.add("entries_file", "session_with_script", smallEntries + script);
    corpus.add("entries_file", "empty_with_script", script);

    // The listing: the entries file's length, the file, then look-up lines and faults.
    const std::string clubLine = "C" + clubValueLine(sample.clubs[0]);
    const std::string discLine = "D" + disciplineValueLine(sample.disciplines[1]);
    corpus.add("listing", "session", le16(entries.size()) + entries);
    corpus.add("listing", "session_with_lists", le16(entries.size()) + entries + clubLine + "\n" + discLine);
    corpus.add("listing", "small_write_fails", le16(smallEntries.size()) + smallEntries + std::string("F\x02\x00\x01", 4));
    corpus.add("listing", "small_third_read_fails", le16(smallEntries.size()) + smallEntries + std::string("F\x01\x02\x00", 4));
    corpus.add("listing", "header_only", le16(header.size()) + header);
    // An entry without a club code: the code's empty text is brought to its width.
    TRosterRec clubless = small.athletes.front();
    clubless.ClubCode.assign({});
    std::filesystem::create_directories(temp.file("clubless"));
    const std::string clublessEntries = entriesFile(small, {clubless}, temp.file("clubless"));
    corpus.add("listing", "entry_without_club", le16(clublessEntries.size()) + clublessEntries);

    // RTF documents: a listing as the program writes it, one cut short as a failed listing leaves
    // it, and one in the manner of a word processor, with tables, a picture, a field and Unicode.
    const std::string listing = listingDocument(small, temp.file("small"));
    corpus.add("rtf_text", "listing", listing);
    corpus.add("rtf_text", "listing_cut", listing.substr(0, listing.size() / 2));
    corpus.add("rtf_text", "word_processor",
               "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}"
               "{\\colortbl;\\red0\\green0\\blue255;}{\\stylesheet{\\s0 Normal;}}{\\info{\\author A}}"
               "{\\*\\generator Writer;}\\paperw11906\\margl1134\\pard\\plain\\f0\\fs24 "
               "Prihl\\'e1\\'9aka {\\b tu\\u269\\'e8n\\'e9}\\tab {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt odkaz}}"
               "\\line {\\pict\\pngblip\\bin3 {}\\}\\~\\-\\_\\{\\}\\\\\\par\r\n}");

    // Roster lines, as the roster list shows them.
    const std::vector<std::string> zilina = sample.rosterLines("ZILINA    ");
    corpus.add("roster_line", "sample", zilina.at(0));
    for (std::size_t i = 0; i < small.athletes.size(); ++i)
        corpus.add("roster_line", "small_" + std::to_string(i), rosterLine(small.athletes[i]));
    // Two signs are no number: once taken as -5.
    corpus.add("roster_line", "two_signs", rosterLine(small.athletes[0]).substr(0, 34) + "+-5");

    // Club lines, as the club list shows them.
    for (std::size_t i = 0; i < small.clubs.size(); ++i) {
        const TClubRec& c = small.clubs[i];
        corpus.add("club_line", "small_" + std::to_string(i), clubListLine(clubListKey(c.ClubName.view(), c.ClubCode.view())));
    }
    const TClubRec& first = sample.clubs[0];
    corpus.add("club_line", "sample", clubListLine(clubListKey(first.ClubName.view(), first.ClubCode.view())));

    // Entry grid sessions: look-up lines, athletes added, disciplines chosen, rows deleted and sorted.
    std::vector<std::string> session = {"LZILINA"};
    for (const TDisciplineRec& d : sample.disciplines)
        session.push_back("V" + disciplineValueLine(d));
    for (std::size_t i = 0; i < zilina.size() && i < 4; ++i) {
        session.push_back("A" + zilina[i]);
        session.push_back(disciplineListLine(sample.disciplines[i]));
    }
    session.insert(session.end(), {"S", "R\x05", "X", "R\x09", disciplineListLine(sample.disciplines[5]), "X", "S"});
    corpus.add("entry_grid", "adding_and_choosing", joined(session));

    std::vector<std::string> loaded;
    for (std::size_t at = sizeof(TEntryRec); at + sizeof(TEntryRec) <= smallEntries.size(); at += sizeof(TEntryRec))
        loaded.push_back("E" + smallEntries.substr(at, sizeof(TEntryRec)));
    loaded.push_back("L" + clubCode(small.clubs[0]));
    for (const TDisciplineRec& d : small.disciplines)
        loaded.push_back("V" + disciplineValueLine(d));
    loaded.insert(loaded.end(), {"S", "X", disciplineListLine(small.disciplines[1]), "X", "X"});
    corpus.add("entry_grid", "loaded_then_deleted", joined(loaded));

    corpus.add("entry_grid", "empty_row", joined({"LTT", disciplineListLine(small.disciplines[0]), "X", "S",
                                                  "A" + small.rosterLines(padded("TT", 10)).at(0), "Anot a roster line"}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-corpus-writer FOLDER\n");
        return 2;
    }
    try {
        Corpus corpus{fs::path(argv[1])};
        write(corpus);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz-corpus-writer: %s\n", e.what());
        return 1;
    }
    return 0;
}
