#include "qt/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <cmath>

#include "qt/cp1250.h"

namespace torvena {

QFont formFont(bool bold)
{
    // The form's faces that are installed, in the order of preference: a face that is not there
    // would send the font matching on a search for a substitute, the costliest part of a start.
    static const QStringList families = [] {
        const QStringList wanted = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("DejaVu Sans")};
        const QStringList installed = QFontDatabase::families();
        QStringList present;
        for (const QString& family : wanted)
            if (installed.contains(family))
                present << family;
        return present.isEmpty() ? wanted : present;
    }();
    QFont f(families.front());
    f.setStyleHint(QFont::SansSerif);
    f.setFamilies(families);
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

QString cp1250Printable()
{
    QString chars;
    for (int b = 0x20; b < 0x100; ++b) {
        const QString c = fromCp1250(std::string(1, char(b)));
        if (c.size() == 1 && c.front().isPrint())
            chars += c;
    }
    return chars;
}

namespace {

QFont typewriterFont(const QString& family, int pixelSize)
{
    QFont f(family);
    f.setFamilies({family});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(pixelSize);
    // A typewriter face has no ligatures or kerning to apply, and every Central European letter is
    // one precomposed character: the text needs no shaping. Shaping each cell's text anew would be
    // most of what a repaint of the grid costs after every change.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

struct Ink {
    int top = 0;    // the highest row with ink, relative to the baseline (negative above it)
    int bottom = 0; // the lowest
};

// Draws every character once and finds the rows that took ink. A face that has every character
// itself has them drawn as a run of its glyphs, one cell apart: that takes each glyph from the
// face once, where drawing the text as text would take it twice (its advance for the layout,
// then its image), and it shows the same rows, as the rows a glyph takes do not depend on where
// in the line it stands.
Ink inkOf(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const QRawFont raw = QRawFont::fromFont(font);
    bool ownGlyphs = raw.isValid() && QFontInfo(font).fixedPitch();
    for (const QChar c : text)
        ownGlyphs = ownGlyphs && raw.supportsCharacter(c);
    const qreal cell = metrics.horizontalAdvance(u'M');
    const int margin = int(std::ceil(metrics.height())) + 4;
    const qreal advance = ownGlyphs ? cell * qreal(text.size()) : metrics.horizontalAdvance(text);
    const int width = int(std::ceil(advance)) + 2 * margin;
    const int height = 4 * margin;
    const int baseline = 2 * margin;
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        if (ownGlyphs) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(raw.glyphIndexesForString(text));
            QList<QPointF> positions;
            positions.reserve(text.size());
            for (qsizetype i = 0; i < text.size(); ++i)
                positions.append(QPointF(cell * qreal(i), 0));
            run.setPositions(positions);
            p.drawGlyphRun(QPointF(margin, baseline), run);
        } else {
            p.drawText(QPointF(margin, baseline), text);
        }
    }
    Ink ink{height, -height};
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x] != 255) {
                ink.top = std::min(ink.top, y - baseline);
                ink.bottom = std::max(ink.bottom, y - baseline);
                break;
            }
        }
    }
    return ink;
}

int height(const Ink& ink) { return ink.bottom - ink.top + 1; }

// What the widest list line may take: the club list less its frame, a scroll bar and the text's
// left gap.
qreal widestLineRoom()
{
    const int scrollBar = QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    return WidestListWidth - 2 - scrollBar - ListTextLeft;
}

bool coversEveryLetter(const QFont& font)
{
    const QFontInfo info(font);
    if (!info.fixedPitch())
        return false;
    const QFontMetricsF metrics(font);
    for (const QChar c : cp1250Printable())
        if (!metrics.inFont(c))
            return false;
    return true;
}

} // namespace

LineFont lineFontOf(const QString& family)
{
    const QString text = cp1250Printable();
    // The characters whose ink reaches farthest up or down in the usual typewriter faces: accented
    // capitals, marks and tails below, brackets. Any of them would do for correctness, as each is
    // drawn again with all the others; these make the first try decide most sizes.
    const QString reaching = QString::fromUtf8("ÁĹŽŠŤĎĽŇÔÉÝŚŹŞŢ|()[]{}§ąęşţçgjpqy");
    const qreal room = widestLineRoom();
    LineFont chosen;
    constexpr int Smallest = 6;
    for (int size = ListLineHeight; size >= Smallest; --size) {
        const QFont font = typewriterFont(family, size);
        // The width comes from the advances alone (every character of a typewriter face has the
        // same); drawing every character is what costs, so a size too wide for the list is not
        // drawn at all (unless it is the last one left).
        const bool fitsList = WidestListLine * QFontMetricsF(font).horizontalAdvance(u'M') <= room;
        if (!fitsList && size > Smallest)
            continue;
        // A size at which a few of the characters already take more rows than a line has is too
        // large for all of them: the reaching ones are drawn first, and all only at a size they
        // leave open.
        if (size > Smallest && height(inkOf(font, reaching)) > ListLineHeight)
            continue;
        const Ink ink = inkOf(font, text);
        const int inkHeight = height(ink);
        const bool fitsLine = inkHeight <= ListLineHeight;
        chosen = {font, -ink.top + (ListLineHeight - inkHeight) / 2, ink.top, ink.bottom};
        if (fitsLine && fitsList)
            break;
    }
    return chosen;
}

const LineFont& lineFont()
{
    static const LineFont font = [] {
        // Liberation Mono and Cousine have the metrics of Courier New; Nimbus Mono PS is
        // Ghostscript's Courier.
        const QStringList preferred = {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                                       QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS"),
                                       QStringLiteral("DejaVu Sans Mono"), QStringLiteral("FreeMono")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : preferred)
            if (installed.contains(family) && coversEveryLetter(typewriterFont(family, ListLineHeight)))
                return lineFontOf(family);
        QFont courier(QStringLiteral("Courier"));
        courier.setStyleHint(QFont::TypeWriter);
        return lineFontOf(QFontInfo(courier).family());
    }();
    return font;
}

} // namespace torvena
