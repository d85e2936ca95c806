// The torvena-sample command run as a user runs it.
#include "race_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>
#include <string>

#include "temp_folder.h"

extern "C" char** environ;

namespace torvena {
namespace {

using tools_test::TempFolder;
using tools_test::writeBytes;

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

ToolRun runTool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TORVENA_SAMPLE_PATH), args);
    ToolRun r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

TEST(SampleTool, WritesTheSampleIntoANewFolder)
{
    TempFolder dir;
    const std::string folder = dir.file("club/race");
    const ToolRun r = runTool({q(folder)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::filesystem::file_size(folder + "/vd00.dat"), 292u);
    EXPECT_EQ(std::filesystem::file_size(folder + "/vd01.dat"), 12u * 76);
    EXPECT_EQ(std::filesystem::file_size(folder + "/vd04.dat"), 8u * 52);
    EXPECT_EQ(std::filesystem::file_size(folder + "/vd06.dat"), 120u * 48);
}

// Runs the tool with arguments given as bytes, whatever they are, and returns its exit status.
int runWithBytes(const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(TORVENA_SAMPLE_PATH)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, TORVENA_SAMPLE_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(SampleTool, WritesIntoTheFolderNamedWhateverLettersOrBytesItsNameHas)
{
    for (const char* name : {"H\xC3\xA5kon-\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB1\xD0\xB5\xD0\xB3", "z\xC3\xA1vod-\xFF-x"}) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const std::string folder = dir.file(name);
        ASSERT_EQ(runWithBytes({folder}), 0);
        EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(folder + "/vd00.dat")), 292u);
        // Nothing went to a folder of another name.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(std::filesystem::path(dir.path())))
            ++entries;
        EXPECT_EQ(entries, 1u);
    }
}

TEST(SampleTool, PrintsTheSampleAsJsonThatItReadsBack)
{
    const ToolRun printed = runTool({"--print-sample"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    QString error;
    EXPECT_EQ(parseRaceDescription(QByteArray::fromStdString(printed.out), &error), sampleRace());
    EXPECT_EQ(error, "");

    // What a user does with it: edit the printed file and write a folder from it.
    TempFolder dir;
    RaceDescription mine = sampleRace();
    mine.clubs.resize(3);
    writeBytes(dir.file("mine.json"), raceDescriptionToJson(mine).toStdString());
    const ToolRun r = runTool({"--from", q(dir.file("mine.json")), q(dir.file("race"))});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(std::filesystem::file_size(dir.file("race/vd04.dat")), 3u * 52);
    EXPECT_EQ(std::filesystem::file_size(dir.file("race/vd06.dat")), 120u * 48);
}

TEST(SampleTool, FailsWithAClearMessageAndWritesNothing)
{
    TempFolder dir;
    writeBytes(dir.file("bad-number.json"),
               R"({"race": {"name": "R", "extra": "", "from": "1", "to": "2"}, "disciplines": [], "clubs": [],
                   "athletes": [{"name": "X", "born": "2009", "club": "A", "number": "7"}]})");
    writeBytes(dir.file("bad-letter.json"),
               R"({"race": {"name": "Åland", "extra": "", "from": "1", "to": "2"}, "disciplines": [], "clubs": [],
                   "athletes": []})");
    const QString out = q(dir.file("out"));
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no folder"},
        {{"--bogus"}, "unknown option --bogus"},
        {{out, "second"}, "one folder"},
        {{"--print-sample", out}, "no further arguments"},
        {{"--from", q(dir.file("bad-number.json"))}, "description file and a folder"},
        {{"--from", q(dir.file("missing.json")), out}, "cannot read"},
        {{"--from", q(dir.file("bad-number.json")), out}, "athletes[0].number"},
        {{"--from", q(dir.file("bad-letter.json")), out}, "bad-letter.json: race.name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = runTool(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.exitCode, -1) << "the tool did not run or crashed";
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(QDir(out).exists());
    }
}

} // namespace
} // namespace torvena
