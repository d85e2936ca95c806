#pragma once
// The string grid's in-place editing: which key does what, the one rule both windows' grids follow.
//
// The grid has an editor switch. While it is on and the grid has the keyboard, the editor is open
// on the focused cell: it opens showing the cell's text, all of it selected, so that typing
// replaces it and the caret keys work inside it. The switch is turned:
//
//   on   by F2, Enter, a typed character or Backspace on the closed editor, a double click on a
//        cell, and by the program (the grid's setEditorMode(true), which the loading of a club's
//        rows does);
//   off  by Enter on the open editor (what was typed stays in the cell) and by Escape on it (the
//        cell shows again what it showed when the editor opened on it).
//
// Nothing else turns it, and so:
//
// - The focus leaving the grid (Tab, Shift+Tab, a click elsewhere, a message box) closes an open
//   editor with what was typed kept in its cell; the switch stays on, and the editor opens again
//   on the focused cell when the grid has the keyboard again. With the switch off the grid comes
//   back with the focused cell drawn in the selection colour and no editor.
// - A move of the focused cell, by the keys below, the mouse or the program, leaves what was typed
//   in the cell it was typed into; with the switch on and the grid focused the editor opens on
//   the new cell at once (the editor follows the focused cell).
// - The program writing the cell under an open editor shows the new text in the editor, all
//   selected: the program's text wins over what was typed there. A row deleted by the program
//   takes what was typed into it along.
//
// Typed text only ever changes what a cell shows: the grid hands it to nobody.
#include <cstdint>

namespace torvena {

// The keys the grid tells apart; every other key is Other.
enum class GridKey : std::uint8_t {
    Enter,
    F2,
    Escape,
    Tab, // Shift+Tab too
    Up,
    Down,
    PageUp,
    PageDown,
    Left,
    Right,
    Home,
    End,
    Character, // a printable character typed
    Backspace,
    Delete,
    Other,
};

struct GridKeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

enum class GridKeyAction : std::uint8_t {
    // Not the grid's: the window's (an access key with Alt) or nobody's.
    PassOn,
    // Eaten: nothing changes.
    Nothing,
    // The editor opens on the focused cell, its text all selected; the switch goes on.
    Open,
    // The same, and the key then goes into the editor, replacing the selected text.
    OpenAndType,
    // The open editor's own key: the caret, the selection or the text inside the cell.
    EditorKey,
    // The open editor closes; what was typed stays in the cell; the switch goes off.
    Close,
    // The open editor closes and the cell shows what it showed when the editor opened on it; the
    // switch goes off.
    UndoAndClose,
    // The focused cell moves as the key says (Shift: the selected range grows with it); an open
    // editor leaves what was typed in the old cell and opens on the new one.
    MoveCell,
    // The focus goes to the next control (Shift: the one before); an open editor closes with what
    // was typed kept; the switch stays as it is.
    LeaveGrid,
};

// What `key` does in the focused grid, with the editor open or closed.
constexpr GridKeyAction gridKeyAction(GridKey key, GridKeyModifiers held, bool editorOpen)
{
    using K = GridKey;
    using A = GridKeyAction;
    if (key == K::Tab)
        return A::LeaveGrid;
    if (held.alt)
        return A::PassOn; // access keys and the window's own; Alt+Enter and Alt+arrows too
    if (editorOpen) {
        switch (key) {
        case K::Enter:
            return A::Close;
        case K::Escape:
            return A::UndoAndClose;
        case K::F2:
            return A::Nothing; // already open: the text and its selection stay as they are
        case K::Up:
        case K::Down:
        case K::PageUp:
        case K::PageDown:
            return A::MoveCell;
        case K::Left:
        case K::Right:
        case K::Home:
        case K::End:
        case K::Character:
        case K::Backspace:
        case K::Delete:
            return A::EditorKey; // with Shift or Ctrl too: selecting, moving by words, the ends
        default:
            return A::PassOn;
        }
    }
    switch (key) {
    case K::Enter:
    case K::F2:
        return A::Open;
    case K::Character:
    case K::Backspace:
        return held.ctrl ? A::PassOn : A::OpenAndType;
    case K::Up:
    case K::Down:
    case K::PageUp:
    case K::PageDown:
    case K::Left:
    case K::Right:
    case K::Home: // the row's first cell; with Ctrl the grid's first
    case K::End:  // the row's last cell; with Ctrl the grid's last
        return A::MoveCell;
    default:
        return A::PassOn; // Escape and Delete on a closed editor change nothing
    }
}

// The editor switch of one grid, turned by the keys as gridKeyAction() says and by the program.
class GridEditorSwitch {
public:
    bool on() const { return on_; }
    // Whether the editor is open: the switch on while the grid has the keyboard.
    bool editorOpen(bool gridFocused) const { return on_ && gridFocused; }
    // The action of a key pressed in the focused grid, whose editor is open or not (it can be
    // closed with the switch on while the grid cannot show it); the switch is turned as the
    // action says.
    GridKeyAction press(GridKey key, GridKeyModifiers held, bool editorOpen)
    {
        const GridKeyAction action = gridKeyAction(key, held, editorOpen);
        if (action == GridKeyAction::Open || action == GridKeyAction::OpenAndType)
            on_ = true;
        else if (action == GridKeyAction::Close || action == GridKeyAction::UndoAndClose)
            on_ = false;
        return action;
    }
    // The program's setEditorMode(), and a double click on a cell (on).
    void set(bool on) { on_ = on; }

private:
    bool on_ = false;
};

} // namespace torvena
