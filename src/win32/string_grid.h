#pragma once
// The form's string grid on Windows: a window class of our own behind the toolkit-free grid face.
// Four columns, the fixed header row on top, rows of one height, a vertical scroll bar by rows, a
// selected range of cells and an in-place editor (an EDIT child over the focused cell). Cells hold
// Windows-1250 bytes and are drawn through the wide API. Typed text changes only what a cell
// shows: the cell keeps it beside its bytes until the program writes the cell again.
//
// Places are kept at 96 dpi and turned into pixels by the window's Scale, so that after a change
// of dpi the grid lays itself out again (scaleChanged(), or a new size through setBounds()).
//
// Every change by the program costs the same whatever the row count: a changed cell repaints its
// own row only, a deleted row the rows from it down, and only where they are in view.
#include <windows.h>

#include <string>

#include "ui/control_faces.h"
#include "ui/grid_editing.h"
#include "ui/grid_texts.h"
#include "win32/dpi.h"
#include "win32/window_control.h"

namespace torvena::win32 {

class StringGrid : public WindowControl<IStringGrid> {
public:
    // Registers the grid's window class; once per process, before the first grid.
    static void registerClass(HINSTANCE instance);

    // Creates the grid's window, hidden and without a place yet, as a child of `parent`.
    StringGrid(HWND parent, int controlId, const Scale& scale);
    ~StringGrid() override;
    StringGrid(const StringGrid&) = delete;
    StringGrid& operator=(const StringGrid&) = delete;

    // The font of the cells, the header and the editor; the caller keeps it alive while set.
    void setFont(HFONT font);
    // Lays the grid out again after the scale's dpi changed: its place, columns, rows, editor.
    void scaleChanged();

    int colCount() const override { return Columns; }
    int rowCount() const override { return cells_.rowCount(); }
    void setRowCount(int rows) override;
    std::string cell(int col, int row) const override;
    void setCell(int col, int row, const std::string& text) override;
    int row() const override { return row_; }
    int col() const override { return col_; }
    void setCurrentCell(int col, int row) override;
    void deleteRow(int row) override;
    // Turns the editor switch (ui/grid_editing.h): on, the editor is open on the focused cell
    // wherever it moves whenever the grid has the keyboard. Turning it on never takes the focus
    // from another control.
    void setEditorMode(bool on) override;
    void beginUpdate() override { ++batch_; }
    void endUpdate() override;

private:
    static constexpr int Columns = 4;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK editorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onEditorMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Geometry, in pixels of the client area. The line between two columns (two rows) is the
    // first pixel of the right (lower) one; the header row is slot 0, the top row slot 1.
    int rowPitch() const;
    int columnEdge(int edge) const; // edge 0 .. Columns: the left of column `edge`
    int clientHeight() const;
    int fullRows() const; // data rows wholly in view
    int maxTopRow() const;
    bool inView(int row) const;            // at least partly
    RECT cellRect(int col, int row) const; // inside the lines; the row must be in view
    bool hitCell(POINT point, int& col, int& row) const;

    void paint(HDC dc, const RECT& area) const;
    void paintCell(HDC dc, int col, int row, const RECT& rect) const;
    std::wstring shownText(int col, int row) const;

    // Marks rows first .. last (grid rows; row 0 the header) for repainting where they are in
    // view, or notes them while an update is open.
    void invalidateRows(int first, int last);
    void invalidateNow(int first, int last);
    void invalidateSelection();
    // The focused cell and the selection's other corner: the cell itself, or the anchor kept.
    void select(int col, int row, bool extend);
    void updateScrollBar();
    void setTopRow(int top);
    // Moves the pixels of the client area from `top` down by `by` pixels (up when less than 0),
    // with what waits to be repainted there, within the client area from `clipTop` down; what the
    // band leaves uncovered there is repainted. False, and nothing moved, where that cannot be
    // done: the caller repaints then.
    bool moveBand(int top, int by, int clipTop);
    void scrollIntoView(int row);
    void relayout();

    bool navigate(UINT key);
    // The editing rule's key and modifiers of a WM_KEYDOWN.
    static GridKey keyOf(WPARAM key);
    static GridKeyModifiers held();
    void moveFocus(int col, int row, bool extend);
    bool focusWithin() const;

    // The editor's session on the focused cell.
    void openEditor(); // explicitly: F2, Enter, a typed character, a double click
    void beginEdit(bool takeFocus);
    void endEdit(bool keep, bool handFocus = true);
    void storeTyped();
    void refreshEditor();
    void placeEditor();
    void setEditorText(const std::wstring& text);
    std::wstring editorText() const;

    GridTexts<std::wstring> cells_; // the cells' texts, and what the user typed as wide text
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
    int fontHeight_ = 13;
    int col_ = 0, row_ = 1;             // the focused cell
    int anchorCol_ = 0, anchorRow_ = 1; // the selection's other corner
    int topRow_ = 1;                    // the first data row in view
    int batch_ = 0;
    int pendingFirst_ = 1, pendingLast_ = 0; // rows changed during an update; none when first > last
    bool pendingScroll_ = false;
    GridEditorSwitch editor_; // the editing keys' rule
    bool editing_ = false;
    int editCol_ = 0, editRow_ = 1;
    bool quiet_ = false;    // the grid takes the focus for itself: the editor is not opened on it
    bool dragging_ = false; // the mouse selects a range
    int wheel_ = 0;         // wheel turns not yet scrolled
    int laidOutPitch_ = 0;  // the row pitch and the last column edge of the last layout
    int laidOutWidth_ = 0;
};

} // namespace torvena::win32
