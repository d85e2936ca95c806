#pragma once
#include <QFont>
#include <QString>

#include "ui/form_layout.h"

namespace torvena {

// The form's own font: a small sans serif, 11 pixels high.
QFont formFont(bool bold = false);

// Every list line is 13 pixels high, and the widest line a list shows is a club line of 51
// characters in the 400-pixel club list.
inline constexpr int ListLineHeight = layout::ListLineHeight;
inline constexpr int WidestListLine = 51;
inline constexpr int WidestListWidth = 400;
// The gap between a list's left edge and its text.
inline constexpr int ListTextLeft = 2;

// The lists' and the grid's font, and where its text stands in a list line.
struct LineFont {
    QFont font;
    // From the top of a list line to the text's baseline.
    int baseline = 0;
    // The character rows, relative to the baseline, that hold ink of some Windows-1250
    // character at this size: capitals' accents above, descenders and ogoneks below.
    int inkTop = 0;
    int inkBottom = 0;
};

// The line font of a monospace family: the largest pixel size, 13 at most, at which the ink of
// every Windows-1250 character fits into one list line and the widest list line fits its list,
// with the baseline that centres that ink in the line. Measured by drawing the characters, so it
// holds for whatever the font engine makes of the face on this machine.
LineFont lineFontOf(const QString& family);

// The program's line font: the first family of the typewriter faces the program knows that this
// machine has with every Windows-1250 letter, else whatever the desktop gives for "Courier".
// Chosen and measured once.
const LineFont& lineFont();
inline QFont listFont() { return lineFont().font; }

// The printable characters of Windows-1250, in byte order.
QString cp1250Printable();

} // namespace torvena
