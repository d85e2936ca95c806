// The list box's lines and the roster's order: the sort keys order lines exactly as the platform's
// collator compares them, and a sorted list puts every line where the collator says, whether the
// lines come one by one, in one update, or in an update over lines already shown.
#include <QCollator>
#include <QLocale>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <map>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "data/errors.h"
#include "qt/cp1250.h"
#include "qt/fonts.h"
#include "qt/list_box.h"
#include "sort/roster_order.h"
#include "ui/form_layout.h"
#include "support/list_ways.h"

namespace torvena {
namespace {

QCollator slovakCollator()
{
    QCollator c(QLocale(QLocale::Slovak, QLocale::Slovakia));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    c.setIgnorePunctuation(false);
    return c;
}

int sign(int v) { return (v > 0) - (v < 0); }

int keyOrder(const TListBox::LineKey& order, const std::string& a, const std::string& b)
{
    std::string ka, kb;
    order(a, ka);
    order(b, kb);
    return sign(ka.compare(kb));
}

// Texts where Slovak order differs from byte or code order: ch after h, accents after their
// letter only when all else is equal, case ignored, spaces and digits counting.
std::vector<std::string> trickyTexts()
{
    std::vector<std::string> texts;
    for (const char* utf8 : {"chata", "Chata", "CHATA", "hrad", "cesta", "čaj", "dom", "ďateľ", "Ľubo", "lúka",
                             "Ľubomír", "lubo", "ôsmy", "osmy", "ä", "a", "á", "b", "Žilina", "zima", "žaba",
                             "Kováč Ján", "Kovac Jan", "Kováčová", "Kováč  Ján", "Novák Peter          2009",
                             "Novák Peter          2009         7", "Novák Peter          2009         10",
                             "Novák Peter          2009         -7", "a-b", "a b", "ab", "a.b", "", " ", "aá", "áa", "Novák Maria",
                             "Novak Mária", "Nováková Mária", "lúká", "l·a", "L·A", "la"})
        texts.push_back(toCp1250(QString::fromUtf8(utf8)));
    // Long runs of letters without accents, ended by one with an accent or by nothing.
    for (const std::size_t run : {125, 126, 127, 252, 253})
        for (const char* end : {"", "a", "\xE1", "b"})
            texts.push_back(std::string(run, 'a') + end);
    return texts;
}

TEST(RosterOrder, KeysOrderTextsAsTheCollatorDoes)
{
    const TListBox::LineKey order = appendRosterKey;
    const QCollator collator = slovakCollator();
    // Every pair of Windows-1250 characters, then the texts above.
    std::vector<std::string> texts;
    for (const QChar c : cp1250Printable())
        texts.push_back(toCp1250(QString(c)));
    const std::vector<std::string> tricky = trickyTexts();
    texts.insert(texts.end(), tricky.begin(), tricky.end());
    int differences = 0;
    for (const std::string& a : texts)
        for (const std::string& b : texts) {
            const int expected = sign(collator.compare(fromCp1250(a), fromCp1250(b)));
            if (keyOrder(order, a, b) != expected && ++differences <= 10)
                ADD_FAILURE() << utf8FromCp1250(a) << " vs " << utf8FromCp1250(b) << ": the collator says " << expected;
        }
    EXPECT_EQ(differences, 0);
}

// The lines in the collator's order, lines it finds equal in the order given.
std::vector<std::string> collated(std::vector<std::string> lines)
{
    const QCollator collator = slovakCollator();
    std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        return collator.compare(fromCp1250(a), fromCp1250(b)) < 0;
    });
    return lines;
}

using test::addInWay;
using test::addingWays;
using test::linesOf;

TEST(SortedList, EveryWayOfAddingGivesTheCollatorsOrder)
{
    // Equal to the collator in case only, so their order is the order they came in; and bytes
    // that no letter decodes to, kept as they are.
    std::vector<std::string> first = trickyTexts();
    first.insert(first.end(), {"ADAM", "adam", "Adam", "\x81\x83\x88\x90\x98"});
    std::vector<std::string> second = {"aDAm", "Zeman", "chyba", "\x8A" "ed\xE1", "adam"};
    std::vector<std::string> all = first;
    all.insert(all.end(), second.begin(), second.end());
    const std::vector<std::string> expected = collated(all);
    for (const test::AddingWay& way : addingWays(first, second)) {
        SCOPED_TRACE(way.name);
        TListBox list;
        list.setSorted(appendRosterKey);
        addInWay(list, way);
        EXPECT_EQ(linesOf(list), expected);
    }
}

