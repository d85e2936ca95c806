// The grid's editing keys (ui/grid_editing.h): what each key does with the editor open and closed,
// and how the keys, the focus and the program turn the editor switch.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ui/grid_editing.h"

namespace torvena {
namespace {

using K = GridKey;
using A = GridKeyAction;
// The three flags are given by position: shift, ctrl, alt. Reordering the fields of
// GridKeyModifiers would still compile and would quietly change which key every row below holds.
constexpr GridKeyModifiers None{};
constexpr GridKeyModifiers Shift{true, false, false};
constexpr GridKeyModifiers Ctrl{false, true, false};
constexpr GridKeyModifiers Alt{false, false, true};

// The first test compares actions by these names, so that a failure prints "Open" against "Close"
// instead of two numbers. A new action needs its own case here, or it reads "?" and cannot be told
// from another one without a case.
const char* name(A a)
{
    switch (a) {
    case A::PassOn: return "PassOn";
    case A::Nothing: return "Nothing";
    case A::Open: return "Open";
    case A::OpenAndType: return "OpenAndType";
    case A::EditorKey: return "EditorKey";
    case A::Close: return "Close";
    case A::UndoAndClose: return "UndoAndClose";
    case A::MoveCell: return "MoveCell";
    case A::LeaveGrid: return "LeaveGrid";
    }
    return "?";
}

// Puts each key to gridKeyAction twice, with the editor closed and with it open, since the answer
// may depend on that. Left, for example, gives MoveCell when closed and EditorKey when open, while
// Up gives MoveCell both times.
TEST(GridEditingKeys, EachKeyActsAsTheRuleSays)
{
    struct Case {
        K key;
        GridKeyModifiers held;
        A closed; // with the editor closed
        A open;   // with the editor open
        const char* what;
    };
    // Alt turns even the keys the grid acts on into PassOn: Enter and Down each have a plain row
    // and an Alt row. Ctrl takes only the closed grid's reaction to a character away; in an open
    // editor the key stays the editor's.
    const std::vector<Case> cases = {
        {K::Enter, None, A::Open, A::Close, "Enter opens and closes"},
        {K::Enter, Shift, A::Open, A::Close, "Shift+Enter as Enter"},
        {K::Enter, Ctrl, A::Open, A::Close, "Ctrl+Enter as Enter"},
        {K::F2, None, A::Open, A::Nothing, "F2 opens, and leaves an open editor as it is"},
        {K::Escape, None, A::PassOn, A::UndoAndClose, "Escape undoes the typing"},
        {K::Character, None, A::OpenAndType, A::EditorKey, "a character opens the editor and replaces the text"},
        {K::Character, Shift, A::OpenAndType, A::EditorKey, "a capital too"},
        {K::Character, Ctrl, A::PassOn, A::EditorKey, "Ctrl with a letter opens nothing"},
        {K::Backspace, None, A::OpenAndType, A::EditorKey, "Backspace opens on an emptied text"},
        {K::Delete, None, A::PassOn, A::EditorKey, "Delete edits only an open editor"},
        {K::Left, None, A::MoveCell, A::EditorKey, "Left: the cell to the left, or the caret"},
        {K::Right, None, A::MoveCell, A::EditorKey, "Right: the cell to the right, or the caret"},
        {K::Left, Ctrl, A::MoveCell, A::EditorKey, "Ctrl+Left: a word back in the editor"},
        {K::Right, Shift, A::MoveCell, A::EditorKey, "Shift+Right: selects in the editor, the range outside"},
        {K::Home, None, A::MoveCell, A::EditorKey, "Home: the row's first cell, or the text's start"},
        {K::End, None, A::MoveCell, A::EditorKey, "End: the row's last cell, or the text's end"},
        {K::Home, Ctrl, A::MoveCell, A::EditorKey, "Ctrl+Home stays in the editor"},
        {K::End, Ctrl, A::MoveCell, A::EditorKey, "Ctrl+End stays in the editor"},
        {K::Up, None, A::MoveCell, A::MoveCell, "Up: the row above, the editor follows"},
        {K::Down, None, A::MoveCell, A::MoveCell, "Down: the row below, the editor follows"},
        {K::PageUp, None, A::MoveCell, A::MoveCell, "PageUp"},
        {K::PageDown, None, A::MoveCell, A::MoveCell, "PageDown"},
        {K::Down, Shift, A::MoveCell, A::MoveCell, "Shift+Down grows the range"},
        {K::Tab, None, A::LeaveGrid, A::LeaveGrid, "Tab leaves the grid"},
        {K::Tab, Shift, A::LeaveGrid, A::LeaveGrid, "Shift+Tab leaves the grid"},
        {K::Character, Alt, A::PassOn, A::PassOn, "Alt with a letter is the window's access key"},
        {K::Enter, Alt, A::PassOn, A::PassOn, "Alt+Enter is not the grid's"},
        {K::Down, Alt, A::PassOn, A::PassOn, "Alt+Down is not the grid's"},
        {K::Other, None, A::PassOn, A::PassOn, "any other key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_STREQ(name(gridKeyAction(c.key, c.held, false)), name(c.closed));
        EXPECT_STREQ(name(gridKeyAction(c.key, c.held, true)), name(c.open));
    }
}

// The switch, after a row of keys and program calls from a fresh grid.
TEST(GridEditingKeys, TheSwitchIsTurnedByTheKeysAndTheProgramOnly)
{
    // The modifiers default to none held, so {K::Tab} is Tab alone and {K::Tab, Shift} is
    // Shift+Tab.
    struct Step {
        K key;
        GridKeyModifiers held = {};
    };
    // `actions` holds one entry for each key, in the order pressed; `on` is the switch after the
    // last of them.
    struct Case {
        bool programOn; // the program's setEditorMode(true) first
        std::vector<Step> keys;
        bool on;
        std::vector<A> actions;
    };
    // Each key meets the switch as the key before it left it. In F2, F2, Enter the first F2 turns
    // it on (Open), the second finds the editor open (Nothing), and Enter turns it off again
    // (Close).
    const std::vector<Case> cases = {
        {false, {}, false, {}},
        {true, {}, true, {}},
        {false, {{K::Character}, {K::Down}, {K::Right}}, true, {A::OpenAndType, A::MoveCell, A::EditorKey}},
        {false, {{K::F2}, {K::F2}, {K::Enter}}, false, {A::Open, A::Nothing, A::Close}},
        {false, {{K::Enter}, {K::Enter}, {K::Enter}}, true, {A::Open, A::Close, A::Open}},
        {true, {{K::Escape}, {K::Escape}, {K::Right}}, false, {A::UndoAndClose, A::PassOn, A::MoveCell}},
        // Tab and the focus moving away leave the switch as it is.
        {true, {{K::Tab}, {K::Tab, Shift}}, true, {A::LeaveGrid, A::LeaveGrid}},
        {false, {{K::Tab}, {K::Left}}, false, {A::LeaveGrid, A::MoveCell}},
        {true, {{K::Character, Alt}, {K::Up}}, true, {A::PassOn, A::MoveCell}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Made anew for each case, so no case inherits the switch of the one before; the first
        // case shows that it starts off.
        GridEditorSwitch editor;
        if (c.programOn)
            editor.set(true);
        std::vector<A> actions;
        // The editor counts as open whenever the switch is on, as if the grid had the keyboard all
        // along. The state passed in is the one before the key, because on() is evaluated before
        // press() runs.
        for (const Step& s : c.keys)
            actions.push_back(editor.press(s.key, s.held, editor.on()));
        EXPECT_EQ(editor.on(), c.on);
        EXPECT_EQ(actions, c.actions);
        // Open only while the grid has the keyboard.
        EXPECT_EQ(editor.editorOpen(true), c.on);
        // Holds for the cases that end switched on as well: without the keyboard the editor is
        // closed although the switch stays on.
        EXPECT_FALSE(editor.editorOpen(false));
    }
}

} // namespace
} // namespace torvena
