// The program's own files, the entries file and the listing's text file, against the other
// programs that work in the same folder: a file moved, removed or replaced while it is open here
// takes nothing more, and a name that is a link or a second name of a file elsewhere is never
// opened. The changes are made by a Unix program, also under Wine, where only one can make them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "data/entries_file.h"
#include "data/errors.h"
#include "data/text_file.h"
#include "support/faulty_file_api.h"
#include "support/file_bytes.h"
#include "support/other_program.h"
#include "support/temp_folder.h"

namespace torvena::test {
namespace {

// One way another program changes the file at `name`: a script for the Unix shell, in which NAME
// stands for the file's Unix name and AWAY for a name beside it that keeps the old file.
struct Change {
    const char* what;
    const char* script;
    bool keptAway;   // the old file is at AWAY afterwards
    bool copyAtName; // the name holds a copy of the old file, else "other" or nothing
    bool removed;    // nothing is at the name
};

const Change Changes[] = {
    {"removed", "rm 'NAME'", false, false, true},
    {"moved away and a copy put in its place", "mv 'NAME' 'AWAY' && cp 'AWAY' 'NAME'", true, true, false},
    {"replaced by a file moved over it", "printf other > 'NAME.new' && mv 'NAME.new' 'NAME'", false, false, false},
    {"replaced while a second name keeps it", "ln 'NAME' 'AWAY' && printf other > 'NAME.new' && mv 'NAME.new' 'NAME'",
     true, false, false},
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

std::string withNames(std::string script, const std::string& name, const std::string& away)
{
    for (const auto& [word, path] : {std::pair<std::string, std::string>{"NAME", name}, {"AWAY", away}})
        for (std::size_t at = script.find(word); at != std::string::npos; at = script.find(word, at + path.size()))
            script.replace(at, word.size(), path);
    return script;
}

void applyChange(const Change& c, const std::string& path, const std::string& away)
{
    runAsAnotherProgram(withNames(c.script, unixPathOf(path), unixPathOf(away)));
    ASSERT_EQ(fileExists(path), !c.removed) << "the other program did not do its part";
    ASSERT_EQ(fileExists(away), c.keptAway) << "the other program did not do its part";
}

// What the file at the name and the old file hold after the program tried its change.
void expectUntouched(const Change& c, const std::string& path, const std::string& away, const std::string& before)
{
    if (c.removed)
        EXPECT_FALSE(fileExists(path));
    else
        EXPECT_EQ(readFile(path), c.copyAtName ? before : std::string("other"));
    if (c.keptAway) {
        EXPECT_EQ(readFile(away), before);
    }
}

template <typename Action>
void expectRefusedAsReplaced(Action&& action, const char* text)
{
    try {
        action();
        ADD_FAILURE() << "the change went through";
    } catch (const FileReplacedError& e) {
        if (text) {
            EXPECT_STREQ(e.what(), text);
        }
    }
}

class OwnFileChanged : public ::testing::TestWithParam<Change> {};

TEST_P(OwnFileChanged, TheEntriesFileTakesNoChangeAndTheUserIsToldWhy)
{
    const Change& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    const std::string away = folder.file("kept-by-a-sync-tool.dat");
    TRaceHeaderRec race{};
    race.RaceName.assign("Beh");
    EntriesFile entries(systemFileApi(), path, race);
    entries.createIfMissing();
    entries.open();
    entries.appendEntry(401, "Kov\xE1\xE8", "2011", "ZIL");
    entries.appendEntry(402, "Nov\xE1k", "2012", "ZIL");
    const std::string before = readFile(path);
    applyChange(c, path, away);

    expectRefusedAsReplaced([&] { entries.appendEntry(403, "Hrach", "2011", "ZIL"); }, EntriesFileReplacedText);
    expectRefusedAsReplaced([&] { entries.setDiscipline(1, "HJ"); }, EntriesFileReplacedText);
    expectRefusedAsReplaced([&] { entries.withdraw(2); }, EntriesFileReplacedText);
    expectRefusedAsReplaced([&] { entries.requireFileAtItsName(); }, EntriesFileReplacedText);
    // Reading goes on from the file that is open.
    entries.readRecord(2);
    EXPECT_EQ(entries.EntryBuffer.entry.AthleteNo.get(), 402);
    expectUntouched(c, path, away, before);
}

// A change whose caller checked the file just before may take that check for its own, but not
// once it had to wait for another program's lock: the file is moved or replaced during the wait.
TEST_P(OwnFileChanged, AChangeThatWaitedForTheLockChecksTheFileAgain)
{
    const Change& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    const std::string away = folder.file("kept-by-a-sync-tool.dat");
    FaultyFileApi api;
    TRaceHeaderRec race{};
    EntriesFile entries(api, path, race);
    entries.createIfMissing();
    entries.open();
    entries.appendEntry(401, "Kov\xE1\xE8", "2011", "ZIL");
    entries.appendEntry(402, "Nov\xE1k", "2012", "ZIL");
    const std::string before = readFile(path);
    // The other program holds the lock at the first try and changes the file meanwhile.
    struct ChangingWait final : LockWait {
        std::function<void()> meanwhile;
        int pauses = 0;
        void pause(std::chrono::milliseconds) override
        {
            if (pauses++ == 0)
                meanwhile();
        }
    } wait;
    wait.meanwhile = [&] { applyChange(c, path, away); };
    entries.setLockWait(wait);

    using Known = EntriesFile::FileAtName;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"set a discipline", [&] { entries.setDiscipline(1, "HJ", Known::CheckedJustNow); }},
        {"withdraw", [&] { entries.withdraw(2, Known::CheckedJustNow); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        if (wait.pauses == 0) {
            ASSERT_NO_THROW(entries.requireFileAtItsName()) << "the file changed too soon";
        }
        api.failCall(FaultyFileApi::Op::Lock, 1, io::LockViolation);
        const int pausesBefore = wait.pauses;
        expectRefusedAsReplaced(change, EntriesFileReplacedText);
        EXPECT_GT(wait.pauses, pausesBefore) << "the change did not wait for the lock";
    }
    expectUntouched(c, path, away, before);
}

TEST_P(OwnFileChanged, TheListingTakesNoMoreLines)
{
    const Change& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("torvena.rtf");
    const std::string away = folder.file("torvena-old.rtf");
    TextFile text(systemFileApi(), 1); // every line goes to the file at once
    text.create(path);
    text.writeLine("first");
    const std::string before = readFile(path);
    ASSERT_EQ(before, "first\r\n");
    applyChange(c, path, away);

    expectRefusedAsReplaced([&] { text.writeLine("second"); }, nullptr);
    text.close();
    expectUntouched(c, path, away, before);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, OwnFileChanged, ::testing::ValuesIn(Changes), [](const auto& info) {
    std::string name;
    for (const char* at = info.param.what; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
});

TEST(OwnFileChanged, AFileLeftInPlaceTakesEveryChange)
{
    TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    TRaceHeaderRec race{};
    EntriesFile entries(systemFileApi(), path, race);
    entries.createIfMissing();
    entries.open();
    // Another program only reads it, and touches a file beside it.
    runAsAnotherProgram("cat '" + unixPathOf(path) + "' > '" + unixPathOf(folder.file("copy.dat")) + "'");
    EXPECT_EQ(entries.appendEntry(401, "Kov\xE1\xE8", "2011", "ZIL"), 1);
    entries.setDiscipline(1, "HJ");
    entries.withdraw(1);
    EXPECT_NO_THROW(entries.requireFileAtItsName());
    EXPECT_EQ(readFile(path).size(), 2 * sizeof(TEntryRec));
}

// A name in the race folder that leads to a file elsewhere, made by a Unix program.
struct LinkCase {
    const char* what;
    const char* script; // NAME: the own file's name; AWAY: a file elsewhere
    bool targetMade;    // AWAY holds "precious" before and after
    FileApi::NameHolds holds;
    // Wine hides a link to no file from every Windows call that looks at a name; only creating a
    // file there shows that something is in the way.
    FileApi::NameHolds holdsUnderWine;
};

const LinkCase Links[] = {
    {"a symbolic link to a file elsewhere", "printf precious > 'AWAY' && ln -s 'AWAY' 'NAME'", true,
     FileApi::NameHolds::SymbolicLink, FileApi::NameHolds::SymbolicLink},
    {"a symbolic link to no file", "ln -s 'AWAY' 'NAME'", false, FileApi::NameHolds::DanglingLink,
     FileApi::NameHolds::Nothing},
    {"a second name of a file elsewhere", "printf precious > 'AWAY' && ln 'AWAY' 'NAME'", true,
     FileApi::NameHolds::HardLinkedFile, FileApi::NameHolds::HardLinkedFile},
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }

class OwnFileName : public ::testing::TestWithParam<LinkCase> {};

TEST_P(OwnFileName, IsRefusedAndTheFileElsewhereStaysAsItWas)
{
    const LinkCase& c = GetParam();
#ifdef _WIN32
    const FileApi::NameHolds holds = c.holdsUnderWine;
#else
    const FileApi::NameHolds holds = c.holds;
#endif
    TempFolder folder;
    TempFolder elsewhere;
    const std::string target = elsewhere.file("precious.txt");
    for (const char* own : {EntriesFileName, "torvena.rtf"}) {
        SCOPED_TRACE(own);
        const std::string path = folder.file(own);
        runAsAnotherProgram(withNames(c.script, unixPathOf(path), unixPathOf(target)));
        EXPECT_EQ(systemFileApi().whatNameHolds(path), holds);
        if (std::string(own) == EntriesFileName) {
            TRaceHeaderRec race{};
            EntriesFile entries(systemFileApi(), path, race);
            try {
                entries.createIfMissing();
                entries.open();
                ADD_FAILURE() << "opened";
            } catch (const IoError& e) {
                EXPECT_EQ(e.code(), io::AccessDenied);
            }
            EXPECT_FALSE(entries.isOpen());
        } else {
            TextFile text(systemFileApi());
            try {
                text.create(path);
                ADD_FAILURE() << "created";
            } catch (const IoError& e) {
                EXPECT_EQ(e.code(), io::AccessDenied);
            }
        }
        if (c.targetMade) {
            EXPECT_EQ(readFile(target), "precious");
        } else {
            EXPECT_FALSE(fileExists(target));
        }
        EXPECT_EQ(systemFileApi().whatNameHolds(path), holds) << "the name was changed";
        runAsAnotherProgram("rm -f '" + unixPathOf(path) + "' '" + unixPathOf(target) + "'");
    }
}

INSTANTIATE_TEST_SUITE_P(LeadingElsewhere, OwnFileName, ::testing::ValuesIn(Links), [](const auto& info) {
    std::string name;
    for (const char* at = info.param.what; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
});

TEST(OwnFileName, APlainFileAndNothingAreWhatTheyAre)
{
    TempFolder folder;
    const std::string path = folder.file(EntriesFileName);
    EXPECT_EQ(systemFileApi().whatNameHolds(path), FileApi::NameHolds::Nothing);
    writeFile(path, "x");
    EXPECT_EQ(systemFileApi().whatNameHolds(path), FileApi::NameHolds::File);
    EXPECT_EQ(systemFileApi().whatNameHolds(folder.path()), FileApi::NameHolds::Other);
}

} // namespace
} // namespace torvena::test