TEST(SortedList, KeysCompareByteForByteWhateverTheirBytesAndLength)
{
    // Keys that are the lines themselves: zero bytes, keys that end where others go on, and
    // beginnings shared far beyond the first bytes.
    using namespace std::string_literals;
    const std::string shared(40, 'k');
    const std::vector<std::string> lines = {"a\0"s, "a"s, "a\0\0"s, ""s, "\xFF"s, "a\0b"s, shared + "b", shared, shared + "a",
                                            shared + "\0"s, shared + "b", "a"s};
    std::vector<std::string> expected = lines;
    std::stable_sort(expected.begin(), expected.end());
    for (const test::AddingWay& way : addingWays({}, lines)) {
        TListBox list;
        list.setSorted([](std::string_view line, std::string& key) { key.append(line); });
        addInWay(list, way);
        EXPECT_EQ(linesOf(list), expected) << way.name;
    }
}

TEST(SortedList, LinesOfAnUpdateAppearWhenTheOutermostUpdateEnds)
{
    TListBox list;
    list.setSorted(appendRosterKey);
    list.addLine("m");
    list.setItemIndex(0);
    list.beginUpdate();
    list.beginUpdate();
    for (const char* line : {"b", "z", "a"})
        list.addLine(line);
    list.endUpdate();
    EXPECT_EQ(list.lineCount(), 1);
    list.endUpdate();
    EXPECT_EQ(linesOf(list), (std::vector<std::string>{"a", "b", "m", "z"}));
    // The highlighted line stays the one it was.
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(list.selectedLine(), "m");
}

TEST(UnsortedList, LinesStayInTheOrderAddedAndReadBackByteForByte)
{
    TListBox list;
    std::vector<std::string> lines;
    for (int b = 1; b < 256; b += 17)
        lines.push_back(std::string(3, char(b)) + "  line");
    lines.push_back("");
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    list.beginUpdate();
    for (const std::string& line : lines)
        list.addLine(line);
    list.endUpdate();
    EXPECT_EQ(linesOf(list), lines);
    // The view hears of the update's lines once, as one run of rows.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), int(lines.size()) - 1);
    // What the view shows is the same text.
    for (int i = 0; i < list.lineCount(); ++i)
        EXPECT_EQ(list.model()->data(list.item(i)).toString(), fromCp1250(lines[std::size_t(i)]));
    EXPECT_THROW(list.line(list.lineCount()), ListIndexError);
    EXPECT_THROW(list.line(-1), ListIndexError);
}

