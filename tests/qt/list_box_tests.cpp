// The list box's lines and the roster's order: the sort keys order lines exactly as the platform's
// collator compares them, and a sorted list puts every line where the collator says, whether the
// lines come one by one, in one update, or in an update over lines already shown.
#include <QCollator>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "data/errors.h"
#include "qt/cp1250.h"
#include "qt/fonts.h"
#include "qt/list_box.h"
#include "sort/roster_order.h"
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
    EXPECT_EQ(inserted.count(), int(lines.size()));
    // What the view shows is the same text.
    for (int i = 0; i < list.lineCount(); ++i)
        EXPECT_EQ(list.model()->data(list.item(i)).toString(), fromCp1250(lines[std::size_t(i)]));
    EXPECT_THROW(list.line(list.lineCount()), ListIndexError);
    EXPECT_THROW(list.line(-1), ListIndexError);
}

} // namespace
} // namespace torvena
