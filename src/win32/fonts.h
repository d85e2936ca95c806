#pragma once
// The form's two fonts on Windows: the window's "MS Sans Serif" 11 pixels (8 points) and the lists'
// and grid's "Courier" in 13-pixel lines, both with the Central European character set, so that the
// data files' Slovak letters have glyphs whatever the system's own code page is. Where a face is
// missing, or has no Central European glyphs, or cannot be drawn at the size, the next of a short
// list of faces is taken, and at last the system's own.
#include <windows.h>

#include <string>

#include "win32/dpi.h"

namespace torvena::win32 {

struct ChosenFont {
    HFONT font = nullptr;
    std::wstring face; // what the system gave
    int lineHeight = 0; // pixels of one list line at this scale
    int textTop = 0;    // where in the line the text is drawn from (its cell's top), in pixels
};

ChosenFont formFont(const Scale& scale, bool bold);
ChosenFont lineFont(const Scale& scale);

} // namespace torvena::win32
