// The window answers the mouse and the keys as the desktop's own windows do: a list acts on the
// line it shows highlighted, Enter presses the focused button and no other, Tab reaches the
// mail choice on its selected item.
#include <QApplication>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "qt/cp1250.h"
#include "sort/keys.h"
#include "qt/label.h"
#include "qt/radio_group.h"

namespace torvena::test {
namespace {

// The rows the list shows highlighted.
std::vector<int> highlighted(const TListBox* list)
{
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

void click(TListBox* list, const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
}

QPoint lineCentre(TListBox* list, int line) { return list->visualItemRect(list->item(line)).center(); }

// A point of the list below its last line.
QPoint belowTheLastLine(TListBox* list)
{
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    const QPoint at(last.center().x(), last.bottom() + 20);
    EXPECT_LT(at.y(), list->viewport()->height()) << "the list has no empty area";
    return at;
}

TEST(ListSelection, EnterActsOnTheHighlightedLineWhateverTheClicksDid)
{
    struct List {
        const char* name;
        std::function<TListBox*(FormFixture&)> reach; // brings the window to the list, focused
        // What Enter acted on, when it was the list's line 1.
        std::function<void(FormFixture&)> actedOnLine1;
    };
    const List lists[] = {
        {"clubs", [](FormFixture& fx) { return fx.activate().lbxOddiely; },
         [](FormFixture& fx) { EXPECT_EQ(fx.form().logic().CurrentClubCode, padded("TT", 10)); }},
        {"roster", [](FormFixture& fx) { return fx.chooseClub(2).lbxSupiska; },
         [](FormFixture& fx) { EXPECT_EQ(gridRow(fx.form(), 1)[0], padded(cp("Novák Peter"), 20)); }},
        {"disciplines",
         [](FormFixture& fx) {
             TfrmTorvena& f = fx.chooseClub(2);
             press(f.lbxSupiska, Qt::Key_Return); // a row to give a discipline
             return f.lbxDisc;
         },
         [](FormFixture& fx) { EXPECT_EQ(fx.entriesBytes().substr(76 + 49, 4), "\x03 LJ"); }},
    };
    struct Gesture {
        const char* name;
        std::function<void(TListBox*)> after; // done after a click on line 1
    };
    const Gesture gestures[] = {
        {"a click below the last line", [](TListBox* l) { click(l, belowTheLastLine(l)); }},
        {"a Ctrl+click on the highlighted line", [](TListBox* l) { click(l, lineCentre(l, 1), Qt::ControlModifier); }},
    };
    for (const List& list : lists) {
        for (const Gesture& gesture : gestures) {
            SCOPED_TRACE(std::string(list.name) + ", " + gesture.name);
            FormFixture fx;
            fx.writeRace(smallRace());
            TListBox* l = list.reach(fx);
            ASSERT_GE(l->count(), 2);
            click(l, lineCentre(l, 1));
            gesture.after(l);
            EXPECT_EQ(highlighted(l), std::vector<int>{1});
            EXPECT_EQ(l->itemIndex(), 1);
            press(l, Qt::Key_Return);
            list.actedOnLine1(fx);
            EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join("; ").toStdString();
        }
    }
}

TEST(Buttons, EnterAndSpacePressTheFocusedButton)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(2);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        for (QPushButton* button : {f.btnZrus, f.btnTried, f.btnVypis, f.btnMail, f.btnNavrat}) {
            SCOPED_TRACE(button->text().toStdString() + ", key " + std::to_string(key));
            int clicks = 0;
            const auto counting = QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
            // Návrat would end the event loop; here only its click is counted.
            button->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), button);
            press(button, key);
            EXPECT_EQ(clicks, 1);
            QObject::disconnect(counting);
        }
    }
}

TEST(Buttons, EnterInTheListsAndTheGridPressesNoButton)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(2);
    int clicks = 0;
    for (QPushButton* button : {f.btnZrus, f.btnTried, f.btnVypis, f.btnMail, f.btnNavrat})
        QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    press(f.lbxSupiska, Qt::Key_Return); // adds an athlete, the focus goes to the disciplines
    press(f.lbxDisc, Qt::Key_Return);    // gives it a discipline, the focus goes back
    f.strGrTorvena->setFocus();
    press(f.strGrTorvena, Qt::Key_Return);
    press(f.strGrTorvena, Qt::Key_Enter);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(fx.entriesBytes().size(), 2u * 76); // one entry: each Enter did its own list's work
    EXPECT_EQ(f.strGrTorvena->rowCount(), 2);
}

TEST(MailChoice, TabLandsOnTheSelectedItemAndTheArrowsMoveTheSelection)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.chooseClub(2);
    auto focused = [] { return QApplication::focusWidget(); };
    f.btnVypis->setFocus();
    press(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), f.rgMail->item(1)); // "Outlook Express", selected at start
    press(focused(), Qt::Key_Up);
    EXPECT_EQ(focused(), f.rgMail->item(0));
    EXPECT_EQ(f.rgMail->itemIndex(), 0);
    press(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), f.btnMail);
    press(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), f.rgMail->item(0)); // now "Outlook"
    press(focused(), Qt::Key_Down);
    EXPECT_EQ(f.rgMail->itemIndex(), 1);
    press(focused(), Qt::Key_Down); // round the group
    EXPECT_EQ(f.rgMail->itemIndex(), 0);
    EXPECT_EQ(focused(), f.rgMail->item(0));
}

} // namespace
} // namespace torvena::test
