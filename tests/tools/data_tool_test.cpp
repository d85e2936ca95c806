// The torvena-data command run as a user runs it: its commands, exit codes and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/file_api.h"
#include "data_fixture.h"
#include "output/listing_document.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "tool_run.h"

namespace torvena {
namespace {

using test::TempFolder;
using test::writeFile;
using tools_test::clubRec;
using tools_test::entryRec;
using tools_test::joined;
using tools_test::RaceFiles;
using tools_test::ToolRun;

// Every test below gets its results from this call: exit code, standard output and standard error
// are kept apart in the ToolRun.
ToolRun torvenaData(const std::vector<std::string>& args)
{
    return tools_test::runTool(TORVENA_DATA_PATH, args);
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(DataTool, WritesTheSampleThenDumpsAndChecksIt)
{
    TempFolder dir;
    const std::string race = dir.file("race");
    const ToolRun sample = torvenaData({"sample", race});
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    EXPECT_EQ(std::filesystem::file_size(race + "/vd06.dat"), 120u * 48);

    const ToolRun clubs = torvenaData({"dump", race + "/vd04.dat"});
    ASSERT_EQ(clubs.exitCode, 0) << clubs.err;
    EXPECT_TRUE(clubs.out.starts_with(race + "/vd04.dat: clubs, 8 records of 52 bytes\n")) << clubs.out;
    // The gap between the columns is part of the expectation: six spaces here, among eight clubs,
    // but two where TRNAVA is the only record, as in the test of --kind. A change of the sample's
    // codes can move this text.
    EXPECT_TRUE(has(clubs.out, "\"TRNAVA\"      \"AK Slávia Trnava\"")) << clubs.out;

    const ToolRun csv = torvenaData({"dump", "--csv", race + "/vd06.dat"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 121) << "the column names and one line per athlete";

    const ToolRun checked = torvenaData({"check", race});
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    // `sample` leaves out odd_torvena.dat, and `check` counts that as a note, which keeps the exit
    // code at 0. The whole output is compared, so a further message about the sample fails the
    // test.
    EXPECT_EQ(checked.out, "odd_torvena.dat: note: not made yet: the program creates it at its first start in this folder\n" +
                               race + ": 0 errors, 0 warnings, 1 note\n");
}

// Each case spoils a fresh copy of the fixture in memory, writes it to its own folder and runs
// `check` there. One error is enough for exit code 1; warnings alone leave it at 0. The first case
// changes nothing and shows that the counts in the others come from what was added.
TEST(DataTool, CheckExitsNonZeroOnErrorsOnly)
{
    struct Case {
        const char* what;
        void (*spoil)(RaceFiles&);
        int exitCode;
        const char* summary;
    };
    // The entry for SENEC names a club the fixture lacks, which is the error, and has no
    // discipline, which is the warning. OCOVA is already in the fixture, so adding it twice more
    // makes two errors, not one.
    const Case cases[] = {
        {"nothing wrong", [](RaceFiles&) {}, 0, ": no problems found\n"},
        {"a warning", [](RaceFiles& f) { f.entries.push_back(entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", "")); }, 0,
         ": 0 errors, 1 warning, 0 notes\n"},
        {"warnings about entries",
         [](RaceFiles& f) {
             // Repeats record 1, athlete 101 in discipline "  7", which gives the first warning.
             // Number 909 in the next line is no athlete of TRNAVA and gives the second; its
             // discipline " 21" exists and adds none.
             f.entries.push_back(entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", "  7"));
             f.entries.push_back(entryRec(909, "A", "1", "TRNAVA", " 21"));
         },
         0, ": 0 errors, 2 warnings, 0 notes\n"},
        {"an error and a warning", [](RaceFiles& f) { f.entries.push_back(entryRec(1, "A", "1", "SENEC", "")); }, 1,
         ": 1 error, 1 warning, 0 notes\n"},
        {"two errors", [](RaceFiles& f) { f.clubs.push_back(clubRec("OCOVA", "x")); f.clubs.push_back(clubRec("OCOVA", "y")); }, 1,
         ": 2 errors, 0 warnings, 0 notes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        RaceFiles files;
        c.spoil(files);
        files.writeTo(dir.path());
        const ToolRun r = torvenaData({"check", dir.path()});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_TRUE(r.out.ends_with(dir.path() + c.summary)) << r.out;
    }
}

TEST(DataTool, DumpTakesTheKindFromTheOptionWhenTheNameDoesNotTell)
{
    TempFolder dir;
    // The file holds one club record of 52 bytes, but its name does not say so. Without --kind
    // such a name is refused, as notes.txt is in FailsWithAClearMessage.
    writeFile(dir.file("clubs-from-mail.bin"), clubRec("TRNAVA", "AK"));
    const ToolRun named = torvenaData({"dump", "--kind", "clubs", dir.file("clubs-from-mail.bin")});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_TRUE(has(named.out, ": clubs, 1 record of 52 bytes\n")) << named.out;

    // The option wins over the name, also written as --kind=KIND after the file.
    writeFile(dir.file("vd01.dat"), clubRec("TRNAVA", "AK"));
    // The name vd01.dat stands for disciplines, whose records have 76 bytes, yet the file holds
    // one club of 52. The row comes out right only if --kind decides; the kind is given here as
    // vd04, which means the same as `clubs`.
    const ToolRun forced = torvenaData({"dump", dir.file("vd01.dat"), "--kind=vd04"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_TRUE(has(forced.out, "\"TRNAVA\"  \"AK\"")) << forced.out;
}

// A listing document as the program writes it, line by line (Windows-1250).
void writeListing(const std::string& path, const std::vector<std::string>& lines)
{
    // The calls have an order: `create` first, then the lines, then `finish`. A document that
    // stops before its end is refused by `dump` as incomplete, so `finish` must run before the
    // file is read.
    ListingDocument document(systemFileApi());
    document.create(path);
    for (const std::string& line : lines)
        document.writeLine(line);
    document.finish();
}

TEST(DataTool, DumpPrintsTheListingsTextInUtf8)
{
    TempFolder dir;
    // The first line has braces and a backslash, which RTF uses as its own marks, so they must be
    // escaped in the file and come back as plain characters. Empty lines and trailing spaces are
    // included because the dump has to keep them too.
    const std::vector<std::string> lines = {
        "Jarn\xE1 cena {\\} \x8Atadi\xF3n  12.05.2027", "", "Opis prihl\xE1\x9Aky", "", std::string(79, '-'),
        "\x8AK \x8Eilina                               ",
        "     \xCF" "urica J\xE1n             2011       skok do dia\xBEky        star\x9Aie \x9Eia\xE8ky    "};
    const std::string text = "Jarná cena {\\} Štadión  12.05.2027\n\nOpis prihlášky\n\n" + std::string(79, '-') +
                             "\nŠK Žilina                               \n"
                             "     Ďurica Ján             2011       skok do diaľky        staršie žiačky    \n";
    writeListing(dir.file("TORVENA.RTF"), lines);
    writeListing(dir.file("listing-from-mail.doc"), lines);
    // The first run takes the kind from the name, here in capitals and in FailsWithAClearMessage
    // in small letters; the second takes it from --kind.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dump", dir.file("TORVENA.RTF")},
          std::vector<std::string>{"dump", "--kind", "listing", dir.file("listing-from-mail.doc")}}) {
        SCOPED_TRACE(tools_test::joinedArgs(args));
        const ToolRun r = torvenaData(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, text);
    }
}

TEST(DataTool, FailsWithAClearMessage)
{
    TempFolder dir;
    writeFile(dir.file("notes.txt"), "x");
    // A listing that stopped half way (the listing's own message was shown), the plain text an
    // earlier version wrote, and a document in another code page.
    writeFile(dir.file("torvena.rtf"), std::string(ListingDocumentOpening) + "\r\nJarn\\'e1 cena\\par\r\n");
    // A second torvena.rtf needs its own folder, since the dump takes the kind from this name and
    // the unfinished listing above already has it.
    std::filesystem::create_directory(dir.file("old"));
    writeFile(dir.file("old/torvena.rtf"), "Jarn\xE1 cena  12.05.2027\r\n");
    writeFile(dir.file("letter.rtf"), "{\\rtf1\\ansi Dear\\par}");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit code 2 means that the command line is wrong, 1 that it was understood but the file or
    // folder cannot be used. The command line is judged first: vd01.dat and vd04.dat do not exist
    // here, yet --tsv or a second file gives 2, and --csv with the unfinished torvena.rtf gives 2
    // and not the message about its groups.
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"show"}, 2, "unknown command show"},
        {{"dump"}, 2, "dump needs a file"},
        {{"dump", dir.file("notes.txt")}, 2, "cannot tell the kind of " + dir.file("notes.txt")},
        {{"dump", "--kind", "teams", dir.file("notes.txt")}, 2, "unknown kind \"teams\""},
        {{"dump", dir.file("notes.txt"), "--kind"}, 2, "--kind needs a kind"},
        {{"dump", "--tsv", dir.file("vd01.dat")}, 2, "unknown option --tsv"},
        {{"dump", dir.file("vd01.dat"), dir.file("vd04.dat")}, 2, "dump takes one file"},
        {{"dump", dir.file("vd01.dat")}, 1, "cannot read " + dir.file("vd01.dat") + ": File not found"},
        {{"dump", "--kind", "race", dir.path()}, 1, dir.path() + " is a folder"},
        {{"dump", dir.file("torvena.rtf")}, 1,
         dir.file("torvena.rtf") + " is not a complete RTF document: it ends before its groups close"},
        {{"dump", dir.file("old/torvena.rtf")}, 1, "is not a complete RTF document: it does not begin with {\\rtf1"},
        {{"dump", "--kind=Listing", dir.file("letter.rtf")}, 1, "in code page 1252, a listing is in 1250"},
        {{"dump", "--csv", dir.file("torvena.rtf")}, 2, "--csv is for the data files"},
        {{"check"}, 2, "check needs a folder"},
        {{"check", dir.file("gone")}, 1, dir.file("gone") + ": no such folder"},
        {{"sample"}, 2, "torvena-data sample: no folder given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tools_test::joinedArgs(c.args));
        const ToolRun r = torvenaData(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_TRUE(has(r.err, c.message)) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(DataTool, HelpNamesEveryCommand)
{
    const ToolRun r = torvenaData({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* command : {"torvena-data dump", "torvena-data check", "torvena-data sample"})
        EXPECT_TRUE(has(r.out, command)) << command;
}

// GNU style: --help and --version print to standard output and exit with 0, --help also among a
// command's arguments; the usage says which CSV form --csv alone writes here.
TEST(DataTool, HelpAndVersionGoToStandardOutputWithExitStatus0)
{
#ifdef _WIN32
    const std::string csvDefault = "Without FORM:\n        excel on this system.";
#else
    const std::string csvDefault = "Without FORM:\n        plain on this system.";
#endif
    const ToolRun help = torvenaData({"--help"});
    // `dump --csv --help` has no file and `check --help` no folder, but the request for help goes
    // before those complaints, so the exit code is 0 and not 2.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
                                                 std::vector<std::string>{"help"},
                                                 std::vector<std::string>{"dump", "--csv", "--help"},
                                                 std::vector<std::string>{"check", "--help"}}) {
        SCOPED_TRACE(tools_test::joinedArgs(args));
        const ToolRun r = torvenaData(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.starts_with("usage: torvena-data dump [--csv[=FORM]] [--kind KIND] FILE\n")) << r.out;
        EXPECT_TRUE(has(r.out, "       torvena-data --help | --version\n")) << r.out;
        EXPECT_TRUE(has(r.out, csvDefault)) << r.out;
        EXPECT_EQ(r.out, help.out);
    }
    std::size_t widest = 0;
    // `at` is the start of a line and `next` the place of its line end, so next - at is the length
    // in bytes without the '\n'. For "ab\ncde\n" the loop sees 2 - 0 = 2 and 6 - 3 = 3, then stops
    // with `at` at 7, the size.
    for (std::size_t at = 0, next; at < help.out.size(); at = next + 1) {
        next = help.out.find('\n', at);
        widest = std::max(widest, next - at);
    }
    EXPECT_LE(widest, 80u) << "the usage fits a terminal of 80 columns";

    const ToolRun version = torvenaData({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_TRUE(version.out.starts_with("torvena-data (Torvena) 1.5\nCopyright (c) 2026 the Torvena developers\n"))
        << version.out;
    EXPECT_TRUE(has(version.out, "\nLicense MIT: ")) << version.out;
}

// A wrong command line: the reason and where to find the usage on standard error, in two lines,
// nothing on standard output, exit status 2.
TEST(DataTool, AWrongCommandLineSaysWhyAndPointsToHelp)
{
    TempFolder dir;
    writeFile(dir.file("vd04.dat"), clubRec("TRNAVA", "AK"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An empty form, --csv=, is an error and not the same as --csv alone. In the listing case
    // --kind outweighs the name vd04.dat, which by itself stands for clubs and would allow CSV.
    const Case cases[] = {
        {{}, "no command given"},
        {{"--version", "dump"}, "--version takes no further arguments"},
        {{"--verbose"}, "unknown command --verbose"},
        {{"dump", "--csv=xlsx", dir.file("vd04.dat")}, "unknown CSV form \"xlsx\"; use --csv=excel or --csv=plain"},
        {{"dump", "--csv=", dir.file("vd04.dat")}, "unknown CSV form \"\"; use --csv=excel or --csv=plain"},
        {{"dump", "--csv=excel", "--kind=listing", dir.file("vd04.dat")},
         "--csv is for the data files; the listing is printed as its text"},
        {{"check", dir.path(), dir.path()}, "check takes one folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tools_test::joinedArgs(c.args));
        const ToolRun r = torvenaData(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "torvena-data: " + c.message + "\nTry 'torvena-data --help' for more information.\n");
        EXPECT_EQ(r.out, "");
    }
}

// The CSV forms, byte for byte: the same on both systems when named; --csv alone writes what the
// system's spreadsheet reads, Excel's form on Windows.
TEST(DataTool, DumpWritesTheCsvFormThatIsAskedFor)
{
    TempFolder dir;
    // The two names need different care: the comma in the first puts the field in quotes, and the
    // equals sign that starts the second gets an apostrophe before it, since a spreadsheet would
    // take the cell for a formula.
    writeFile(dir.file("vd04.dat"), joined({clubRec("TRNAVA", "AK Sl\xE1via, Trnava"), clubRec("OCOVA", "=Ocov\xE1")}));
    const std::string plain = "record,code,name\n0,TRNAVA,\"AK Slávia, Trnava\"\n1,OCOVA,'=Ocová\n";
    const std::string excel = "\xEF\xBB\xBFrecord,code,name\r\n0,TRNAVA,\"AK Slávia, Trnava\"\r\n1,OCOVA,'=Ocová\r\n";
#ifdef _WIN32
    const std::string systems = excel;
#else
    const std::string systems = plain;
#endif
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"dump", "--csv=plain", dir.file("vd04.dat")}, plain},
        {{"dump", "--csv=excel", dir.file("vd04.dat")}, excel},
        {{"dump", dir.file("vd04.dat"), "--csv=excel", "--csv=plain"}, plain},
        {{"dump", "--csv", dir.file("vd04.dat")}, systems},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tools_test::joinedArgs(c.args));
        const ToolRun r = torvenaData(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }

    // The entries file's one table, in Excel's form: every line ends in CRLF, the mark comes once.
    RaceFiles files;
    // This writes vd04.dat as well, over the two clubs that the table above expects, so it has to
    // come after those runs.
    files.writeTo(dir.path());
    const ToolRun entries = torvenaData({"dump", "--csv=excel", dir.file("odd_torvena.dat")});
    ASSERT_EQ(entries.exitCode, 0) << entries.err;
    ASSERT_TRUE(entries.out.starts_with("\xEF\xBB\xBFrecord,form,active,")) << entries.out;
    EXPECT_EQ(entries.out.find("\xEF\xBB\xBF", 3), std::string::npos);
    // The entry that the fixture marks as deleted is printed too: 1 line of names + 1 header + 3
    // entries = 5.
    EXPECT_EQ(std::count(entries.out.begin(), entries.out.end(), '\n'), 5) << "column names, the header, three entries";
    EXPECT_EQ(std::count(entries.out.begin(), entries.out.end(), '\r'), 5);
    // A line end translated once more by a text-mode stream on Windows would become "\r\r\n" and
    // show here.
    EXPECT_EQ(entries.out.find("\r\r"), std::string::npos);
    EXPECT_TRUE(entries.out.ends_with("\r\n"));
}

// Warnings about entries, each with its record, do not change the exit status.
TEST(DataTool, CheckPrintsEntryWarningsWithTheirRecords)
{
    TempFolder dir;
    RaceFiles files;
    // The header is record 0 and the fixture's entries are 1 to 3, so this one becomes record 4
    // and the next record 5, the numbers after the file name in the expected output.
    files.entries.push_back(entryRec(101, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", "  7"));
    // One record with two warnings: number 909 is unknown in TRNAVA, and the discipline is empty.
    files.entries.push_back(entryRec(909, "Kov\xE1\xE8 J\xE1n", "2009", "TRNAVA", ""));
    files.writeTo(dir.path());
    const ToolRun r = torvenaData({"check", dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "odd_torvena.dat:4: warning: the entry of \"Kováč Ján\" in discipline \"  7\" repeats record 1: the "
              "organiser gets the athlete twice in that discipline\n"
              "odd_torvena.dat:5: warning: the entry of \"Kováč Ján\", number 909, is for club \"TRNAVA\", whose "
              "athletes in vd06.dat have no such number; the organiser may not find the athlete\n"
              "odd_torvena.dat:5: warning: the entry of \"Kováč Ján\" has no discipline yet\n" +
                  dir.path() + ": 0 errors, 3 warnings, 0 notes\n");
}

} // namespace
} // namespace torvena
