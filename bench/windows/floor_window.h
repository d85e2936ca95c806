#pragma once
// What the one-entry actions change on the screen, shown the least way Windows has: a bare window
// with a grid of rows and two lists of lines, each a child window of a class of our own that
// paints only what was invalidated, one ExtTextOutW a line or a cell. The grid's rows, lines and
// fonts have the program's sizes; the rows' texts are fixed, as only the pixels' work counts here.
//
// Each step invalidates what the action changes for the user and paints it before it returns:
//   rowAdded:        the grid one row longer and scrolled by a row to show it at the bottom (the
//                    rows in view moved up by a copy of their pixels, the new row and the one
//                    that was current painted, the scroll bar set); the focus from the roster to the disciplines (both lists'
//                    current lines painted in their new look)
//   rowChanged:      one row of the grid painted; the focus from the disciplines to the roster
//   firstRowDeleted: the rows in view below the first moved up by a copy, the row that comes into
//                    view at the bottom painted, the scroll bar set; the button pressed and let go
#include <windows.h>

namespace torvena::bench {

class FloorWindow {
public:
    // Shown, with `rows` rows of the grid, the grid scrolled to its end.
    explicit FloorWindow(int rows);
    ~FloorWindow();
    FloorWindow(const FloorWindow&) = delete;
    FloorWindow& operator=(const FloorWindow&) = delete;

    void rowAdded();
    void rowChanged(int row);
    void firstRowDeleted();

    HWND handle() const { return window_; }

private:
    struct Part;
    static LRESULT CALLBACK partProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paintNow(HWND part, const RECT& area);
    void setScrollBar();
    RECT gridSlot(int slot) const;
    RECT listLine(int line) const;

    HWND window_ = nullptr;
    HWND grid_ = nullptr, roster_ = nullptr, disciplines_ = nullptr, button_ = nullptr;
    HFONT font_ = nullptr, formFont_ = nullptr;
    int rows_ = 0;   // data rows of the grid
    int top_ = 1;    // the first data row in view
    int pitch_ = 24; // a grid row's height with its line
    int lineHeight_ = 16;
    bool rosterFocused_ = true;
};

} // namespace torvena::bench
