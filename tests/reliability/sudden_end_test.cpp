// The real program in a real X window, ended with SIGKILL right after a series of entries: the
// entries file holds exactly the actions that were completed, since every write reaches the file
// before its handler returns.
#include <QProcess>
#include <unistd.h>
#include <gtest/gtest.h>
#include <iostream>

#include "club_race.h"
#include "qt/list_box.h"

namespace torvena::test {
namespace {

int runInX(const std::string& folder, std::string& said)
{
    QProcess x;
    // The program shows a real window on the X display; this test itself runs offscreen.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    x.setProcessEnvironment(env);
    x.setProcessChannelMode(QProcess::MergedChannels);
    // The script starts an X display of its own, in a private desktop (tests/support/x_session.sh).
    x.start("bash", {TORVENA_SUDDEN_END_SCRIPT, TORVENA_PROGRAM, QString::fromStdString(folder)});
    if (!x.waitForFinished(60000)) {
        x.kill();
        x.waitForFinished();
        said = x.readAll().toStdString();
        return -1;
    }
    said = x.readAll().toStdString();
    return x.exitStatus() == QProcess::NormalExit ? x.exitCode() : -1;
}

// Record `base` with an entry's fields set, as the one entries buffer makes it.
std::string entry(const std::string& base, std::int32_t no, const char* name, const char* born, const char* disc)
{
    return overlayEntry(base, no, cp(name), cp(born), ZilCode, disc, 1);
}

TEST(SuddenEnd, AKilledProgramLeavesEveryCompletedActionInTheEntriesFile)
{
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(writeRaceFolder(clubRace(), folder.path(), &error)) << error;

    std::string said;
    ASSERT_EQ(runInX(folder.path(), said), 0) << said;

    // The buffer starts out holding the header it made; every record carries on what the buffer
    // held from the record before.
    const std::string header = raceHeaderRecord(clubRace());
    const std::string adamec = entry(entry(header, 13, "Adamec Ivan", "2009", ""), 13, "Adamec Ivan", "2009", "  1");
    const std::string cibula = entry(entry(adamec, 15, "Cibuľa Dano", "2009", ""), 15, "Cibuľa Dano", "2009", " LJ");
    std::string durica = entry(cibula, 12, "Ďurica Ján", "2011", "");
    durica[53] = 0; // deleted
    const std::string simko = entry(durica, 17, "Šimko Pavol", "2011", "");
    EXPECT_EQ(readFile(folder.file(EntriesFileName)), header + adamec + cibula + durica + simko);

    // The next start finds every entry that was not deleted.
    RecordingDialogs dialogs;
    RecordingShell shell;
    RecordingMapi mapi;
    MemoryRegistry registry;
    TfrmTorvena f(Services{systemFileApi(), dialogs, shell, mapi, registry, folder.path(), "Torvena"});
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.lbxOddiely->setItemIndex(ZIL);
    press(f.lbxOddiely, Qt::Key_Return);
    EXPECT_EQ(rowRecNos(f), (std::vector<int>{-1, 1, 2, 4}));
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
} // namespace torvena::test
