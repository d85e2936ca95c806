#pragma once
// The grid's editing keys as both windows must answer them: the same sequences, each from the same
// start (three rows, the focused cell the discipline of row 2, the editor switched on by the
// program), and what each leaves. The Qt window's and the Windows grid's tests give them as real
// key presses of their systems.
#include <string>
#include <vector>

namespace torvena::test {

enum class GridKey { A, B, C, X, Enter, ShiftEnter, Escape, F2, Left, Right, Up, Down, Home, End, PageUp, Backspace, Tab, BackTab };

struct GridEditingCase {
    const char* what;
    std::vector<GridKey> keys;
    bool open;              // the editor open afterwards
    int col, row;           // the focused cell
    std::string row2, row1; // what the discipline cells of rows 2 and 1 hold
};

// `d2` and `d1` are what the discipline cells of rows 2 and 1 show at the start.
inline std::vector<GridEditingCase> gridEditingCases(const std::string& d2, const std::string& d1)
{
    using enum GridKey;
    return {
        {"the grid's keyboard opens its editor", {}, true, 2, 2, d2, d1},
        {"typing replaces the text, Enter closes", {A, B, Enter}, false, 2, 2, "ab", d1},
        {"Left and Right move the caret", {A, B, Left, Left, Left, C, Right, X, Enter}, false, 2, 2, "caxb", d1},
        {"End and Right stay in the cell", {End, Right, X, Enter}, false, 2, 2, d2 + "x", d1},
        {"Home goes to the text's start", {Home, X, Enter}, false, 2, 2, "x" + d2, d1},
        {"Up moves a row, the editor follows", {A, Up}, true, 2, 1, "a", d1},
        {"Down at the last row stays", {A, Down, Enter}, false, 2, 2, "a", d1},
        {"PageUp moves the rows, the editor follows", {A, PageUp}, true, 2, 1, "a", d1},
        {"Escape undoes the typing and closes", {A, B, Escape}, false, 2, 2, d2, d1},
        {"Escape on a closed editor changes nothing", {Enter, Escape}, false, 2, 2, d2, d1},
        {"closed, the arrows move the cell", {Enter, Left, Up}, false, 1, 1, d2, d1},
        {"a character opens a closed editor", {Enter, Up, X, Enter}, false, 2, 1, d2, "x"},
        {"Backspace opens a closed editor on an emptied text", {Enter, Backspace, Enter}, false, 2, 2, "", d1},
        {"F2 opens on the kept text; Escape undoes only what came since", {A, Enter, F2, B, Escape}, false, 2, 2, "a", d1},
        {"F2 leaves an open editor as it is", {F2, A, Enter}, false, 2, 2, "a", d1},
        {"Shift+Enter closes as Enter", {A, ShiftEnter}, false, 2, 2, "a", d1},
        {"the editor comes back with the focus", {A, Tab, BackTab}, true, 2, 2, "a", d1},
        {"a closed editor stays closed", {Enter, Tab, BackTab}, false, 2, 2, d2, d1},
    };
}

} // namespace torvena::test
