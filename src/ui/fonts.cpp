#include "ui/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <cmath>

#include "platform/cp1250.h"

namespace torvena {

QFont formFont(bool bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setFamilies(QStringList() << QStringLiteral("MS Sans Serif") << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans"));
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

// Draws every character once and finds the rows that took ink.
Ink inkOf(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const int margin = int(std::ceil(metrics.height())) + 4;
    const int width = int(std::ceil(metrics.horizontalAdvance(text))) + 2 * margin;
    const int height = 4 * margin;
    const int baseline = 2 * margin;
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(margin, baseline), text);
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
    const qreal room = widestLineRoom();
    LineFont chosen;
    for (int size = ListLineHeight; size >= 6; --size) {
        const QFont font = typewriterFont(family, size);
        const Ink ink = inkOf(font, text);
        const int inkHeight = ink.bottom - ink.top + 1;
        const bool fitsLine = inkHeight <= ListLineHeight;
        const bool fitsList = QFontMetricsF(font).horizontalAdvance(QString(WidestListLine, u'M')) <= room;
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
