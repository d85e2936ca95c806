// Where the program works: the command line's race folder, or a race file's folder, or the folder
// it was started in; every other command line refused before anything is opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "form/start_folder.h"
#include "support/memory_file_api.h"

namespace torvena {
namespace {

// A few names and what they are.
PathKind kindIn(const std::string& name)
{
    // Names are matched exactly, letter case included, and a name not listed counts as missing.
    // "race/vd00.dat.bak" and "race/torvena.rtf" are listed as files so that their refusal rests
    // on the name and not on a missing file.
    static const std::map<std::string, PathKind> kinds = {
        {"race", PathKind::Folder},
        {"/home/klub/Preteky 2027, Žilina", PathKind::Folder},
        {"race/vd00.dat", PathKind::File},
        {"race/VD06.DAT", PathKind::File},
        {"race/odd_torvena.dat", PathKind::File},
        {"race/torvena.rtf", PathKind::File},
        {"Vd01.Dat", PathKind::File},
        {"/vd00.dat", PathKind::File},
        {"C:\\Preteky\\VD04.DAT", PathKind::File},
        {"race/vd00.dat.bak", PathKind::File},
        {"/dev/null", PathKind::Other},
    };
    const auto found = kinds.find(name);
    return found == kinds.end() ? PathKind::Missing : found->second;
}

TEST(StartFolder, TheCommandLineNamesTheFolderToWorkIn)
{
    // The same "C:\\Preteky\\VD04.DAT" stands here twice: with "\\/" as separators it splits into
    // the folder "C:\\Preteky" and an organiser's file, with "/" alone it is one long file name
    // that matches no organiser's file and is refused.
    const struct {
        std::vector<std::string> arguments;
        const char* separators;
        StartRequest::Kind kind;
        std::string folder;  // for a folder
        std::string message; // a part of the message, for a refusal
    } cases[] = {
        {{}, "/", StartRequest::Here, "", ""},
        {{"race"}, "/", StartRequest::Folder, "race", ""},
        {{"/home/klub/Preteky 2027, Žilina"}, "/", StartRequest::Folder, "/home/klub/Preteky 2027, Žilina", ""},
        // An organiser's file in any letter case, or the entries file: its folder.
        {{"race/vd00.dat"}, "/", StartRequest::Folder, "race", ""},
        {{"race/VD06.DAT"}, "/", StartRequest::Folder, "race", ""},
        {{"race/odd_torvena.dat"}, "/", StartRequest::Folder, "race", ""},
        {{"Vd01.Dat"}, "/", StartRequest::Folder, ".", ""},
        {{"/vd00.dat"}, "/", StartRequest::Folder, "/", ""},
        {{"C:\\Preteky\\VD04.DAT"}, "\\/", StartRequest::Folder, "C:\\Preteky", ""},
        // A backslash is part of a name where it is no separator.
        {{"C:\\Preteky\\VD04.DAT"}, "/", StartRequest::Refused, "", "nie je priečinok pretekov ani"},
        {{"race/torvena.rtf"}, "/", StartRequest::Refused, "", "„race/torvena.rtf“ nie je priečinok pretekov ani"},
        {{"race/vd00.dat.bak"}, "/", StartRequest::Refused, "", "vd00.dat.bak“ nie je"},
        {{"chyba"}, "/", StartRequest::Refused, "", "Priečinok pretekov „chyba“ neexistuje."},
        {{"/dev/null"}, "/", StartRequest::Refused, "", "„/dev/null“ nie je priečinok pretekov."},
        {{""}, "/", StartRequest::Refused, "", "prázdne"},
        {{"race", "race"}, "/", StartRequest::Refused, "", "nanajvýš s jedným"},
        {{"--verzia"}, "/", StartRequest::Refused, "", "Neznáma voľba „--verzia“"},
        {{"--help"}, "/", StartRequest::Help, "", ""},
        // The menu entry's option: alone, the chooser; with the file manager's file, that file.
        {{"--choose-folder"}, "/", StartRequest::Choose, "", ""},
        {{"--choose-folder", "race/VD06.DAT"}, "/", StartRequest::Folder, "race", ""},
        {{"--choose-folder", "chyba"}, "/", StartRequest::Refused, "", "neexistuje"},
        {{"-h"}, "/", StartRequest::Help, "", ""},
    };
    for (const auto& c : cases) {
        // front() on an empty vector is undefined, so the case without arguments gets a label of
        // its own.
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
        const StartRequest r = startRequest(c.arguments, kindIn, c.separators);
        EXPECT_EQ(r.kind, c.kind) << what;
        EXPECT_EQ(r.folder, c.folder) << what;
        // An empty expected part is found at position 0 in any text, so this line checks the
        // wording of refusals; the next one makes sure that the other kinds, Help and Choose among
        // them, carry no message at all.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << what << ": " << r.message;
        EXPECT_EQ(r.message.empty(), c.kind != StartRequest::Refused) << what;
    }
}

TEST(StartFolder, TheChooserRemembersTheLastFoldersFirst)
{
    // No limit is passed here, so the default one applies.
    EXPECT_EQ(rememberedFolders({}, "/a"), (std::vector<std::string>{"/a"}));
    // "/a" was already in the list: it moves to the front and does not appear twice, while the
    // others keep their order.
    EXPECT_EQ(rememberedFolders({"/b", "/a", "/c"}, "/a"), (std::vector<std::string>{"/a", "/b", "/c"}));
    // With a limit of 3 the empty entry is dropped without using up a place: "/a", "/b" and "/c"
    // fill the list and "/d" falls off the end.
    EXPECT_EQ(rememberedFolders({"/b", "", "/c", "/d"}, "/a", 3), (std::vector<std::string>{"/a", "/b", "/c"}));
}

TEST(StartFolder, ARaceFolderHoldsTheRaceHeaderInAnyLetterCase)
{
    test::MemoryFileApi files;
    files.put("capitals/VD00.DAT", "x");
    files.put("exact/vd00.dat", "x");
    files.put("other/vd01.dat", "x");
    EXPECT_TRUE(holdsRaceHeader(files, "capitals"));
    EXPECT_TRUE(holdsRaceHeader(files, "exact"));
    EXPECT_FALSE(holdsRaceHeader(files, "other"));
    EXPECT_FALSE(holdsRaceHeader(files, "none"));
    EXPECT_NE(noRaceHeaderMessage("/home/klub").find("\xE2\x80\x9E/home/klub\xE2\x80\x9C"), std::string::npos);
}

// Both kinds of error box go into one list, so the test counts them together. Information boxes
// leave no trace, and every question is answered with No.
class RecordingDialogs final : public Dialogs {
public:
    std::vector<std::string> errors;
    void showError(const std::string&, const std::string& text) override { errors.push_back(text); }
    void showErrorMessage(const std::string&, const std::string& text) override { errors.push_back(text); }
    void showInformation(const std::string&, const std::string&) override {}
    bool askWhetherTo(const std::string&, const std::string&) override { return false; }
};

// The menu start: the user's picks in turn (nothing for cancel), where the chooser was shown each
// time, and what was remembered.
TEST(StartFolder, TheMenuStartAsksUntilARaceFolderIsPickedOrTheUserCancels)
{
    namespace fs = std::filesystem;
    // The working folder belongs to the whole process, so it is kept here and put back at the end
    // for the tests that run afterwards.
    const fs::path before = fs::current_path();
    const fs::path top = fs::temp_directory_path() / ("torvena-choose-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    const std::string race = (top / "race").string(), empty = (top / "empty").string(), gone = (top / "gone").string();
    fs::create_directories(race);
    fs::create_directories(empty);
    // The header is looked for in this file system in memory, but entering a folder works on the
    // real disk. The race folder therefore exists in both, "empty" is on disk without a header,
    // and "gone" has a header in memory and no folder on disk.
    test::MemoryFileApi files;
    files.put(race + "/VD00.DAT", "x");
    // Its header is seen, but the folder is gone by the time it is entered.
    files.put(gone + "/vd00.dat", "x");

    // The last case goes through the whole loop: the chooser opens at "/old", the most recent
    // folder; "empty" has no header, giving error 1 and a chooser that opens at "empty"; "gone"
    // cannot be entered, giving error 2 and a chooser at "gone"; then the race is entered and
    // moves to the front of the remembered folders.
    const struct {
        const char* what;
        std::vector<std::string> earlier;
        std::vector<std::optional<std::string>> picks;
        bool chosen;
        std::vector<std::string> startsAt; // where the chooser opened, each time
        std::size_t errors;
        std::vector<std::string> remembered; // empty: nothing remembered
    } cases[] = {
        {"first start, cancelled", {}, {std::nullopt}, false, {""}, 0, {}},
        {"a race folder at once", {"/old"}, {race}, true, {"/old"}, 0, {race, "/old"}},
        {"no header, then cancelled", {race}, {empty, std::nullopt}, false, {race, empty}, 1, {}},
        {"no header, a folder gone, then the race", {"/old", race}, {empty, gone, race}, true, {"/old", empty, gone}, 2,
         {race, "/old"}},
    };
    for (const auto& c : cases) {
        RecordingDialogs dialogs;
        std::size_t asked = 0;
        std::vector<std::string> startsAt;
        std::vector<std::string> remembered;
        // Tells a call with an empty list apart from no call at all.
        bool rememberedAny = false;
        const RaceFolderChooser chooser{
            [&] { return c.earlier; },
            [&](const std::vector<std::string>& folders) {
                remembered = folders;
                rememberedAny = true;
            },
            [&](const std::string& startAt, const std::vector<std::string>& earlier) {
                EXPECT_EQ(earlier, c.earlier) << c.what;
                startsAt.push_back(startAt);
                // Once the picks are used up the chooser answers with a cancel, so a loop that
                // asks too often still ends. The extra question then shows in startsAt, because
                // asked stops at the number of picks.
                return asked < c.picks.size() ? c.picks[asked++] : std::nullopt;
            }};
        // An earlier case may have ended inside the race folder, and a cancelled case is checked
        // against the starting folder.
        fs::current_path(before);
        EXPECT_EQ(chooseRaceFolder(chooser, files, dialogs, "Torvena"), c.chosen) << c.what;
        EXPECT_EQ(asked, c.picks.size()) << c.what;
        EXPECT_EQ(startsAt, c.startsAt) << c.what;
        // ASSERT, because the lines below index into the errors.
        ASSERT_EQ(dialogs.errors.size(), c.errors) << c.what;
        if (c.errors > 0) {
            EXPECT_EQ(dialogs.errors[0], noRaceHeaderMessage(empty)) << c.what;
        }
        if (c.errors > 1) {
            EXPECT_NE(dialogs.errors[1].find("priečinok neexistuje"), std::string::npos) << dialogs.errors[1];
        }
        // A cancelled start must not touch the remembered folders, even after a pick that was
        // turned down.
        EXPECT_EQ(rememberedAny, c.chosen) << c.what;
        EXPECT_EQ(remembered, c.remembered) << c.what;
        if (c.chosen)
            EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(race)) << c.what;
        else
            EXPECT_EQ(fs::current_path(), before) << c.what;
    }
    // Leave the race folder before deleting it; some systems refuse to remove a process's working
    // folder.
    fs::current_path(before);
    fs::remove_all(top);
}

TEST(StartFolder, EnteringTheFolderMakesItTheWorkingFolder)
{
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path top = fs::temp_directory_path() / ("torvena-start-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The folder's name as the command line gives it: UTF-8, on every system.
    const fs::path racePath = top / std::u8string(u8"Preteky 2027, Žilina");
    // A std::u8string does not convert to std::string, so the UTF-8 bytes are copied one by one.
    // string() would give the system's own narrow encoding, which on Windows need not be UTF-8.
    const std::u8string raceName = racePath.u8string();
    const std::string race(raceName.begin(), raceName.end());
    fs::create_directories(racePath);
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before the request looks at it.
    std::ofstream(racePath / "vd00.dat") << "x";

    std::string message;
    // Without a kind function or separators the defaults are used, so this request meets the real
    // file on disk, and the folder it returns is the one enterFolder is given.
    const StartRequest file = startRequest({race + "/vd00.dat"});
    ASSERT_EQ(file.kind, StartRequest::Folder);
    ASSERT_TRUE(enterFolder(file.folder, message)) << message;
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, and the two paths could then differ in spelling.
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(racePath));

    EXPECT_FALSE(enterFolder(race + "/chyba", message));
    EXPECT_NE(message.find("priečinok neexistuje"), std::string::npos) << message;
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(racePath)) << "a refused folder changes nothing";

    fs::current_path(before);
    fs::remove_all(top);
}

} // namespace
} // namespace torvena
