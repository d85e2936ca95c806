#pragma once
// What the one-entry actions change on the screen, shown the least way Windows has: a bare window
// with a grid of rows and two lists of lines, each a child window of a class of our own that
// paints only what was invalidated, one ExtTextOutW a line or a cell. The grid's rows, lines and
// fonts have the program's sizes; the rows' texts are fixed, as only the pixels' work counts here.
//
// The actions come as the program's do: Enter as the key's messages posted to a list and handed
// to it by the thread's message loop (TranslateMessage, DispatchMessage), the button's click as
// BM_CLICK sent to it. The list or button calls what the bench gave it (onRosterEnter,
// onDisciplinesEnter, onButtonClick), which changes the file and then shows the change with one of
// the steps below. Each step invalidates what the action changes for the user and paints it
// before it returns:
//   rowAdded:        the grid one row longer and scrolled by a row to show it at the bottom (the
//                    rows in view moved up by a copy of their pixels, the new row and the one
//                    that was current painted, the scroll bar set); the keyboard focus moved from
//                    the roster to the disciplines (SetFocus; each list paints its current line in
//                    its new look as the focus comes or goes)
//   rowChanged:      one row of the grid painted; the focus moved from the disciplines to the roster
//   firstRowDeleted: the rows in view below the first moved up by a copy, the row that comes into
//                    view at the bottom painted, the scroll bar set
// and the button paints itself pressed when the click comes and let go before it calls back.
#include <windows.h>

#include <functional>
#include <memory>

namespace torvena::bench {

class FloorWindow {
public:
    // Shown, with `rows` rows of the grid, the grid scrolled to its end, at the screen's top left
    // corner or at its top right one: the floors of the two sizes lie side by side, and beside
    // the case's windows in the middle, so that none covers another and none paints less.
    FloorWindow(int rows, bool atTheRight);
    ~FloorWindow();
    FloorWindow(const FloorWindow&) = delete;
    FloorWindow& operator=(const FloorWindow&) = delete;

    void rowAdded();
    void rowChanged(int row);
    void firstRowDeleted();

    // What Enter on a list and the button's click do.
    std::function<void()> onRosterEnter, onDisciplinesEnter, onButtonClick;

    HWND handle() const { return window_; }
    HWND roster() const { return roster_; }
    HWND disciplines() const { return disciplines_; }
    HWND button() const { return button_; }

private:
    struct Part;
    static LRESULT CALLBACK partProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void paintNow(HWND part, const RECT& area);
    void setScrollBar();
    RECT gridSlot(int slot) const;
    RECT listLine(int line) const;

    std::unique_ptr<Part[]> parts_;
    HWND window_ = nullptr;
    HWND grid_ = nullptr, roster_ = nullptr, disciplines_ = nullptr, button_ = nullptr;
    HFONT font_ = nullptr, formFont_ = nullptr;
    int rows_ = 0;   // data rows of the grid
    int top_ = 1;    // the first data row in view
    int pitch_ = 24; // a grid row's height with its line
    int lineHeight_ = 16;
};

} // namespace torvena::bench