// The list places its lines itself, one line high each; what the keys, the scroll bar, the pointer
// and the picture make of that is the toolkit's own list view's, over the same lines in the same
// sizes: the program's three lists, with no lines, fewer lines than they show, and many more.
TEST(ListPlaces, KeysScrollingPointerAndPictureAreTheToolkitListsOwn)
{
    using layout::Control;
    for (const Control id : {Control::lbxOddiely, Control::lbxSupiska, Control::lbxDisc}) {
        const auto& b = layout::of(id).bounds;
        for (const int count : {0, 1, 5, 16, 17, 18, 40, 300}) {
            SCOPED_TRACE(std::string(layout::of(id).name) + ", " + std::to_string(count) + " lines");
            QWidget window;
            auto* list = new TListBox(&window);
            for (int i = 0; i < count; ++i)
                list->addLine("line " + std::to_string(i));
            // The toolkit's list as the program's list was before it placed its lines itself.
            auto* reference = new QListView(&window);
            reference->setModel(list->model());
            reference->setItemDelegate(list->itemDelegate());
            reference->setFont(list->font());
            reference->setSelectionMode(QAbstractItemView::SingleSelection);
            reference->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            reference->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            reference->setUniformItemSizes(true);
            reference->setTextElideMode(Qt::ElideNone);
            reference->setEditTriggers(QAbstractItemView::NoEditTriggers);
            reference->setFrameShape(QFrame::Box);
            list->setGeometry(0, 0, b.width, b.height);
            reference->setGeometry(b.width + 10, 0, b.width, b.height);
            window.resize(2 * b.width + 20, b.height);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QAbstractItemView* const views[] = {list, reference};
            const auto compare = [&](const std::string& step) {
                SCOPED_TRACE(step);
                QApplication::processEvents();
                EXPECT_EQ(list->currentIndex().row(), reference->currentIndex().row());
                EXPECT_EQ(list->selectionModel()->selectedRows(), reference->selectionModel()->selectedRows());
                const QScrollBar* ours = list->verticalScrollBar();
                const QScrollBar* theirs = reference->verticalScrollBar();
                EXPECT_EQ(ours->value(), theirs->value());
                EXPECT_EQ(ours->maximum(), theirs->maximum());
                EXPECT_EQ(ours->isVisible(), theirs->isVisible());
                if (theirs->maximum() > 0) {
                    EXPECT_EQ(ours->pageStep(), theirs->pageStep());
                }
                EXPECT_EQ(list->viewport()->size(), reference->viewport()->size());
                for (int row = 0; row < count; ++row)
                    if (reference->visualRect(list->item(row)).intersects(reference->viewport()->rect())) {
                        EXPECT_EQ(list->visualRect(list->item(row)), reference->visualRect(list->item(row))) << row;
                    }
                for (int y = -1; y <= b.height; y += 5)
                    EXPECT_EQ(list->indexAt(QPoint(20, y)), reference->indexAt(QPoint(20, y))) << y;
                // Each drawn with the keyboard in it.
                list->setFocus();
                QApplication::processEvents();
                const QImage ourPicture = list->viewport()->grab().toImage();
                reference->setFocus();
                QApplication::processEvents();
                EXPECT_EQ(ourPicture, reference->viewport()->grab().toImage());
            };
            if (count > 0)
                for (QAbstractItemView* view : views)
                    view->setCurrentIndex(list->item(0));
            compare("at the start");
            const std::pair<Qt::Key, int> keys[] = {
                {Qt::Key_Down, 3},   {Qt::Key_PageDown, 3}, {Qt::Key_End, 1},    {Qt::Key_PageUp, 2},
                {Qt::Key_Up, 1},     {Qt::Key_Right, 1},    {Qt::Key_Home, 1},   {Qt::Key_PageDown, 1},
                {Qt::Key_Left, 1},   {Qt::Key_Down, 20},    {Qt::Key_PageUp, 1}, {Qt::Key_End, 1},
                {Qt::Key_Down, 1},   {Qt::Key_PageDown, 1}, {Qt::Key_Home, 1},   {Qt::Key_Up, 1},
            };
            for (const auto& [key, times] : keys)
                for (int i = 0; i < times; ++i) {
                    for (QAbstractItemView* view : views)
                        QTest::keyClick(view, key);
                    compare("key " + QKeySequence(key).toString().toStdString() + " #" + std::to_string(i));
                }
            // The pointer on a line (below the last one the list keeps its selection, which the
            // toolkit's list does not), the scroll bar and the program placing a line.
            for (const int y : {3, 40, 100, b.height - 8}) {
                if (!reference->indexAt(QPoint(30, y)).isValid())
                    continue;
                for (QAbstractItemView* view : views)
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(30, y));
                compare("click at " + std::to_string(y));
            }
            for (const int value : {1, 7, 1000, 0}) {
                for (QAbstractItemView* view : views)
                    view->verticalScrollBar()->setValue(value);
                compare("scrolled to " + std::to_string(value));
            }
            for (const int row : {count - 1, count / 2, 0})
                for (const auto hint : {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtCenter,
                                        QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtTop}) {
                    for (QAbstractItemView* view : views) {
                        view->setCurrentIndex(list->item(row));
                        view->scrollTo(list->item(row), hint);
                    }
                    compare("line " + std::to_string(row) + " placed, hint " + std::to_string(int(hint)));
                }
        }
    }
}

// Two lists side by side in a shown window, each with its second line selected.
struct TwoLists {
    QWidget window;
    TListBox* roster = new TListBox(&window);
    TListBox* disciplines = new TListBox(&window);

