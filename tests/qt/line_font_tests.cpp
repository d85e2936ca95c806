// Every letter of Windows-1250 is drawn whole in the lists' 13-pixel lines and the grid's rows:
// the accents of capitals and the marks below letters take ink inside the line, and an accented
// letter does not look like its base letter. Checked on the pixels the real widgets paint, for the
// font the program chooses on this machine and for each typewriter face the machine has.
#include <QFontDatabase>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "qt/cp1250.h"
#include "qt/fonts.h"
#include "qt/list_box.h"
#include "qt/string_grid.h"
#include "ui/shown_whole.h"

namespace torvena {
namespace {

// A letter with a mark, its base letter, and where the mark sits: below the letter, or beside it
// (the caron of Ľ, ľ, ď, ť is drawn as an apostrophe after the letter), else above.
struct Marked {
    QChar letter;
    QChar base;
    bool below = false;
    bool beside = false;
};

std::vector<Marked> markedLetters()
{
    std::vector<Marked> letters;
    for (const QChar c : cp1250Printable()) {
        const QString parts = c.decomposition();
        if (c.isLetter() && c.decompositionTag() == QChar::Canonical && parts.size() == 2)
            letters.push_back({c, parts[0], parts[1] == QChar(0x0327) || parts[1] == QChar(0x0328),
                               parts[1] == QChar(0x030C) && QStringLiteral("Lldt").contains(parts[0])});
    }
    return letters;
}

struct InkRows {
    int top = 0, bottom = -1; // none when bottom < top
    bool any() const { return bottom >= top; }
};

// The rows of `rect` in which some pixel differs clearly from the background.
InkRows inkIn(const QImage& image, const QRect& rect, QRgb background)
{
    InkRows ink{rect.bottom() + 1, rect.top() - 1};
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qGray(p) - qGray(background)) > 60) {
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                break;
            }
        }
    }
    return ink;
}

// The same text drawn with nothing to clip it, at the line font's baseline: the rows its ink takes,
// counted from the top of the line.
InkRows unclippedInk(const LineFont& font, const QString& text)
{
    const int margin = 40;
    QImage image(int(QFontMetrics(font.font).horizontalAdvance(text)) + 2 * margin, 2 * margin + ListLineHeight,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font.font);
        p.setPen(Qt::black);
        p.drawText(QPointF(margin, margin + font.baseline), text);
    }
    InkRows ink = inkIn(image, image.rect(), qRgb(255, 255, 255));
    ink.top -= margin;
    ink.bottom -= margin;
    return ink;
}

