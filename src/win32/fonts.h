#pragma once
// The form's two fonts on Windows: the window's "MS Sans Serif" 11 pixels (8 points) and the lists'
// and grid's "Courier" in 13-pixel lines, both with the Central European character set, so that the
// data files' Slovak letters have glyphs whatever the system's own code page is. Where a face is
// missing, or has no Central European glyphs, or cannot be drawn at the size, the next of a short
// list of faces is taken, and at last the system's own.
#include <windows.h>

#include <string>
#include <vector>

#include "ui/kept_figures.h"
#include "win32/dpi.h"

namespace torvena::win32 {

struct ChosenFont {
    HFONT font = nullptr;
    std::wstring face; // what the system gave
    int lineHeight = 0; // pixels of one list line at this scale
    int textTop = 0;    // where in the line the text is drawn from (its cell's top), in pixels
    int size = 0;       // the height asked for, in pixels at this scale
};

// A text and the pixels its control leaves it.
struct TextRoom {
    std::wstring text;
    int room = 0;
};

// The form's face at the largest size, 11 pixels at 96 dpi at most, at which every caption fits
// the room beside it (ui/shown_whole.h).
// `largest` (pixels at the scale) is the size to start from; 11 pixels at 96 dpi unless given.
ChosenFont formFont(const Scale& scale, bool bold, const std::vector<TextRoom>& captions = {}, int largest = 0);
// The lines' face at the largest size at which its ink fits a list line and every list line and
// grid field that must show whole fits its control. With a file to keep the figures in
// (keepFontFiguresIn), each face is measured once for each of its files, resolution and version of
// the program.
ChosenFont lineFont(const Scale& scale);
// The same, each face's figure taken from `kept` while it holds the same file of the face measured
// in the same conditions and the face at the kept size reaches as far as it did; else measured
// and kept there.
ChosenFont lineFont(const Scale& scale, KeptFigures& kept);

// The figures of the line font are kept in `file` between runs: read now, written when lineFont
// measured something new. Until a file is named, nothing is kept and every start measures.
void keepFontFiguresIn(const std::wstring& file);
// The version of the program and of how its fonts are measured, under which the figures are kept.
std::string fontFiguresVersion();
// `base` made smaller, as far as the form's smallest size, until `text` fits `width` pixels; null
// when it fits as it is. The caller owns the font.
HFONT fittedFont(HFONT base, const std::wstring& text, int width, const Scale& scale);

} // namespace torvena::win32
