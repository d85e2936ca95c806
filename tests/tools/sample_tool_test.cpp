// The torvena-sample command run as a user runs it.
#include "race_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "tool_run.h"
#include "utf8_path.h"

namespace torvena {
namespace {

using tools_test::TempFolder;
using tools_test::ToolRun;
using tools_test::writeFile;

// Ties the shared runner to the program at TORVENA_SAMPLE_PATH, so a test lists only what follows
// the program name.
ToolRun runTool(const std::vector<std::string>& args)
{
    return tools_test::runTool(TORVENA_SAMPLE_PATH, args);
}

TEST(SampleTool, WritesTheSampleIntoANewFolder)
{
    TempFolder dir;
    const std::string folder = dir.file("club/race");
    const ToolRun r = runTool({folder});
    // An assertion rather than an expectation, since file_size throws when the file is missing and
    // would hide the tool's own error text.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::filesystem::file_size(folder + "/vd00.dat"), 292u);
    EXPECT_EQ(std::filesystem::file_size(folder + "/vd01.dat"), 12u * 76);
    // vd04.dat grows with the clubs, 52 bytes for each: 8 * 52 = 416 here, and 3 * 52 once a later
    // test cuts the list to three.
    EXPECT_EQ(std::filesystem::file_size(folder + "/vd04.dat"), 8u * 52);
    EXPECT_EQ(std::filesystem::file_size(folder + "/vd06.dat"), 120u * 48);
}

// The folder named `name` got the files, and nothing went to a folder of another name.
void expectWrittenInto(const char* name)
{
    TempFolder dir;
    const std::string folder = dir.file(name);
    const ToolRun r = runTool({folder});
    // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
    // in a function returning void.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // On Windows a path built from a plain char string is read in the active code page, so the
    // UTF-8 name is converted explicitly.
    EXPECT_EQ(std::filesystem::file_size(pathFromUtf8(folder + "/vd00.dat")), 292u);
    // With the wanted file already found, a second entry could only be a folder made under a
    // wrongly converted name.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(pathFromUtf8(dir.path())))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(SampleTool, WritesIntoTheFolderNamedWhateverLettersItsNameHas)
{
    // Escaped bytes keep the name the same whatever encoding the compiler assumes for this source.
    expectWrittenInto("H\xC3\xA5kon-\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB1\xD0\xB5\xD0\xB3");
}

// On POSIX a name is bytes, UTF-8 or not.
TEST(SampleTool, WritesIntoTheFolderNamedByBytesThatAreNoUtf8)
{
    // The byte 0xFF occurs nowhere in valid UTF-8, so this name survives only if its bytes are
    // passed on as they are.
    expectWrittenInto("z\xC3\xA1vod-\xFF-x");
}

TEST(SampleTool, PrintsTheSampleAsJsonThatItReadsBack)
{
    const ToolRun printed = runTool({"--print-sample"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    std::string error;
    // Compares the parsed values and not the text, so the spacing of the printed JSON may change
    // freely.
    EXPECT_EQ(parseRaceDescription(printed.out, &error), sampleRace());
    EXPECT_EQ(error, "");

    // What a user does with it: edit the printed file and write a folder from it.
    TempFolder dir;
    RaceDescription mine = sampleRace();
    // Only the clubs are cut, so vd04.dat has to shrink while vd06.dat keeps its 120 * 48 bytes;
    // that tells the edited race from the built-in one.
    mine.clubs.resize(3);
    writeFile(dir.file("mine.json"), raceDescriptionToJson(mine));
    const ToolRun r = runTool({"--from", dir.file("mine.json"), dir.file("race")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::filesystem::file_size(dir.file("race/vd04.dat")), 3u * 52);
    EXPECT_EQ(std::filesystem::file_size(dir.file("race/vd06.dat")), 120u * 48);
}

TEST(SampleTool, FailsWithAClearMessageAndWritesNothing)
{
    TempFolder dir;
    // Both descriptions are well-formed JSON, so the refusal has to come from a field's content,
    // and the message has to name that field.
    writeFile(dir.file("bad-number.json"),
               R"({"race": {"name": "R", "extra": "", "from": "1", "to": "2"}, "disciplines": [], "clubs": [],
                   "athletes": [{"name": "X", "born": "2009", "club": "A", "number": "7"}]})");
    writeFile(dir.file("bad-letter.json"),
               R"({"race": {"name": "Åland", "extra": "", "from": "1", "to": "2"}, "disciplines": [], "clubs": [],
                   "athletes": []})");
    // The test never creates this folder itself, so finding it after a case means the tool wrote
    // before it refused.
    const std::string out = dir.file("out");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no folder"},
        {{"--bogus"}, "unknown option --bogus"},
        {{out, "second"}, "one folder"},
        {{"--print-sample", out}, "no further arguments"},
        {{"--from", dir.file("bad-number.json")}, "description file and a folder"},
        {{"--from", dir.file("missing.json"), out}, "cannot read"},
        {{"--from", dir.file("bad-number.json"), out}, "athletes[0].number"},
        {{"--from", dir.file("bad-letter.json"), out}, "bad-letter.json: race.name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tools_test::joinedArgs(c.args));
        const ToolRun r = runTool(c.args);
        // Being nonzero is not enough: -1 is the runner's mark for a tool that gave no exit code,
        // and it would pass this check.
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.exitCode, -1) << "the tool did not run or crashed";
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
} // namespace torvena
