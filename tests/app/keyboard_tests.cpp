// The window for a user without a mouse or with assistive tools: every control has a name, and
// the whole entry rhythm works from the keyboard alone.
#include <QAccessible>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "qt/cp1250.h"
#include "qt/label.h"
#include "qt/list_box.h"
#include "qt/radio_group.h"
#include "qt/string_grid.h"
#include "qt/value_list.h"

namespace torvena::test {
namespace {

TEST(Keyboard, EveryControlHasAnAccessibleName)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.activate();
    // The labels are read by their texts (below); the race title is never empty.
    const QWidget* controls[] = {f.pnlTorvena, f.strGrTorvena, f.btnZrus,  f.btnTried, f.btnVypis, f.btnNavrat,
                                 f.lbxSupiska, f.lbxDisc,      f.lbxOddiely, f.lbPreteky, f.VListDisc,
                                 f.Bevel1,     f.VListOdd,     f.btnMail,  f.rgMail,   f.rgMail->item(0), f.rgMail->item(1)};
    for (const QWidget* w : controls) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w));
        ASSERT_NE(a, nullptr) << w->metaObject()->className();
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << w->metaObject()->className();
    }
    EXPECT_EQ(f.btnZrus->accessibleDescription(), QStringLiteral("Zruší označený riadok"));
}

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QStringLiteral("<none>");
}

// A screen reader reads what the user sees: the labels' texts as they change, and every line of
// the three lists, as the lists' children.
TEST(Keyboard, AScreenReaderReadsTheLabelsTextsAndTheListsLines)
{
    FormFixture fx;
    RaceDescription race = smallRace();
    race.clubs.push_back({"AMP", "Tom && Jerry &Klub"});
    fx.writeRace(race);
    TfrmTorvena& f = fx.activate();
    EXPECT_EQ(accessibleName(f.lbPreteky), fromCp1250(f.lbPreteky->caption()));
    EXPECT_TRUE(accessibleName(f.lbPreteky).startsWith(QStringLiteral("Jarná cena  Žilina  12.05.2027")));
    EXPECT_EQ(accessibleName(f.lbOddiel), QString());

    const auto linesRead = [](TListBox* list) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
        QStringList read;
        for (int i = 0; a && i < a->childCount(); ++i)
            read << a->child(i)->text(QAccessible::Name);
        return read;
    };
    const auto linesShown = [](TListBox* list) {
        QStringList shown;
        for (int i = 0; i < list->lineCount(); ++i)
            shown << fromCp1250(list->line(i));
        return shown;
    };
    ASSERT_EQ(f.lbxOddiely->lineCount(), 4);
    EXPECT_EQ(linesRead(f.lbxOddiely), linesShown(f.lbxOddiely));

    // The club with the access-key marks in its name: read as it is shown.
    const int amp = int(linesShown(f.lbxOddiely).indexOf(QRegularExpression(QStringLiteral("^Tom.*"))));
    ASSERT_GE(amp, 0);
    f.lbxOddiely->setItemIndex(amp);
    press(f.lbxOddiely, Qt::Key_Return);
    ASSERT_EQ(f.logic().CurrentClubCode, "AMP       ");
    EXPECT_EQ(accessibleName(f.lbOddiel).trimmed(), QStringLiteral("Tom & Jerry Klub"));
    EXPECT_EQ(linesRead(f.lbxDisc), linesShown(f.lbxDisc));
    EXPECT_EQ(linesRead(f.lbxDisc).size(), 2);
}

// Alt with a button's letter presses it before the key's handling returns, with no animation to
// wait for, and the focus stays where the user works.
TEST(Keyboard, AnAccessKeyPressesItsButtonAtOnceAndLeavesTheFocus)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.activate();
    press(QApplication::focusWidget(), Qt::Key_Return); // choose the first club
    ASSERT_EQ(QApplication::focusWidget(), f.lbxSupiska);
    int clicks = 0;
    QObject::connect(f.btnTried, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::keyClick(&f, Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.lbxSupiska);
    EXPECT_FALSE(f.btnTried->isDown());
}

