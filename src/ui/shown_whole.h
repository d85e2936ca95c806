#pragma once
// What the window must show whole at every scale and with every face it may get, and the rule by
// which both windows choose their fonts' sizes for it.
//
// The places of the form are fixed pixels at 96 dots per inch, scaled by the system; the fonts
// are not: a face's letters are wider or narrower than the ones the form was drawn with, and a
// font drawn at 1.25 or 1.5 times its size rounds differently. So each window chooses, at its
// scale, the largest size of each font at which these runs fit the room they have.
#include <array>

#include "ui/form_layout.h"
#include "ui/line_layouts.h"

namespace torvena::layout {

// The enlarged club list of the club choice.
inline constexpr int ClubListWidth = 400;

// The widest athlete number the roster shows whole: seven digits, as the registration numbers of
// the national federations have.
inline constexpr int RosterNumberDigits = 7;

// A run of the lines' monospaced font that must fit: `characters` character cells in a list's
// line, or in one column of the grid, which is `width` pixels wide (at 96 dots per inch). The
// windows take their frames, scroll bars and text gaps off the width.
struct LineRun {
    Control control;
    int gridColumn; // -1 for a list's line
    int characters;
    int width;
};

inline constexpr std::array<LineRun, 7> LineRuns = {{
    {Control::lbxOddiely, -1, ClubListLine::Code.end(), ClubListWidth},
    {Control::lbxSupiska, -1, RosterLine::Number.offset + RosterNumberDigits, of(Control::lbxSupiska).bounds.width},
    {Control::lbxDisc, -1, DisciplineListLine::Category.end(), of(Control::lbxDisc).bounds.width},
    // The grid's cells show what the lists hand them: the name and born text whole, the
    // discipline's name and category as far as the discipline list shows them.
    {Control::strGrTorvena, 0, RosterLine::Name.width, GridColumnWidths[0]},
    {Control::strGrTorvena, 1, RosterLine::Born.width, GridColumnWidths[1]},
    {Control::strGrTorvena, 2, DisciplineListLine::Name.width, GridColumnWidths[2]},
    {Control::strGrTorvena, 3, DisciplineListLine::Category.width, GridColumnWidths[3]},
}};

// A button's caption keeps this many pixels from each of its edges: the frame and its bevel take
// two, and one stays clear.
inline constexpr int ButtonTextGap = 3;

// The smallest sizes the fonts are taken down to, in pixels at 96 dots per inch: below them a
// text is cut rather than made unreadable.
inline constexpr int SmallestLineFont = 6;
inline constexpr int SmallestFormFont = 8;
// The largest: the form's own font, 11 pixels (8 points), and the lines' 13 (10 points).
inline constexpr int FormFontSize = 11;
inline constexpr int LineFontSize = ListLineHeight;

// The largest size, in device pixels, from `largest` down to `smallest`, at which `fits` holds;
// `smallest` when none does. Sizes are whole device pixels, so that a face is drawn at a size its
// hinting knows at every scale.
template <typename Fits>
int largestFitting(int largest, int smallest, Fits fits)
{
    for (int size = largest; size > smallest; --size)
        if (fits(size))
            return size;
    return smallest;
}

// Device pixels for `pixels` at 96 dots per inch, at a scale of `dpi` dots per inch, rounded down:
// the room a run has never grows by rounding.
constexpr int devicePixels(int pixels, int dpi) { return pixels * dpi / 96; }

} // namespace torvena::layout
