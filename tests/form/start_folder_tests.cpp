// Where the program works: the command line's race folder, or a race file's folder, or the folder
// it was started in; every other command line refused before anything is opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "form/start_folder.h"
#include "support/memory_file_api.h"

namespace torvena {
namespace {

// A few names and what they are.
PathKind kindIn(const std::string& name)
{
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
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
        const StartRequest r = startRequest(c.arguments, kindIn, c.separators);
        EXPECT_EQ(r.kind, c.kind) << what;
        EXPECT_EQ(r.folder, c.folder) << what;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << what << ": " << r.message;
        EXPECT_EQ(r.message.empty(), c.kind != StartRequest::Refused) << what;
    }
}

TEST(StartFolder, TheChooserRemembersTheLastFoldersFirst)
{
    EXPECT_EQ(rememberedFolders({}, "/a"), (std::vector<std::string>{"/a"}));
    EXPECT_EQ(rememberedFolders({"/b", "/a", "/c"}, "/a"), (std::vector<std::string>{"/a", "/b", "/c"}));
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

TEST(StartFolder, EnteringTheFolderMakesItTheWorkingFolder)
{
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path top = fs::temp_directory_path() / ("torvena-start-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The folder's name as the command line gives it: UTF-8, on every system.
    const fs::path racePath = top / std::u8string(u8"Preteky 2027, Žilina");
    const std::u8string raceName = racePath.u8string();
    const std::string race(raceName.begin(), raceName.end());
    fs::create_directories(racePath);
    std::ofstream(racePath / "vd00.dat") << "x";

    std::string message;
    const StartRequest file = startRequest({race + "/vd00.dat"});
    ASSERT_EQ(file.kind, StartRequest::Folder);
    ASSERT_TRUE(enterFolder(file.folder, message)) << message;
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(racePath));

    EXPECT_FALSE(enterFolder(race + "/chyba", message));
    EXPECT_NE(message.find("priečinok neexistuje"), std::string::npos) << message;
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(racePath)) << "a refused folder changes nothing";

    fs::current_path(before);
    fs::remove_all(top);
}

} // namespace
} // namespace torvena