// Each button's access key has done the button's work by the time the key's handling returns: the
// key event is sent and the effect looked at with no event processed in between, so that an
// action left to a timer (the toolkit's animated click acts a tenth of a second later) is not
// there yet.
TEST(Keyboard, EveryAccessKeyHasActedWhenItsKeyIsHandled)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.activate();
    press(QApplication::focusWidget(), Qt::Key_Return); // choose the first club
    press(f.lbxSupiska, Qt::Key_Return);                // add its first athlete
    press(f.lbxSupiska, Qt::Key_Return);                // and another
    ASSERT_EQ(fx.entriesBytes().size(), 3u * 76);
    ASSERT_EQ(fx.entriesBytes()[76 + 53], 1);
    struct Case {
        Qt::Key key;
        const char* what;
        std::function<bool()> acted;
    };
    int sorted = 0;
    QObject::connect(f.btnTried, &QAbstractButton::clicked, [&sorted] { ++sorted; });
    const Case cases[] = {
        {Qt::Key_Z, "the row's entry withdrawn", [&] { return fx.entriesBytes()[2 * 76 + 53] == 0 ||
                                                               fx.entriesBytes()[76 + 53] == 0; }},
        {Qt::Key_U, "the rows sorted", [&] { return sorted == 1; }},
        {Qt::Key_V, "the listing opened", [&] { return fx.shell.opened.size() == 1; }},
        {Qt::Key_E, "the entries handed to the mail client", [&] { return fx.shell.opened.size() == 2; }},
    };
    for (const Case& c : cases) {
        QTest::sendKeyEvent(QTest::Press, &f, c.key, QString(), Qt::AltModifier);
        EXPECT_TRUE(c.acted()) << "Alt+" << char(c.key) << ": not yet " << c.what;
        QTest::sendKeyEvent(QTest::Release, &f, c.key, QString(), Qt::AltModifier);
    }
    EXPECT_TRUE(fx.dialogs.shown.empty());
}

TEST(Keyboard, TheEntryRhythmNeedsNoMouse)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.activate();
    auto focused = [] { return QApplication::focusWidget(); };
    // Down to the third club, Enter chooses it.
    press(focused(), Qt::Key_Down);
    press(focused(), Qt::Key_Down);
    press(focused(), Qt::Key_Return);
    ASSERT_EQ(focused(), f.lbxSupiska);
    EXPECT_EQ(f.logic().CurrentClubCode, "ZIL       ");

    press(focused(), Qt::Key_Return);      // add Ďurica Ján
    ASSERT_EQ(focused(), f.lbxDisc);
    press(focused(), Qt::Key_Return);      // 100 m
    ASSERT_EQ(focused(), f.lbxSupiska);
    press(focused(), Qt::Key_Down);
    press(focused(), Qt::Key_Return);      // add Novák Peter
    press(focused(), Qt::Key_Down);
    press(focused(), Qt::Key_Return);      // skok do diaľky
    EXPECT_EQ(fx.entriesBytes().size(), 3u * 76);

    // Tab walks from the lists into the grid and on to the buttons.
    press(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), f.lbxDisc);
    press(focused(), Qt::Key_Tab);
    // The loading of the rows turned the grid's editor on: it opens as the grid gets the keyboard.
    EXPECT_TRUE(editorOpen(f.strGrTorvena));
    EXPECT_TRUE(f.strGrTorvena->isAncestorOf(focused())) << "the keyboard is not in the grid's editor";
    press(focused(), Qt::Key_Up);          // the first row
    EXPECT_EQ(f.strGrTorvena->row(), 1);
    pressAccessKey(f.btnZrus, Qt::Key_Z);  // delete it
    EXPECT_EQ(fx.entriesBytes()[76 + 53], 0);
    EXPECT_EQ(f.strGrTorvena->rowCount(), 2);
    pressAccessKey(f.btnTried, Qt::Key_U);
    pressAccessKey(f.btnVypis, Qt::Key_V);
    EXPECT_EQ(fx.shell.opened.size(), 1u);
    pressAccessKey(f.btnMail, Qt::Key_E);
    EXPECT_EQ(fx.shell.opened.size(), 2u);
    EXPECT_TRUE(fx.dialogs.shown.empty());

    // And Alt+N ends the program.
    QTimer::singleShot(0, &f, [&] { pressAccessKey(f.btnNavrat, Qt::Key_N); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

} // namespace
} // namespace torvena::test