QImage shot(QWidget& w)
{
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The font the program chooses here, and every typewriter face it knows that the machine has.
std::vector<std::pair<QString, LineFont>> fontsToCheck()
{
    std::vector<std::pair<QString, LineFont>> fonts = {{QStringLiteral("chosen: ") + lineFont().font.family(), lineFont()}};
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono", "Courier New", "FreeMono"})
        if (installed.contains(QString::fromLatin1(family)))
            fonts.emplace_back(QString::fromLatin1(family), lineFontOf(QString::fromLatin1(family)));
    return fonts;
}

TEST(LineFont, LiberationMonoIsOnThisMachineToBeChecked)
{
    // The checks below are only as strong as the faces they see.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Mono")));
    EXPECT_GE(markedLetters().size(), 60u);
}

TEST(LineFont, EveryLineThatMustShowWholeFitsItsControl)
{
    // A list loses its frame, a scroll bar and the gap before the text; a grid cell its margins.
    for (const auto& [name, font] : fontsToCheck()) {
        EXPECT_LE(font.font.pixelSize(), ListLineHeight) << name.toStdString();
        for (const layout::LineRun& run : layout::LineRuns) {
            const qreal room = run.gridColumn >= 0 ? run.width - 4 : run.width - 2 - 16 - ListTextLeft;
            EXPECT_LE(QFontMetricsF(font.font).horizontalAdvance(QString(run.characters, u'W')), room)
                << name.toStdString() << ", " << layout::of(run.control).name << " " << run.gridColumn;
        }
    }
}

TEST(LineFont, ListLinesShowEveryLetterWholeAndDistinct)
{
    for (const auto& [name, font] : fontsToCheck()) {
        SCOPED_TRACE(name.toStdString());
        // Line 0 holds every character of the code page; then each marked letter and its base.
        TListBox list;
        list.setLineFont(font);
        list.setFocusPolicy(Qt::NoFocus); // no focus frame over the lines
        std::vector<QString> lines = {cp1250Printable()};
        for (const Marked& m : markedLetters()) {
            lines.emplace_back(m.letter);
            lines.emplace_back(m.base);
        }
        for (const QString& line : lines)
            list.addLine(toCp1250(line));
        list.resize(int(QFontMetrics(font.font).horizontalAdvance(lines[0])) + 40, int(lines.size()) * ListLineHeight + 10);
        const QImage image = shot(list);
        const QRgb background = list.palette().color(QPalette::Base).rgb();

        std::vector<QImage> drawn;
        std::vector<InkRows> ink;
        for (int i = 0; i < int(lines.size()); ++i) {
            QRect rect = list.visualItemRect(list.item(i));
            ASSERT_EQ(rect.height(), ListLineHeight);
            rect.moveTopLeft(list.viewport()->mapTo(&list, rect.topLeft()));
            drawn.push_back(image.copy(rect));
            InkRows rows = inkIn(image, rect, background);
            rows.top -= rect.top();
            rows.bottom -= rect.top();
            ink.push_back(rows);
            // What the line shows is all the ink the text has: nothing cut at the top or bottom.
            const InkRows whole = unclippedInk(font, lines[std::size_t(i)]);
            ASSERT_TRUE(whole.any()) << lines[std::size_t(i)].toStdString();
            EXPECT_GE(whole.top, 0) << lines[std::size_t(i)].toStdString();
            EXPECT_LT(whole.bottom, ListLineHeight) << lines[std::size_t(i)].toStdString();
            EXPECT_EQ(rows.top, whole.top) << lines[std::size_t(i)].toStdString();
            EXPECT_EQ(rows.bottom, whole.bottom) << lines[std::size_t(i)].toStdString();
        }
        const std::vector<Marked> marked = markedLetters();
        for (std::size_t k = 0; k < marked.size(); ++k) {
            const std::size_t letter = 1 + 2 * k, base = letter + 1;
            const Marked& m = marked[k];
            EXPECT_NE(drawn[letter], drawn[base]) << QString(m.letter).toStdString() << " looks like its base letter";
            if (!m.letter.isUpper() || m.beside)
                continue;
            // A capital's mark takes ink above (or below) the base letter's.
            if (m.below)
                EXPECT_GT(ink[letter].bottom, ink[base].bottom) << QString(m.letter).toStdString();
            else
                EXPECT_LT(ink[letter].top, ink[base].top) << QString(m.letter).toStdString();
        }
    }
}

TEST(LineFont, GridRowsShowEveryMarkedCapitalWholeAndDistinct)
{
    for (const auto& [name, font] : fontsToCheck()) {
        SCOPED_TRACE(name.toStdString());
        std::vector<Marked> capitals;
        for (const Marked& m : markedLetters())
            if (m.letter.isUpper() && !m.beside)
                capitals.push_back(m);
        TStringGrid grid;
        grid.setLineFont(font.font);
        // Each row: the capital in the first column, its base letter in the second; the focused
        // cell, drawn in the selection colour, is in a row of its own below them.
        grid.setRowCount(int(capitals.size()) + 2);
        for (std::size_t r = 0; r < capitals.size(); ++r) {
            grid.setCell(0, int(r) + 1, toCp1250(QString(capitals[r].letter)));
            grid.setCell(1, int(r) + 1, toCp1250(QString(capitals[r].base)));
        }
        grid.setCurrentCell(3, int(capitals.size()) + 1);
        grid.resize(444, (int(capitals.size()) + 3) * 24 + 10);
        const QImage image = shot(grid);
        const QRgb background = grid.palette().color(QPalette::Base).rgb();
        const auto cellRect = [&](int col, int row) {
            QRect rect = grid.visualRect(grid.model()->index(row - 1, col));
            rect.moveTopLeft(grid.viewport()->mapTo(&grid, rect.topLeft()));
            return rect;
        };
        for (std::size_t r = 0; r < capitals.size(); ++r) {
            const Marked& m = capitals[r];
            const QRect letterRect = cellRect(0, int(r) + 1);
            QRect baseRect = cellRect(1, int(r) + 1);
            ASSERT_EQ(letterRect.height(), 23); // 24-pixel rows, less the grid line
            const InkRows letter = inkIn(image, letterRect, background);
            const InkRows base = inkIn(image, baseRect, background);
            ASSERT_TRUE(letter.any() && base.any()) << QString(m.letter).toStdString();
            // Clear of the row's edges: nothing was cut.
            EXPECT_GT(letter.top, letterRect.top()) << QString(m.letter).toStdString();
            EXPECT_LT(letter.bottom, letterRect.bottom()) << QString(m.letter).toStdString();
            if (m.below)
                EXPECT_GT(letter.bottom, base.bottom) << QString(m.letter).toStdString();
            else
                EXPECT_LT(letter.top, base.top) << QString(m.letter).toStdString();
            baseRect.setWidth(std::min(baseRect.width(), letterRect.width()));
            EXPECT_NE(image.copy(letterRect.adjusted(0, 0, baseRect.width() - letterRect.width(), 0)), image.copy(baseRect))
                << QString(m.letter).toStdString();
        }
    }
}

TEST(GridTyping, TypedTextShowsAsTypedEvenWithoutAWindows1250Form)
{
    TStringGrid grid;
    grid.setRowCount(3);
    grid.setCell(0, 1, toCp1250(QStringLiteral("Novák")));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.setCurrentCell(0, 1);
    // Typing into the focused grid opens the cell's editor with the first letter.
    const QString typed = QString::fromUtf8("Peña Ł😀");
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const qsizetype n = typed.at(i).isHighSurrogate() ? 2 : 1; // one key, one character
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed.mid(i, n));
        QApplication::sendEvent(QApplication::focusWidget(), &key);
        i += n - 1;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor closed: the focus is back on the grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &grid; }));
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), typed);
    EXPECT_EQ(grid.cell(0, 1), "Pe?a \xA3?");
    // Text set by the program shows its Windows-1250 bytes again.
    grid.setCell(0, 1, "\x8Aimon");
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QString::fromUtf8("Šimon"));
}

