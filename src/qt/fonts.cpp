#include "qt/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QGlyphRun>
#include <QRawFont>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <cmath>
#include <cstdint>

#include "qt/cp1250.h"
#include "ui/shown_whole.h"

namespace torvena {

namespace {

// The form's face: the first of the faces it prefers that is installed. A face that is not there
// would send the font matching on a search for a substitute, the costliest part of a start; and a
// second face named behind the first would have the toolkit sort every face of the machine for a
// list of fallbacks at the first text, where with one face it asks for them only once some
// character is missing from it.
const QString& formFamily()
{
    static const QString family = [] {
        const QStringList wanted = {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("DejaVu Sans")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : wanted)
            if (installed.contains(family))
                return family;
        return wanted.front();
    }();
    return family;
}

// What tells one face's file from another, as the face itself says it: its 'head' table holds the
// checksum of the whole file, the face's revision and the dates it was made and changed. Empty for
// a face without one (a bitmap or Type 1 face).
QString faceIdentity(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return {};
    const QByteArray head = raw.fontTable("head");
    if (head.size() < 54)
        return {};
    return raw.familyName() + u' ' + raw.styleName() + u' ' + QString::fromLatin1(head.left(54).toHex());
}

// Everything besides the face that the chosen size depends on: the scale, the resolution a size
// between two pixels is set at, and the room the style's frames and scroll bars leave the text.
QString measureConditions(qreal scale)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QStyle* style = QApplication::style();
    return QStringLiteral("scale %1 dpi %2 style %3 %4 %5")
        .arg(scale, 0, 'g', 6)
        .arg(screen ? screen->logicalDotsPerInchY() : 96.0, 0, 'g', 6)
        .arg(style ? style->name() : QString())
        .arg(style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16)
        .arg(style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin) : 2);
}

// The figures the program measured of its fonts on this machine (keepFontFiguresIn).
QString figuresFile; // none: nothing is kept

int formSize = 0; // the window's choice of the form font's size, in device pixels; none yet while 0

KeptFigures& keptFigures()
{
    static KeptFigures kept(fontFiguresVersion().toStdString());
    return kept;
}

// A file that cannot be written leaves the next start to measure again.
void saveKeptFigures()
{
    if (figuresFile.isEmpty() || !QDir().mkpath(QFileInfo(figuresFile).path()))
        return;
    QSaveFile file(figuresFile);
    const std::string text = keptFigures().text();
    if (file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size()))
        file.commit();
}

} // namespace

void keepFontFiguresIn(const QString& file)
{
    figuresFile = file;
    formSize = 0; // the next window chooses its size from these figures
    std::string text;
    if (!file.isEmpty()) {
        QFile kept(file);
        if (kept.open(QIODevice::ReadOnly))
            text = kept.read(1 << 20).toStdString();
    }
    keptFigures().read(text);
}

QString fontFiguresVersion()
{
    // The second number counts the changes to how the fonts are measured and chosen.
    return QStringLiteral(TORVENA_VERSION "/3");
}

qreal screenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QFont sizedFont(QFont font, qreal pixels)
{
    // Whole pixels as pixels; a size between two, as points at the screen's own resolution.
    if (std::abs(pixels - std::round(pixels)) < 1e-6) {
        font.setPixelSize(int(std::round(pixels)));
    } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        font.setPointSizeF(pixels * 72.0 / dpi);
    }
    return font;
}