    explicit TwoLists(const std::vector<std::string>& lines)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(roster);
        layout->addWidget(disciplines);
        for (TListBox* list : {roster, disciplines}) {
            for (const std::string& line : lines)
                list->addLine(line);
            list->setItemIndex(1);
        }
        window.resize(500, 200);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// The colour that fills most of the list's selected line, grabbed from the widget as it is drawn.
QRgb selectedLineFill(TListBox& list)
{
    const QImage shot = list.viewport()->grab().toImage();
    const QRect line = list.visualItemRect(list.item(list.itemIndex()));
    std::map<QRgb, int> counts;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb most = 0;
    int best = -1;
    for (const auto& [colour, count] : counts)
        if (count > best) {
            best = count;
            most = colour;
        }
    return most;
}

int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The selected line of the list with the focus is filled plainly otherwise than that of a list
// without it, and the one without still stands out from the list's background.
TEST(ListFocus, TheFocusedListsSelectionLooksPlainlyOtherThanTheUnfocusedOnes)
{
    TwoLists lists({"Adam", "Kamil", "Oto"});
    lists.roster->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(lists.roster->hasFocus());
    const QRgb rosterFocused = selectedLineFill(*lists.roster);
    const QRgb disciplinesUnfocused = selectedLineFill(*lists.disciplines);
    lists.disciplines->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(lists.disciplines->hasFocus());
    const QRgb rosterUnfocused = selectedLineFill(*lists.roster);
    const QRgb disciplinesFocused = selectedLineFill(*lists.disciplines);

    EXPECT_GT(colourDistance(rosterFocused, rosterUnfocused), 150);
    EXPECT_GT(colourDistance(disciplinesFocused, disciplinesUnfocused), 150);
    EXPECT_EQ(rosterFocused, disciplinesFocused);
    const QRgb base = lists.roster->palette().color(QPalette::Base).rgb();
    EXPECT_GT(colourDistance(rosterUnfocused, base), 60);
}

// A key with its text, pressed and released at `time` milliseconds, as the window system sends it.
void typeAt(QWidget* w, Qt::Key key, const QString& text, ulong time)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    press.setTimestamp(time);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    release.setTimestamp(time);
    QApplication::sendEvent(w, &release);
}

// Typed keys reach the shared type-ahead with their own times, and the line found becomes the
// current, selected one, as after an arrow key; leaving the list ends the search text.
TEST(ListTypeAhead, TypedKeysMoveTheListToTheirLine)
{
    TwoLists lists({"Benko", "Kamil", "Karol", "Kovac", "\x8Aimko", "  1  100 m", " LJ  dialka"});
    TListBox& list = *lists.roster;
    list.setFocus();
    list.setItemIndex(0);
    QSignalSpy moves(list.selectionModel(), &QItemSelectionModel::currentChanged);
    const auto current = [&list] { return list.line(list.itemIndex()); };

    typeAt(&list, Qt::Key_K, QStringLiteral("k"), 1000);
    EXPECT_EQ(current(), "Kamil");
    typeAt(&list, Qt::Key_O, QStringLiteral("o"), 1100); // "ko", searched from Kamil
    EXPECT_EQ(current(), "Kovac");
    typeAt(&list, Qt::Key_A, QStringLiteral("a"), 1100 + TypeAhead::Interval + 1); // a pause: "a" alone, none
    EXPECT_EQ(current(), "Kovac");
    typeAt(&list, Qt::Key_K, QStringLiteral("K"), 5000); // a new "k" below Kovac, round to Kamil
    EXPECT_EQ(current(), "Kamil");
    typeAt(&list, Qt::Key_K, QStringLiteral("k"), 5050); // the same letter again: the next k line
    EXPECT_EQ(current(), "Karol");
    typeAt(&list, Qt::Key_S, QString::fromUtf8("š"), 9000); // letter case ignored
    EXPECT_EQ(current(), "\x8Aimko");
    typeAt(&list, Qt::Key_Space, QStringLiteral(" "), 12000); // the space searches too
    typeAt(&list, Qt::Key_L, QStringLiteral("l"), 12010);
    EXPECT_EQ(current(), " LJ  dialka");
    EXPECT_EQ(list.selectionModel()->selectedIndexes(), QModelIndexList{list.item(list.itemIndex())});
    EXPECT_EQ(moves.count(), 7);

    // The focus goes to the other list and back: "a" a moment later is a search of its own.
    typeAt(&list, Qt::Key_B, QStringLiteral("b"), 20000);
    EXPECT_EQ(current(), "Benko");
    lists.disciplines->setFocus();
    list.setFocus();
    typeAt(&list, Qt::Key_K, QStringLiteral("k"), 20010);
    EXPECT_EQ(current(), "Kamil");
}

} // namespace
} // namespace torvena
