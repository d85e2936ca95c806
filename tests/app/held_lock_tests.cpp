// Another program holds the entries file's lock (for ten seconds, longer than the program waits):
// an add waits its bounded time with the window repainting and taking no second action, then says
// so in the error box, and nothing is written.
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/entries_file.h"
#include "form_fixture.h"
#include "qt/cp1250.h"

namespace torvena::test {
namespace {

// A process of its own that takes the file's lock as the program does (an open file
// description's write lock over the whole file) and keeps it for `seconds`, or until it is ended.
class LockHolder {
public:
    LockHolder(const std::string& path, int seconds)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock what {};
            what.l_type = F_WRLCK;
            what.l_whence = SEEK_SET;
            const char held = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &what) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            ::sleep(unsigned(seconds));
            ::_exit(0);
        }
        ::close(ready[1]);
        char held = 'n';
        held_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~LockHolder()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST(HeldLock, AnAddWaitsRepaintingTakesNoSecondActionThenSaysAnotherProgramHoldsTheFile)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(0);
    ASSERT_GT(f.lbxSupiska->lineCount(), 0);
    // One row already, so that a second action (deleting it) would show.
    press(f.lbxSupiska, Qt::Key_Return);
    ASSERT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
    const std::string before = fx.entriesBytes();
    const std::vector<int> rowsBefore = rowRecNos(f);
    const std::vector<std::string> rowBefore = gridRow(f, 1);

    LockHolder other(fx.raceFile(EntriesFileName), 10);
    ASSERT_TRUE(other.held());

    PaintCounter counter;
    f.strGrTorvena->viewport()->installEventFilter(&counter);
    int paintsWhileWaiting = -1;
    bool waited = false;
    // While the add waits: the grid asks to be repainted, and the user clicks "Zruš riadok".
    QTimer::singleShot(300, &f, [&] {
        waited = f.logic().handlerRunning();
        counter.paints = 0;
        f.strGrTorvena->viewport()->update();
        QTest::mouseClick(f.btnZrus, Qt::LeftButton);
    });
    QTimer::singleShot(1500, &f, [&] { paintsWhileWaiting = counter.paints; });

    QElapsedTimer clock;
    clock.start();
    f.lbxSupiska->setItemIndex(0);
    press(f.lbxSupiska, Qt::Key_Return);
    const qint64 took = clock.elapsed();

    EXPECT_TRUE(waited) << "the add did not wait";
    EXPECT_GT(paintsWhileWaiting, 0) << "the window did not repaint while the add waited";
    EXPECT_GE(took, EntriesLockWaitLimit.count());
    EXPECT_LT(took, EntriesLockWaitLimit.count() + 2000);
    ASSERT_EQ(fx.dialogs.shown.size(), 1u);
    EXPECT_EQ(fx.dialogs.shown[0].kind, "error box");
    EXPECT_EQ(fx.dialogs.shown[0].text, fromCp1250(EntriesFileHeld::text()));
    EXPECT_EQ(fx.dialogs.shown[0].text,
              QStringLiteral("Súbor odd_torvena.dat práve drží zamknutý iný program, preto sa nič nezapísalo. "
                             "Skúste to o chvíľu znova."));
    // Nothing written, the grid as it was: neither the add nor the delete clicked meanwhile.
    EXPECT_EQ(fx.entriesBytes(), before);
    EXPECT_EQ(rowRecNos(f), rowsBefore);
    EXPECT_EQ(gridRow(f, 1), rowBefore);
}

} // namespace
} // namespace torvena::test