// The line font's figures, kept between runs: a start with them takes the kept size and ink
// instead of drawing every character, a start whose face draws otherwise than when they were kept
// (another hinting, a changed file under the same name) measures again, and a face that lacks a
// letter is remembered as such.
struct KeptLineFontCase {
    const char* what;
    // Turns the figures of a first start into what the next start finds.
    std::string (*edit)(const std::string& figure);
    bool measuresAgain;
};

// A figure's numbers and the face it names.
struct Figure {
    int size = 0, top = 0, bottom = 0, probeTop = 0, probeBottom = 0;
    std::string face;
    explicit Figure(const std::string& text)
    {
        int used = 0;
        std::sscanf(text.c_str(), "size %d ink %d %d probe %d %d face %n", &size, &top, &bottom, &probeTop, &probeBottom,
                    &used);
        face = text.substr(std::size_t(used));
    }
    std::string text() const
    {
        return "size " + std::to_string(size) + " ink " + std::to_string(top) + " " + std::to_string(bottom) +
               " probe " + std::to_string(probeTop) + " " + std::to_string(probeBottom) + " face " + face;
    }
};

std::string asKept(const std::string& figure) { return figure; }
// The same probe rows with ink one row lower than measured: a start that takes this shows it did
// not draw the characters again.
std::string inkMoved(const std::string& figure)
{
    Figure f(figure);
    ++f.top, ++f.bottom;
    return f.text();
}
std::string probeMoved(const std::string& figure)
{
    Figure f(figure);
    ++f.top, ++f.bottom, --f.probeTop;
    return f.text();
}
// Another file under the face's name.
std::string otherFace(const std::string& figure)
{
    Figure f(figure);
    ++f.top, ++f.bottom;
    f.face.back() = f.face.back() == '0' ? '1' : '0';
    return f.text();
}
std::string garbled(const std::string&) { return "size nine"; }

TEST(LineFont, KeptFiguresSpareTheMeasurementOnlyWhileTheFaceDrawsAsItDid)
{
    const QString family = QStringLiteral("Liberation Mono");
    const LineFont measured = lineFontOf(family);
    KeptFigures first(fontFiguresVersion().toStdString());
    const std::optional<LineFont> firstStart = coveringLineFont(family, 1.0, first);
    ASSERT_TRUE(firstStart);
    EXPECT_EQ(firstStart->font.pixelSize(), measured.font.pixelSize());
    EXPECT_EQ(std::pair(firstStart->inkTop, firstStart->inkBottom), std::pair(measured.inkTop, measured.inkBottom));
    // One figure, for this face at this scale.
    KeptFigures back(fontFiguresVersion().toStdString());
    back.read(first.text());
    const std::string text = first.text();
    const std::string line = text.substr(text.find('\n') + 1);
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << text;
    const std::string key = line.substr(0, line.find('\t'));
    const std::string figure = line.substr(line.find('\t') + 1, line.size() - line.find('\t') - 2);
    EXPECT_NE(key.find("Liberation Mono"), std::string::npos) << key;

    const KeptLineFontCase cases[] = {
        {"the figures as kept", asKept, false},
        {"the ink kept one row lower", inkMoved, false},
        {"the probe's rows changed", probeMoved, true},
        {"another file under the face's name", otherFace, true},
        {"a figure it cannot read", garbled, true},
    };
    for (const KeptLineFontCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeptFigures kept(fontFiguresVersion().toStdString());
        kept.keep(key, c.edit(figure));
        const std::optional<LineFont> next = coveringLineFont(family, 1.0, kept);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->font.pixelSize(), measured.font.pixelSize());
        const int shift = c.measuresAgain || c.edit == asKept ? 0 : 1;
        EXPECT_EQ(next->inkTop, measured.inkTop + shift);
        EXPECT_EQ(next->inkBottom, measured.inkBottom + shift);
        EXPECT_DOUBLE_EQ(next->baseline, measured.baseline - shift);
        // A start that measured again keeps what it measured.
        EXPECT_EQ(kept.find(key), c.measuresAgain ? figure : c.edit(figure));
    }

    KeptFigures lacking(fontFiguresVersion().toStdString());
    lacking.keep(key, "lacks a letter face " + Figure(figure).face);
    EXPECT_FALSE(coveringLineFont(family, 1.0, lacking));
    // Another scale is another figure.
    KeptFigures scaled = back;
    ASSERT_TRUE(coveringLineFont(family, 2.0, scaled));
    EXPECT_EQ(scaled.find(key), figure);
    EXPECT_NE(scaled.text(), back.text());
}

} // namespace
} // namespace torvena
