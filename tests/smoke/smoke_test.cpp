// Starts the real program in a real X window, the way a club user starts it in a race folder.
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "platform/cp1250.h"
#include "race_writer.h"

namespace torvena::test {
namespace {

// Runs the X script over `folder`; returns its exit code and prints what it said.
int runInX(const std::string& folder, const std::string& screenshot)
{
    QProcess x;
    x.setProcessChannelMode(QProcess::MergedChannels);
    x.start("xvfb-run", {"-a", "-s", "-screen 0 1024x768x24", "bash", TORVENA_SMOKE_SCRIPT, TORVENA_PROGRAM,
                         QString::fromStdString(folder), QString::fromStdString(screenshot)});
    if (!x.waitForFinished(90000)) {
        x.kill();
        ADD_FAILURE() << "the X run did not finish";
        return -1;
    }
    const QByteArray said = x.readAll();
    if (!said.isEmpty())
        std::cout << said.toStdString();
    return x.exitStatus() == QProcess::NormalExit ? x.exitCode() : -1;
}

TEST(Smoke, TheWindowOpensInTheRaceFolderAndClosesWithItsCloseKey)
{
    TempFolder folder;
    const RaceDescription race = sampleRace();
    std::string error;
    ASSERT_TRUE(writeRaceFolder(race, folder.path(), &error)) << error;

    ASSERT_EQ(runInX(folder.path(), TORVENA_SCREENSHOT_DIR "/club-selection.png"), 0);

    // The entries file holds exactly its header record, made from the race header.
    std::string expected(76, '\0');
    const auto put = [&](std::size_t at, const std::string& text) {
        expected[at] = char(text.size());
        expected.replace(at + 1, text.size(), text);
    };
    put(1, toCp1250(QString::fromStdString(race.race.name)));
    put(42, toCp1250(QString::fromStdString(race.race.extra)));
    put(63, toCp1250(QString::fromStdString(race.race.from)));
    EXPECT_EQ(readBytes(folder.file("odd_torvena.dat")), expected);
}

} // namespace
} // namespace torvena::test

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