QFont formFace(qreal pixels, bool bold)
{
    QFont f(formFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setFamilies({formFamily()});
    f.setBold(bold);
    return sizedFont(f, pixels);
}

namespace {

// The form font's size is kept under the faces it may take and the conditions of the measurement;
// the figure names the face it was measured with and the texts and rooms it was measured for.
std::string formFontKey(qreal scale)
{
    return (QStringLiteral("form font ") + formFamily() + u'|' + measureConditions(scale)).toStdString();
}

QString formFontFigure(int size, const QString& face, std::size_t texts)
{
    return QStringLiteral("size %1 texts %2 face %3").arg(size).arg(texts, 0, 16).arg(face);
}

// What the window measures the form font against, as one number.
std::size_t textsKey(const std::vector<std::pair<QString, qreal>>& texts)
{
    QString all;
    for (const auto& [text, room] : texts)
        all += text + u'\t' + QString::number(room, 'g', 10) + u'\n';
    // FNV-1a: the same number in every run.
    std::uint64_t h = 14695981039346656037ull;
    for (const char byte : all.toUtf8()) {
        h ^= std::uint8_t(byte);
        h *= 1099511628211ull;
    }
    return std::size_t(h);
}

// The sizes the window chooses from at a scale, in device pixels: the form's own size down to the
// smallest it allows.
int largestFormDeviceSize(qreal scale) { return int(std::floor(layout::FormFontSize * scale)); }
int smallestFormDeviceSize(qreal scale) { return int(std::ceil(layout::SmallestFormFont * scale)); }

// The size kept for this scale, before the window has measured anything: the window's controls
// take it from the start, and chooseFormFontSize only confirms it.
int keptFormFontSize(qreal scale)
{
    if (figuresFile.isEmpty())
        return 0;
    const auto figure = keptFigures().find(formFontKey(scale));
    if (!figure)
        return 0;
    const QStringList words = QString::fromStdString(*figure).split(u' ');
    const int size = words.size() >= 2 && words[0] == QStringLiteral("size") ? words[1].toInt() : 0;
    // A size the window would never choose is no figure of it.
    const bool possible = size >= smallestFormDeviceSize(scale) && size <= largestFormDeviceSize(scale);
    return possible ? size : 0;
}

} // namespace

int formFontDeviceSize()
{
    if (formSize > 0)
        return formSize;
    const qreal scale = screenScale();
    if (const int kept = keptFormFontSize(scale))
        return kept;
    return largestFormDeviceSize(scale);
}

bool formFontSizeIsKept() { return formSize == 0 && keptFormFontSize(screenScale()) > 0; }

void chooseFormFontSize(const std::vector<std::pair<QString, qreal>>& texts)
{
    const qreal scale = screenScale();
    const std::string key = formFontKey(scale);
    const std::size_t measuredFor = textsKey(texts);
    const auto fits = [&](int size) {
        const QFontMetricsF metrics(formFace(size / scale, false));
        for (const auto& [text, room] : texts)
            if (metrics.horizontalAdvance(text) > room)
                return false;
        return true;
    };
    // The kept size holds while the face at that size is the same file, the texts and their rooms
    // are the same, and they still fit at it (the face is loaded at that size for the window
    // anyway; the larger sizes it was measured against are not).
    if (const int kept = keptFormFontSize(scale)) {
        const QString face = faceIdentity(formFace(kept / scale, false));
        if (!face.isEmpty() && keptFigures().find(key) == formFontFigure(kept, face, measuredFor).toStdString() &&
            fits(kept)) {
            formSize = kept;
            return;
        }
    }
    formSize = layout::largestFitting(largestFormDeviceSize(scale), smallestFormDeviceSize(scale), fits);
    const QString face = faceIdentity(formFace(formSize / scale, false));
    if (!figuresFile.isEmpty() && !face.isEmpty() &&
        keptFigures().keep(key, formFontFigure(formSize, face, measuredFor).toStdString()))
        saveKeptFigures();
}

QFont formFont(bool bold) { return formFace(formFontDeviceSize() / screenScale(), bold); }

QFont fittedFormFont(const QString& text, qreal width, bool bold)
{
    const qreal scale = screenScale();
    const int size = layout::largestFitting(
        formFontDeviceSize(), smallestFormDeviceSize(scale),
        [&](int device) { return QFontMetricsF(formFace(device / scale, bold)).horizontalAdvance(text) <= width; });
    return formFace(size / scale, bold);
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

QFont typewriterFont(const QString& family, qreal pixels)
{
    QFont f(family);
    f.setFamilies({family});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f = sizedFont(f, pixels);
    // A typewriter face has no ligatures or kerning to apply, and every Central European letter is
    // one precomposed character: the text needs no shaping. Shaping each cell's text anew would be
    // most of what a repaint of the grid costs after every change.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

struct Ink {
    int top = 0;    // the highest device row with ink, relative to the baseline (negative above it)
    int bottom = 0; // the lowest
};

// Draws every character once, at the scale's device pixels, and finds the rows that took ink. A
// face that has every character itself has them drawn as a run of its glyphs, one cell apart:
// that takes each glyph from the face once, where drawing the text as text would take it twice
// (its advance for the layout, then its image), and it shows the same rows, as the rows a glyph
// takes do not depend on where in the line it stands.
Ink inkOf(const QFont& font, const QString& text, qreal scale)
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
    QImage image(int(std::ceil(width * scale)), int(std::ceil(height * scale)), QImage::Format_Grayscale8);
    image.setDevicePixelRatio(scale);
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
    const int deviceBaseline = int(std::round(baseline * scale));
    Ink ink{image.height(), -image.height()};
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != 255) {
                ink.top = std::min(ink.top, y - deviceBaseline);
                ink.bottom = std::max(ink.bottom, y - deviceBaseline);
                break;
            }
        }
    }
    return ink;
}

