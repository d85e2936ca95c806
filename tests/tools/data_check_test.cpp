// Checking a race folder: a folder the program can use has nothing to report; each kind of trouble,
// put into that folder alone, gives exactly its one finding with the right severity, file and
// record; and checking changes nothing in the folder.
#include "data_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "read_only_file_api.h"
#include "support/faulty_file_api.h"
#include "support/file_bytes.h"
#include "support/other_program.h"
#include "support/temp_folder.h"
#include "system_code_page.h"

namespace torvena {
namespace {

using test::FaultyFileApi;
using test::fileExists;
using test::readFile;
using test::removeWriteBits;
using test::TempFolder;
using test::writeFile;
using tools_test::athleteRec;
using tools_test::clubRec;
using tools_test::disciplineRec;
using tools_test::entriesHeaderRec;
using tools_test::entryRec;
using tools_test::RaceFiles;
using tools_test::RecordBytes;

// Folders in which another program made links. Under Wine the links are the Unix system's, which
// the Windows file functions cannot take away (removing the folder would never end): another
// program takes them away again.
std::vector<std::string> linkedFolders;

// Clears the links away when a test ends, also when a failed ASSERT leaves it early. After a test
// that made no link the list is empty and no shell is run.
struct LinksTakenAway {
    ~LinksTakenAway()
    {
        // The folder is inside the single quotes, so spaces in it do no harm; the star is outside
        // them, so that the shell expands it. Plain files go as well as links.
        for (const std::string& folder : linkedFolders)
            test::runAsAnotherProgram("rm -f '" + test::unixPathOf(folder) + "'/*");
        // The list is shared by all tests of the process; a folder left in it would be visited
        // again after it is gone.
        linkedFolders.clear();
    }
};

// Another program makes an own file's name lead elsewhere: in `script`, OWN is the own file and
// AWAY a file beside it that is not the program's.
void elsewhere(const TempFolder& d, const char* own, std::string script)
{
    // Noted before the script runs, so that the links are cleared away even if the script stops
    // halfway.
    linkedFolders.push_back(d.path());
    for (const auto& [word, file] : {std::pair<std::string, std::string>{"OWN", own}, {"AWAY", "precious.txt"}}) {
        const std::string path = test::unixPathOf(d.file(file));
        // The search goes on behind the inserted path; otherwise a path that itself contains the
        // word would be replaced again without end. The script "ln 'OWN' 'AWAY'" ends up with the
        // full Unix paths of odd_torvena.dat and precious.txt, still in their single quotes.
        for (std::size_t at = script.find(word); at != std::string::npos; at = script.find(word, at + path.size()))
            script.replace(at, word.size(), path);
    }
    test::runAsAnotherProgram(script);
}

// Runs checkFolder with a read-only FileApi as the reader and the system's own as the third
// argument. The test of a failing read calls checkFolder itself, because it puts another reader
// in.
std::vector<Finding> check(const std::string& folder)
{
    ReadOnlyFileApi reader;
    return checkFolder(folder, reader, systemFileApi(), systemCodePage());
}

// Text for failure messages: one indented line per finding, or " none", so that an unexpectedly
// empty result can be read too.
std::string listed(const std::vector<Finding>& findings)
{
    std::string s;
    for (const Finding& f : findings)
        s += "\n  " + formatFinding(f);
    return s.empty() ? " none" : s;
}

// The baseline of the table below: its rows spoil the default RaceFiles, and their count of
// exactly one finding can hold only while the unspoiled set gives none.
TEST(CheckFolder, FindsNothingInAFolderTheProgramCanUse)
{
    TempFolder dir;
    RaceFiles().writeTo(dir.path());
    const std::vector<Finding> findings = check(dir.path());
    EXPECT_TRUE(findings.empty()) << listed(findings);
}

// One row of the table: how to spoil the folder, and the one finding expected for it. Either step
// may be null. Records count from 0, and record 0 of the entries file is its header; -1 marks a
// finding about the file as a whole. Messages are UTF-8 while the records hold Windows-1250 bytes,
// so "\x8Eiak" in a record is "Žiak" in the message.
struct Trouble {
    const char* what;
    std::function<void(RaceFiles&)> edit;                 // on the records before they are written
    // For what the records cannot express, such as missing files, permissions and links.
    std::function<void(const TempFolder&)> touch;         // on the folder afterwards
    Severity severity;
    const char* file;
    std::int64_t record;
    const char* message; // a part of the message
};

// The 75 bytes that a row adds to the entries file are one short of a 76-byte record, so they are
// a remainder and not one more entry.
void appendBytes(const std::string& path, const std::string& bytes)
{
    writeFile(path, readFile(path) + bytes);
}

// The record numbers rest on the default RaceFiles: two disciplines, two clubs, three athletes,
// and a header followed by three entries, of which record 2 is deleted. An added discipline or
// club is therefore record 2, an added athlete record 3 and an added entry record 4. Changing the
// defaults shifts these numbers. A row may cause one finding only, so an edit that would break
// other references must take those away as well.
const Trouble troubles[] = {
    // Files the program cannot use at all.
    {"a missing organiser file", nullptr, [](const TempFolder& d) { std::filesystem::remove(d.file("vd01.dat")); },
     Severity::Error, "vd01.dat", -1, "missing: the program reports \"File not found\""},
    {"a folder in place of a file", nullptr,
     [](const TempFolder& d) {
         // The file has to go first: a folder cannot be created under a name that a file holds.
         std::filesystem::remove(d.file("vd04.dat"));
         std::filesystem::create_directory(d.file("vd04.dat"));
     },
     Severity::Error, "vd04.dat", -1, "is not a file"},
    {"a read-only organiser file", nullptr, [](const TempFolder& d) { removeWriteBits(d.file("vd06.dat")); },
     Severity::Error, "vd06.dat", -1, "cannot open it: \"File access denied\""},
    {"a read-only entries file", nullptr, [](const TempFolder& d) { removeWriteBits(d.file("odd_torvena.dat")); },
     Severity::Error, "odd_torvena.dat", -1, "cannot open it: \"File access denied\""},
    {"a race header shorter than its record", [](RaceFiles& f) { f.race.resize(291); }, nullptr, Severity::Error,
     "vd00.dat", -1, "shorter than one record (291 of 292 bytes)"},
    {"a missing entries file in a folder the program cannot write to", nullptr,
     [](const TempFolder& d) {
         // The order matters: removing a file needs write permission on its folder, so the write
         // bits can go only afterwards.
         std::filesystem::remove(d.file("odd_torvena.dat"));
         removeWriteBits(d.path());
     },
     Severity::Error, "odd_torvena.dat", -1, "the folder is read-only"},

    // Bytes that do not follow the format.
    {"a length byte larger than its field in an organiser file",
     [](RaceFiles& f) { f.disciplines[1] = RecordBytes(76).text(0, 3, "21").text(4, 20, 21, "100 m"); }, nullptr,
     Severity::Error, "vd01.dat", 1, "name: length byte 21 is larger than the field (20)"},
    {"a length byte larger than its field in the race header",
     [](RaceFiles& f) {
         // The field at 103 has room for 10 text bytes and its length byte says 11. The date
         // itself is still the full 10 characters, so the length byte alone is wrong.
         f.race = RecordBytes(292).text(0, 40, "Jarn\xE1 cena").text(41, 20, "\x8Atadi\xF3n").text(103, 10, 11, "12.05.2024");
     },
     nullptr, Severity::Error, "vd00.dat", 0, "from: length byte 11 is larger than the field (10)"},
    {"a length byte larger than its field in a deleted entry",
     [](RaceFiles& f) { f.entries[2] = RecordBytes(76).raw(0, f.entries[2]).text(49, 3, 4, " 21"); }, nullptr,
     Severity::Error, "odd_torvena.dat", 2, "discipline: length byte 4 is larger than the field (3)"},
    {"bytes after the last whole record of an organiser file", nullptr,
     [](const TempFolder& d) { appendBytes(d.file("vd06.dat"), "12345"); }, Severity::Warning, "vd06.dat", -1,
     "5 bytes after the last whole record (48 bytes each)"},
    {"bytes after the last whole record of the entries file", nullptr,
     [](const TempFolder& d) { appendBytes(d.file("odd_torvena.dat"), std::string(75, 'x')); }, Severity::Warning,
     "odd_torvena.dat", -1, "its next entry overwrites them"},
    {"an entries file shorter than its header", [](RaceFiles& f) { f.entries = {std::string(40, '\0')}; }, nullptr,
     Severity::Warning, "odd_torvena.dat", -1, "holds no header record, only 40 bytes"},

    // Codes that the program's look-ups cannot tell apart.
    {"two disciplines with one code once it is right-aligned",
     [](RaceFiles& f) { f.disciplines.push_back(disciplineRec(" 7", "60 m", "mladsie ziacky")); }, nullptr,
     Severity::Error, "vd01.dat", 2, "code \"  7\" is also the code of record 0 \"60 m\""},
    {"two disciplines whose codes differ in letter case only",
     [](RaceFiles& f) {
         // These two replace the default disciplines, so the entries are cut to the header: the
         // default ones use the codes "  7" and " 21", which would no longer be listed and would
         // add findings.
         f.disciplines = {disciplineRec("5a", "skok", "A"), disciplineRec("5A", "hod", "B")};
         f.entries.resize(1);
     },
     nullptr, Severity::Error, "vd01.dat", 1, "code \" 5A\" is also the code of record 0 \"skok\""},
    {"two clubs with one code once it is padded",
     [](RaceFiles& f) { f.clubs.push_back(clubRec("TRNAVA    ", "TJ Druh\xE1")); }, nullptr, Severity::Error,
     "vd04.dat", 2, "code \"TRNAVA\" is also the code of record 0 \"AK Slávia Trnava\": the program cannot tell"},
    {"two clubs whose codes differ in letter case only",
     [](RaceFiles& f) { f.clubs.push_back(clubRec("Trnava", "TJ Druh\xE1")); }, nullptr, Severity::Error, "vd04.dat", 2,
     "(apart from letter case)"},

    // References to what the organiser's files do not list.
    {"an athlete of a club that is not listed",
     [](RaceFiles& f) { f.athletes.push_back(athleteRec("Nov\xFD Jozef", "2011", "SENEC", 401)); }, nullptr,
     Severity::Warning, "vd06.dat", 3, "athlete \"Nový Jozef\" is of club \"SENEC\", which vd04.dat does not list"},
    {"an athlete whose club code differs in letter case",
     [](RaceFiles& f) { f.athletes[1] = athleteRec("Hud\xE1k Peter", "2010", "trnava", 102); }, nullptr,
     Severity::Warning, "vd06.dat", 1, "is of club \"trnava\""},
    {"an entry of a club that is not listed",
     [](RaceFiles& f) { f.entries.push_back(entryRec(401, "Nov\xFD Jozef", "2011", "SENEC", "  7")); }, nullptr,
     Severity::Error, "odd_torvena.dat", 4, "the entry of \"Nový Jozef\" is for club \"SENEC\""},
    {"an entry of a discipline that is not listed",
     [](RaceFiles& f) { f.entries[3] = entryRec(301, "\x8Eiak Michal", "2009", "OCOVA", " 99"); }, nullptr,
     Severity::Error, "odd_torvena.dat", 3, "the entry of \"Žiak Michal\" is for discipline \" 99\""},
    {"an entry without a discipline",
     [](RaceFiles& f) { f.entries[1] = entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", ""); }, nullptr,
     Severity::Warning, "odd_torvena.dat", 1, "the entry of \"Kováč Ján\" has no discipline yet"},
    {"an entry whose athlete's number the club's roster no longer holds",
     [](RaceFiles& f) { f.athletes[0] = athleteRec("Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", 111); }, nullptr,
     Severity::Warning, "odd_torvena.dat", 1,
     "the entry of \"Kováč Ján\", number 101, is for club \"TRNAVA\", whose athletes in vd06.dat have no such number"},
    {"an entry whose athlete's number the roster lists under another club",
     [](RaceFiles& f) { f.athletes[2] = athleteRec("\x8Eiak Michal", "2009", "TRNAVA", 301); }, nullptr,
     Severity::Warning, "odd_torvena.dat", 3, "no such number; vd06.dat lists that number under club \"TRNAVA\""},
    {"the same athlete twice in one discipline",
     [](RaceFiles& f) { f.entries.push_back(entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", "  7")); }, nullptr,
     Severity::Warning, "odd_torvena.dat", 4,
     "the entry of \"Kováč Ján\" in discipline \"  7\" repeats record 1: the organiser gets the athlete twice"},
    {"the same athlete twice in one discipline whose code is stored otherwise aligned",
     [](RaceFiles& f) { f.entries.push_back(entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", "7")); }, nullptr,
     Severity::Warning, "odd_torvena.dat", 4, "in discipline \"7\" repeats record 1"},
    {"a repeat after a deleted one names the present entry it repeats",
     [](RaceFiles& f) {
         // Records 3, 4 and 5 are now the same athlete in the same discipline, and record 4 is
         // deleted. The finding for record 5 must name record 3, not the nearer record 4.
         f.entries.push_back(entryRec(301, "\x8Eiak Michal", "2009", "OCOVA", " 21", 0));
         f.entries.push_back(entryRec(301, "\x8Eiak Michal", "2009", "OCOVA", " 21"));
     },
     nullptr, Severity::Warning, "odd_torvena.dat", 5, "repeats record 3"},
    {"an entries file made for another race",
     [](RaceFiles& f) { f.entries[0] = entriesHeaderRec("Jarn\xE1 cena", "\x8Atadi\xF3n", "13.05.2023"); }, nullptr,
     Severity::Warning, "odd_torvena.dat", 0, "header: from \"13.05.2023\", but vd00.dat has \"12.05.2024\""},

    // The own files' names as the program treats them: a link, one to no file, a second name.
    {"an entries file that is a symbolic link", nullptr,
     [](const TempFolder& d) { elsewhere(d, "odd_torvena.dat", "mv 'OWN' 'AWAY' && ln -s 'AWAY' 'OWN'"); },
     Severity::Error, "odd_torvena.dat", -1,
     "is a symbolic link: the program never writes its own files through a link; the program reports \"File "
     "access denied\" at start"},
    {"an entries file that is a symbolic link to no file", nullptr,
     [](const TempFolder& d) { elsewhere(d, "odd_torvena.dat", "rm 'OWN' && ln -s 'AWAY' 'OWN'"); }, Severity::Error,
     "odd_torvena.dat", -1, "is a symbolic link to no file: the program neither follows it nor makes a file"},
    {"an entries file with a second name", nullptr,
     [](const TempFolder& d) { elsewhere(d, "odd_torvena.dat", "ln 'OWN' 'AWAY'"); }, Severity::Error,
     "odd_torvena.dat", -1, "has another name besides (a hard link)"},
    {"a listing that is a symbolic link", nullptr,
     [](const TempFolder& d) { elsewhere(d, "torvena.rtf", "printf x > 'AWAY' && ln -s 'AWAY' 'OWN'"); },
     Severity::Error, "torvena.rtf", -1,
     "is a symbolic link: the program never writes its own files through a link; \"Vypíš\" reports \"Nemôžem "
     "pokračovať, zrejme je spustený opis prihlášok vo Worde\""},
    {"a listing that is a symbolic link to no file", nullptr,
     [](const TempFolder& d) { elsewhere(d, "torvena.rtf", "ln -s 'AWAY' 'OWN'"); }, Severity::Error, "torvena.rtf", -1,
     "is a symbolic link to no file"},
    {"a listing with a second name", nullptr,
     [](const TempFolder& d) { elsewhere(d, "torvena.rtf", "printf x > 'AWAY' && ln 'AWAY' 'OWN'"); }, Severity::Error,
     "torvena.rtf", -1, "has another name besides (a hard link)"},

    // What the check keeps quiet about.
    {"a missing entries file in a writable folder is only a note", nullptr,
     [](const TempFolder& d) { std::filesystem::remove(d.file("odd_torvena.dat")); }, Severity::Note, "odd_torvena.dat",
     -1, "not made yet"},
    {"without the club file, athletes and entries are not all reported as of unknown clubs", nullptr,
     [](const TempFolder& d) { std::filesystem::remove(d.file("vd04.dat")); }, Severity::Error, "vd04.dat", -1,
     "missing"},
};

// GoogleTest finds this overload through the namespace of Trouble and prints the row's description
// when a test fails; without it the output would be a dump of the object's bytes.
void PrintTo(const Trouble& t, std::ostream* os)
{
    *os << t.what;
}

class CheckTrouble : public ::testing::TestWithParam<Trouble> {};

// The steps have a fixed order: edit changes the records in memory, writeTo puts them on disk, and
// touch works on the finished files. An edit made after writeTo would have no effect.
TEST_P(CheckTrouble, GivesExactlyItsOneFinding)
{
    const Trouble& t = GetParam();
    TempFolder dir;
    // Declared after dir and so destroyed before it: the links are gone by the time TempFolder
    // removes the folder.
    const LinksTakenAway linksGo;
    RaceFiles files;
    if (t.edit)
        t.edit(files);
    files.writeTo(dir.path());
    if (t.touch)
        t.touch(dir);

    const std::vector<Finding> findings = check(dir.path());
    // An ASSERT, because front() below needs at least one finding. The exact count also catches
    // side effects, for example a missing club file that makes each athlete's club look unknown.
    ASSERT_EQ(findings.size(), 1u) << listed(findings);
    const Finding& f = findings.front();
    EXPECT_EQ(f.severity, t.severity) << formatFinding(f);
    EXPECT_EQ(f.file, t.file);
    EXPECT_EQ(f.record, t.record);
    // Only a part of the message is looked for, so a row can leave out wording that does not
    // matter to it.
    EXPECT_NE(f.message.find(t.message), std::string::npos) << formatFinding(f);
}

// GoogleTest takes only letters, digits and underscores in these names and wants each name once.
// "a read-only entries file" becomes a_read_only_entries_file, so two descriptions that differ in
// punctuation alone would clash.
INSTANTIATE_TEST_SUITE_P(Folder, CheckTrouble, ::testing::ValuesIn(troubles), [](const auto& info) {
    std::string name;
    // The cast keeps a char above 127 from reaching isalnum as a negative number, for which its
    // behaviour is undefined.
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// Entries an organiser takes as they are: no finding at all.
TEST(CheckFolder, KeepsQuietAboutEntriesThatAreNoMistake)
{
    struct Case {
        const char* what;
        void (*edit)(RaceFiles&);
    };
    // The counterparts of the rows on repeats and on the roster: each case comes close to one of
    // those findings without being one. The last case erases athlete 102, whose only entry, record
    // 2, is deleted, so nothing present refers to the missing number.
    const Case cases[] = {
        {"the same athlete in two disciplines",
         [](RaceFiles& f) { f.entries.push_back(entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", " 21")); }},
        {"the same athlete again in a discipline whose first entry was deleted",
         [](RaceFiles& f) { f.entries.push_back(entryRec(102, "Hud\xE1k Peter", "2010", "TRNAVA", " 21")); }},
        {"a deleted repeat",
         [](RaceFiles& f) { f.entries.push_back(entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", "  7", 0)); }},
        {"two athletes of one club who share a number, each in the same discipline",
         [](RaceFiles& f) {
             // Number, club and discipline now equal those of record 1, and only the name and the
             // birth text differ. Those three alone must therefore not make an entry a repeat.
             f.athletes.push_back(athleteRec("Kov\xE1\xE8 Peter", "2011", "TRNAVA", 101));
             f.entries.push_back(entryRec(101, "Kov\xE1\xE8 Peter", "2011", "TRNAVA", "  7"));
         }},
        {"two clubs whose athletes share a number, each entered",
         [](RaceFiles& f) {
             // Number 101 now exists in TRNAVA and in OCOVA. Both entries are right, as a number
             // has a meaning only together with its club.
             f.athletes.push_back(athleteRec("Nov\xFD Jozef", "2011", "OCOVA", 101));
             f.entries.push_back(entryRec(101, "Nov\xFD Jozef", "2011", "OCOVA", "  7"));
         }},
        {"a deleted entry of an athlete the roster no longer holds",
         [](RaceFiles& f) { f.athletes.erase(f.athletes.begin() + 1); }},
    };
    for (const Case& c : cases) {
        // A failed EXPECT does not stop the loop, so the trace tells which case it belongs to.
        // Each case gets a fresh folder and fresh default records.
        SCOPED_TRACE(c.what);
        TempFolder dir;
        RaceFiles files;
        c.edit(files);
        files.writeTo(dir.path());
        const std::vector<Finding> findings = check(dir.path());
        EXPECT_TRUE(findings.empty()) << listed(findings);
    }
}

// The records are added in the order entries, athletes, disciplines, while the findings must come
// as vd01, vd06 and then the entries file, so the order cannot stem from the way the folder was
// built.
TEST(CheckFolder, ReportsEveryTroubleOfAFolderInFileAndRecordOrder)
{
    TempFolder dir;
    RaceFiles files;
    // This one entry has two troubles, an unlisted club and no discipline, and both are expected
    // at record 4, the error before the warning. Number 401 is in no roster either, but the count
    // of four leaves no room for a finding about that.
    files.entries.push_back(entryRec(401, "A", "2011", "SENEC", ""));
    files.athletes.push_back(athleteRec("B", "2011", "SENEC", 402));
    files.disciplines.push_back(disciplineRec("7", "beh", "x"));
    files.writeTo(dir.path());

    std::vector<std::string> lines;
    for (const Finding& f : check(dir.path()))
        lines.push_back(formatFinding(f));
    // An ASSERT, because the lines below index up to 3.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("vd01.dat:2: error: code \"  7\"")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("vd06.dat:3: warning: athlete \"B\"")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("odd_torvena.dat:4: error: the entry of \"A\" is for club")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("odd_torvena.dat:4: warning: the entry of \"A\" has no discipline")) << lines[3];
}

// Files with no records at all are only warnings, one for each of the three lists.
TEST(CheckFolder, WarnsOfOrganiserFilesWithoutRecords)
{
    TempFolder dir;
    RaceFiles files;
    files.disciplines.clear();
    files.clubs.clear();
    files.athletes.clear();
    // Only the header stays: the default entries would refer to clubs, disciplines and athletes
    // that are gone, and would add findings of their own.
    files.entries.resize(1);
    files.writeTo(dir.path());
    std::vector<std::string> lines;
    for (const Finding& f : check(dir.path()))
        lines.push_back(formatFinding(f));
    // Comparing the whole list checks the texts, their order and that nothing else is reported.
    EXPECT_EQ(lines, (std::vector<std::string>{"vd01.dat: warning: holds no disciplines: no entry can get one",
                                               "vd04.dat: warning: holds no clubs: there is no club to choose",
                                               "vd06.dat: warning: holds no athletes: no club can enter anyone"}));
}

// A failure in the middle of reading must come out as a finding that names the file, not as an
// exception or a silent stop.
TEST(CheckFolder, ReportsAFileThatFailsWhileItIsRead)
{
    TempFolder dir;
    RaceFiles().writeTo(dir.path());
    ReadOnlyFileApi real;
    // The wrapper goes around the reader only; the third argument of checkFolder stays the plain
    // system FileApi. The code 1117 given to failCall returns in the message as "I/O error 1117".
    FaultyFileApi reader(real);
    reader.failCall(FaultyFileApi::Op::Read, 1, 1117);
    const std::vector<Finding> findings = checkFolder(dir.path(), reader, systemFileApi(), systemCodePage());
    ASSERT_FALSE(findings.empty());
    // Only the first finding is compared, so the test does not settle what the check reports after
    // the failure.
    EXPECT_EQ(findings.front(), (Finding{Severity::Error, "vd00.dat", -1, "cannot be read: \"I/O error 1117\""}));
}

// Covers three outcomes: a single name in other letter case is accepted, two such names count as
// missing, and the entries file is not looked for under another case.
TEST(CheckFolder, FindsOrganiserFilesNamedInOtherLetterCaseAsTheProgramDoes)
{
    TempFolder dir;
    RaceFiles().writeTo(dir.path());
    namespace fs = std::filesystem;
    fs::rename(dir.file("vd00.dat"), dir.file("VD00.DAT"));
    fs::rename(dir.file("vd01.dat"), dir.file("Vd01.Dat"));
    fs::rename(dir.file("vd06.dat"), dir.file("VD06.DAT"));
    // Gives this file a finding, which shows that the report uses the name found on disk,
    // VD06.DAT.
    appendBytes(dir.file("VD06.DAT"), "12345");
    // Two names for the clubs, neither exact: the program finds neither.
    fs::rename(dir.file("vd04.dat"), dir.file("VD04.DAT"));
    fs::copy_file(dir.file("VD04.DAT"), dir.file("Vd04.dat"));
    // The entries file is the program's own and has only its exact name.
    fs::rename(dir.file("odd_torvena.dat"), dir.file("ODD_TORVENA.DAT"));

    std::vector<std::string> lines;
    for (const Finding& f : check(dir.path()))
        lines.push_back(formatFinding(f));
    // The renamed vd00 and vd01 appear in no line, which shows that they were found and read. The
    // missing files are reported under their usual names, as there is no single file on disk to
    // name. With the club file missing, no athlete is reported for an unknown club.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "vd04.dat: error: missing: the program reports \"File not found\"",
                         "VD06.DAT: warning: 5 bytes after the last whole record (48 bytes each): the program "
                         "ignores them; the file may be cut short",
                         "odd_torvena.dat: note: not made yet: the program creates it at its first start in this folder",
                     }));
}

// The entries file is removed first, since that is the case in which the program itself would
// create one.
TEST(CheckFolder, ChangesNothingInTheFolder)
{
    TempFolder dir;
    RaceFiles files;
    files.entries.resize(1);
    files.writeTo(dir.path());
    std::filesystem::remove(dir.file("odd_torvena.dat"));
    const std::string names[] = {"vd00.dat", "vd01.dat", "vd04.dat", "vd06.dat"};
    std::vector<std::string> before;
    for (const std::string& n : names)
        before.push_back(readFile(dir.file(n)));

    // The findings are dropped on purpose; what counts here is the state of the folder afterwards.
    check(dir.path());

    EXPECT_FALSE(fileExists(dir.file("odd_torvena.dat"))) << "the check must not make the entries file";
    for (std::size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(readFile(dir.file(names[i])), before[i]) << names[i];
    // Four files are left of the five written. The count catches an extra file of another name,
    // which the comparisons above would miss.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

} // namespace
} // namespace torvena
