#pragma once
#include <QFont>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "ui/form_layout.h"
#include "ui/kept_figures.h"

namespace torvena {

// The scale of the screen the window opens on: its device pixels for one pixel of the form.
qreal screenScale();

// `font` at `pixels` pixels of the form (a size between two whole pixels is set in points).
QFont sizedFont(QFont font, qreal pixels);

// The form's face, a small sans serif, at `pixels`.
QFont formFace(qreal pixels, bool bold = false);

// The form's own font: its face at the size the window chose, 11 pixels until it has chosen.
// The window chooses the largest size, in whole device pixels, from 11 pixels of the form down to
// the smallest the form allows, at which each of `texts` fits the room beside it: the captions of
// its controls, in the rooms the style leaves them (ui/shown_whole.h).
int formFontDeviceSize();
void chooseFormFontSize(const std::vector<std::pair<QString, qreal>>& texts);
// Whether the size is one kept from an earlier run (keepFontFiguresIn) that the window has not yet
// confirmed by chooseFormFontSize.
bool formFontSizeIsKept();
QFont formFont(bool bold = false);

// The form's font, made smaller as far as the smallest size the form allows, until `text` fits
// `width` pixels.
QFont fittedFormFont(const QString& text, qreal width, bool bold);

// Every list line is 13 pixels high.
inline constexpr int ListLineHeight = layout::ListLineHeight;
// The gap between a list's left edge and its text.
inline constexpr int ListTextLeft = layout::LineTextLeft;

// The lists' and the grid's font, and where its text stands in a list line.
struct LineFont {
    QFont font;
    // From the top of a list line to the text's baseline, in pixels of the form.
    qreal baseline = 0;
    // The device pixel rows, relative to the baseline, that hold ink of some Windows-1250
    // character at this size: capitals' accents above, descenders and ogoneks below.
    int inkTop = 0;
    int inkBottom = 0;
};

// The line font of a monospace family at a scale (device pixels for one pixel of the form): the
// largest size in whole device pixels, 13 pixels of the form at most, at which the ink of every
// Windows-1250 character fits into one list line and every list line and grid field that must
// show whole does (ui/shown_whole.h), with the baseline that centres that ink in the line.
// Measured by drawing the characters at the scale, so it holds for whatever the font engine makes
// of the face on this machine.
LineFont lineFontOf(const QString& family, qreal scale = 1.0);

// The line font of `family` at `scale` as lineFontOf measures it, or none when the face lacks a
// Windows-1250 letter or is not a typewriter face. Taken from `kept` when it holds the figures of
// this face's file at this scale and style and a few characters drawn now take the rows they took
// when the figures were measured (a changed hinting would move them); else measured and kept
// there. A face whose file cannot be told apart from another is measured every time.
std::optional<LineFont> coveringLineFont(const QString& family, qreal scale, KeptFigures& kept);

// The figures the program measured of its fonts (the line font's, the form font's size) are kept in
// `file` between runs: read now, written when something new was measured. Until a file is named,
// nothing is kept and every start measures. The next window chooses its form font's size anew.
void keepFontFiguresIn(const QString& file);

// The version of the program and of the way its line font is measured, under which the figures are
// kept.
QString fontFiguresVersion();

// The program's line font: the first family of the typewriter faces the program knows that this
// machine has with every Windows-1250 letter, else whatever the desktop gives for "Courier".
// Chosen once a run; measured once a run, or, with a file to keep the figures in
// (keepFontFiguresIn), once for each face's file, scale and version of the program.
const LineFont& lineFont();
inline QFont listFont() { return lineFont().font; }

// The printable characters of Windows-1250, in byte order.
QString cp1250Printable();

} // namespace torvena