int height(const Ink& ink) { return ink.bottom - ink.top + 1; }

// What a list's line or a grid cell takes from its width besides the text: the list's frame, its
// scroll bar and the gap before the text; the grid's text margin and its line. And a pixel after
// the text, so that its last character does not touch the scroll bar or the next column.
qreal chromeOf(const layout::LineRun& run)
{
    QStyle* style = QApplication::style();
    if (run.gridColumn >= 0)
        return (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin) : 2) + 1 + 1 + 1;
    const int scrollBar = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    return 2 + scrollBar + ListTextLeft + 1;
}

bool runsFit(const QFont& font)
{
    // Every character of a typewriter face has the same advance.
    const qreal cell = QFontMetricsF(font).horizontalAdvance(u'M');
    for (const layout::LineRun& run : layout::LineRuns)
        if (run.characters * cell + chromeOf(run) > run.width)
            return false;
    return true;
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

namespace {

// The device rows a list line has for ink at a scale: a line that starts between two device rows
// may lose one of them.
int lineRows(qreal scale)
{
    const qreal lineDevice = ListLineHeight * scale;
    return int(std::floor(lineDevice)) - (std::abs(lineDevice - std::round(lineDevice)) > 1e-6 ? 1 : 0);
}

// The line font with its ink centred in the line.
LineFont centred(const QFont& font, const Ink& ink, qreal scale)
{
    return {font, (-ink.top + (lineRows(scale) - height(ink)) / 2) / scale, ink.top, ink.bottom};
}

// The characters whose ink reaches farthest up or down in the usual typewriter faces: accented
// capitals, marks and tails below, brackets.
QString reachingCharacters() { return QString::fromUtf8("ÁĹŽŠŤĎĽŇÔÉÝŚŹŞŢ|()[]{}§ąęşţçgjpqy"); }

} // namespace

namespace {

struct MeasuredLineFont {
    LineFont font;
    int size = 0; // in device pixels
};

MeasuredLineFont measureLineFont(const QString& family, qreal scale)
{
    const QString text = cp1250Printable();
    // Any of the reaching characters would do for correctness, as each is drawn again with all the
    // others; they make the first try decide most sizes.
    const QString reaching = reachingCharacters();
    const int rows = lineRows(scale);
    const int smallest = int(std::ceil(layout::SmallestLineFont * scale));
    MeasuredLineFont chosen;
    for (int size = int(std::floor(layout::LineFontSize * scale)); size >= smallest; --size) {
        const QFont font = typewriterFont(family, size / scale);
        // The widths come from the advances alone; drawing every character is what costs, so a
        // size too wide for a list is not drawn at all (unless it is the last one left).
        const bool fitsRuns = runsFit(font);
        if (!fitsRuns && size > smallest)
            continue;
        // A size at which a few of the characters already take more rows than a line has is too
        // large for all of them: the reaching ones are drawn first, and all only at a size they
        // leave open.
        if (size > smallest && height(inkOf(font, reaching, scale)) > rows)
            continue;
        const Ink ink = inkOf(font, text, scale);
        chosen = {centred(font, ink, scale), size};
        if (height(ink) <= rows && fitsRuns)
            break;
    }
    return chosen;
}

} // namespace

LineFont lineFontOf(const QString& family, qreal scale) { return measureLineFont(family, scale).font; }

namespace {

// A few characters that reach up and down, drawn again at every start with kept figures: the rows
// they take show that the face still draws at this size as it did when the figures were measured.
QString probeCharacters() { return QString::fromUtf8("ÁŠÇgj|"); }

struct KeptLineFont {
    bool covers = false;
    int size = 0; // in device pixels
    Ink ink, probe;
    QString face; // faceIdentity
};

QString textOf(const KeptLineFont& k)
{
    if (!k.covers)
        return QStringLiteral("lacks a letter face ") + k.face;
    return QStringLiteral("size %1 ink %2 %3 probe %4 %5 face %6")
        .arg(k.size)
        .arg(k.ink.top)
        .arg(k.ink.bottom)
        .arg(k.probe.top)
        .arg(k.probe.bottom)
        .arg(k.face);
}

std::optional<KeptLineFont> keptLineFontOf(const QString& text)
{
    const QString lacking = QStringLiteral("lacks a letter face ");
    if (text.startsWith(lacking))
        return KeptLineFont{false, 0, {}, {}, text.mid(lacking.size())};
    const QStringList words = text.split(u' ');
    if (words.size() < 10 || words[0] != QStringLiteral("size") || words[2] != QStringLiteral("ink") ||
        words[5] != QStringLiteral("probe") || words[8] != QStringLiteral("face"))
        return std::nullopt;
    int numbers[5] = {};
    const int at[5] = {1, 3, 4, 6, 7};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        numbers[i] = words[at[i]].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (numbers[0] <= 0 || numbers[2] < numbers[1] || numbers[4] < numbers[3])
        return std::nullopt;
    return KeptLineFont{true, numbers[0], {numbers[1], numbers[2]}, {numbers[3], numbers[4]},
                        words.mid(9).join(u' ')};
}

bool sameRows(const Ink& a, const Ink& b) { return a.top == b.top && a.bottom == b.bottom; }

} // namespace

std::optional<LineFont> coveringLineFont(const QString& family, qreal scale, KeptFigures& kept)
{
    const std::string key = (QStringLiteral("line font ") + family + u'|' + measureConditions(scale)).toStdString();
    // The kept figure holds while the face at the kept size is the same file and draws a few
    // characters as it did: then only the font the lists use is ever loaded.
    if (const auto text = kept.find(key)) {
        if (const auto k = keptLineFontOf(QString::fromStdString(*text))) {
            const QFont font = typewriterFont(family, (k->covers ? k->size : ListLineHeight * scale) / scale);
            if (!k->face.isEmpty() && faceIdentity(font) == k->face) {
                if (!k->covers)
                    return std::nullopt;
                if (sameRows(inkOf(font, probeCharacters(), scale), k->probe))
                    return centred(font, k->ink, scale);
            }
        }
    }
    const QFont lineHigh = typewriterFont(family, ListLineHeight);
    KeptLineFont measured;
    measured.face = faceIdentity(lineHigh);
    measured.covers = coversEveryLetter(lineHigh);
    std::optional<LineFont> chosen;
    if (measured.covers) {
        const MeasuredLineFont m = measureLineFont(family, scale);
        chosen = m.font;
        measured.size = m.size;
        measured.ink = {m.font.inkTop, m.font.inkBottom};
        measured.probe = inkOf(m.font.font, probeCharacters(), scale);
    }
    // A face whose file cannot be told apart from another is measured every time.
    if (!measured.face.isEmpty())
        kept.keep(key, textOf(measured).toStdString());
    return chosen;
}

const LineFont& lineFont()
{
    static const LineFont font = [] {
        const qreal scale = screenScale();
        KeptFigures& kept = keptFigures();
        const std::string before = kept.text();
        // Liberation Mono and Cousine have the metrics of Courier New; Nimbus Mono PS is
        // Ghostscript's Courier.
        const QStringList preferred = {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                                       QStringLiteral("Cousine"), QStringLiteral("Nimbus Mono PS"),
                                       QStringLiteral("DejaVu Sans Mono"), QStringLiteral("FreeMono")};
        const QStringList installed = QFontDatabase::families();
        std::optional<LineFont> chosen;
        for (const QString& family : preferred)
            if (installed.contains(family) && (chosen = coveringLineFont(family, scale, kept)))
                break;
        if (!chosen) {
            QFont courier(QStringLiteral("Courier"));
            courier.setStyleHint(QFont::TypeWriter);
            chosen = lineFontOf(QFontInfo(courier).family(), scale);
        }
        if (kept.text() != before)
            saveKeptFigures();
        return *chosen;
    }();
    return font;
}

} // namespace torvena
