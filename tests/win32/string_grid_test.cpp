// The form's string grid on Windows, in a real top-level window: the grid face's rules on rows and
// cells, the keyboard and the mouse, the in-place editor with its Windows-1250 cells, what is
// painted (read back through WM_PRINTCLIENT into a bitmap) and what a change repaints.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/grid_editing_cases.h"
#include "win32/string_grid.h"

namespace torvena::test {
namespace {

using win32::Scale;
using win32::StringGrid;

// The grid's places at 96 dpi: the columns' left edges and the last one's right edge, the row pitch.
constexpr int Edges[] = {0, 166, 239, 328, 415};
// The row pitch at 96 dpi, the grid line included: row 3 starts with its line at y = 72, and the
// next line is at y = 96.
constexpr int Pitch = 24;
constexpr int RowsInView = 14; // of a grid 372 pixels high: (368 - 24) / 24

// Bits, so that press() can test each modifier on its own.
enum Held { NoKey = 0, Shift = 1, Ctrl = 2 };

// Returns once the queue is empty. PeekMessage also hands out WM_PAINT while something needs
// repainting, so a pump empties the update area as well. The dialog manager is not asked here;
// tab() does that.
void pump()
{
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
}

void registerClasses()
{
    // A static initialiser runs once per process. Registering the same class name a second time
    // would fail.
    static const bool registered = [] {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        StringGrid::registerClass(instance);
        WNDCLASSEXW frame{};
        frame.cbSize = sizeof frame;
        frame.lpfnWndProc = ::DefWindowProcW;
        frame.hInstance = instance;
        // Windows takes a system colour index plus one in place of a brush handle.
        frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        frame.lpszClassName = L"GridTestFrame";
        return ::RegisterClassExW(&frame) != 0;
    }();
    // ASSERT in a helper leaves only the helper. SetUp() therefore checks the frame again before
    // each test.
    ASSERT_TRUE(registered);
}

COLORREF sys(int index) { return ::GetSysColor(index); }

// The client area as painted, pixel by pixel.
struct Picture {
    int width = 0, height = 0;
    // Holds width * height pixels with no padding between the rows; at() relies on this and does
    // not check its arguments.
    std::vector<std::uint32_t> bits; // 0x00RRGGBB, top row first

    COLORREF at(int x, int y) const
    {
        const std::uint32_t p = bits[std::size_t(y) * std::size_t(width) + std::size_t(x)];
        // The bitmap has red in the high byte, a COLORREF has it in the low one: 0x00FF8000
        // becomes 0x000080FF. After the swap a pixel compares directly with GetSysColor.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // The pixels of a rectangle, row by row.
    std::vector<COLORREF> block(const RECT& r) const
    {
        // The right and bottom edges are left out, as usual with a RECT. The result carries no
        // width, so two blocks are comparable only when their rectangles have the same size.
        std::vector<COLORREF> out;
        for (int y = int(r.top); y < int(r.bottom); ++y)
            for (int x = int(r.left); x < int(r.right); ++x)
                out.push_back(at(x, y));
        return out;
    }
};

class GridTest : public ::testing::Test {
protected:
    // One frame for the whole suite: under Wine without a window manager, hiding or destroying a
    // shown top-level window waits for the X server's word for two seconds.
    static void SetUpTestSuite()
    {
        registerClasses();
        frame_ = ::CreateWindowExW(0, L"GridTestFrame", L"grid", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::ShowWindow(frame_, SW_SHOW);
        ::SetForegroundWindow(frame_);
        pump();
    }
    static void TearDownTestSuite()
    {
        ::DestroyWindow(frame_);
        frame_ = nullptr;
        pump();
    }

    void SetUp() override
    {
        ASSERT_NE(frame_, nullptr);
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        // The grid is the frame's first child with the tab stop, and Tab from it is expected to
        // reach the button.
        grid_ = std::make_unique<StringGrid>(frame_, 100, scale_);
        // After the grid in the tab order.
        button_ = ::CreateWindowExW(0, L"BUTTON", L"next", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 470, 10,
                                    60, 25, frame_, reinterpret_cast<HMENU>(INT_PTR(101)), instance, nullptr);
        // The East European character set gives the font the Slovak letters the painting tests
        // compare. The test owns the font and deletes it itself.
        font_ = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier");
        grid_->setFont(font_);
        grid_->setBounds({6, 1, 444, 372});
        grid_->setShown(true);
        grid_->takeFocus();
        pump();
        // press() and type() post to whatever has the focus, so without it here the keys of a test
        // would miss the grid.
        ASSERT_EQ(::GetFocus(), grid());
    }

    void TearDown() override
    {
        // The grid goes first, while the font it draws with still exists.
        grid_.reset();
        ::DestroyWindow(button_);
        ::DeleteObject(font_);
        // Clears what the destruction left in the queue, before the next test starts.
        pump();
    }

    HWND grid() const { return grid_->handle(); }
    // Looked up at each call. With no editor window this is null, and IsWindowVisible(null) is
    // FALSE, so editorShown() gives the same answer for a missing editor as for a hidden one.
    HWND editor() const { return ::FindWindowExW(grid(), nullptr, L"Edit", nullptr); }
    bool editorShown() const { return ::IsWindowVisible(editor()) != FALSE; }

    std::wstring editorText() const
    {
        // One place more for the terminating null, which GetWindowTextW writes but does not count:
        // "two" needs four places and the text is then cut to three.
        std::wstring text(std::size_t(::GetWindowTextLengthW(editor())) + 1, L'\0');
        text.resize(std::size_t(::GetWindowTextW(editor(), text.data(), int(text.size()))));
        return text;
    }

    // A key pressed in whatever has the focus, with Shift or Ctrl held.
    static void press(UINT key, int held = NoKey)
    {
        // A posted WM_KEYDOWN does not change the key state that GetKeyState reads, so Shift and
        // Ctrl are set by hand. 0x80 is the bit for a key held down.
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = (held & Shift) ? 0x80 : 0;
        keys[VK_CONTROL] = (held & Ctrl) ? 0x80 : 0;
        ::SetKeyboardState(keys);
        // PostMessage with a null window would put the key in the thread's queue, where no window
        // gets it.
        EXPECT_NE(::GetFocus(), nullptr);
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1);
        // The message must be handled while the modifiers are still set; only then are they
        // released, so that they do not leak into the next key.
        pump();
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    }

    static void type(const std::wstring& text)
    {
        // The focus is read again for each character, because the first one can open the editor
        // and the rest must go there.
        for (const wchar_t c : text) {
            ::PostMessageW(::GetFocus(), WM_CHAR, WPARAM(c), 1);
            pump();
        }
    }

    // Tab through the dialog manager, as the window's message loop passes it.
    void tab() const
    {
        // The message is built and handed over directly, since pump() would dispatch a posted Tab
        // straight to the control and the focus would not move on.
        MSG m{};
        m.hwnd = ::GetFocus();
        m.message = WM_KEYDOWN;
        m.wParam = VK_TAB;
        m.lParam = 1;
        ::IsDialogMessageW(frame_, &m);
        pump();
    }

    // A cell's place inside its lines, with the top data row in view (at 96 dpi unless told).
    static RECT cellRect(int col, int row, int dpi = 96, int top = 1)
    {
        // MulDiv rounds to the nearest pixel, so 83 at 144 dpi is 125.
        const auto px = [dpi](int v) { return ::MulDiv(v, dpi, 96); };
        const int pitch = px(Pitch);
        // The slot is the row's place on the screen: 0 for the header, which does not scroll, and
        // 1 for the top data row. With row 36 on top, row 38 is in slot 3.
        const int slot = row == 0 ? 0 : row - top + 1;
        // The line before a cell is skipped and the one after it is outside the rectangle. Cell
        // 1,2 at 96 dpi is 167,49 to 239,72, between the lines at x = 166 and 239 and y = 48 and
        // 72. Column 0 and the header have no line before them and start at 0.
        return RECT{px(Edges[col]) + (col > 0 ? 1 : 0), slot * pitch + (slot > 0 ? 1 : 0), px(Edges[col + 1]),
                    (slot + 1) * pitch};
    }
    static POINT centre(int col, int row)
    {
        // Assumes an unscrolled grid at 96 dpi. In a scrolled one the row number means the place
        // in view: centre(1, 1) is then the first data row shown.
        const RECT r = cellRect(col, row);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    void mouse(UINT message, WPARAM keys, POINT at) const
    {
        ::PostMessageW(grid(), message, keys, MAKELPARAM(at.x, at.y));
        pump();
    }

    // The editor's place in the grid's client area.
    RECT editorRect() const
    {
        // Comes in screen coordinates; the two corners are then mapped into the grid's client
        // area, the same system as cellRect().
        RECT r;
        ::GetWindowRect(editor(), &r);
        ::MapWindowPoints(HWND_DESKTOP, grid(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    void expectEditorOver(int col, int row) const
    {
        EXPECT_TRUE(editorShown());
        // Only the bounds are checked, so the editor may keep a margin inside the cell. It must
        // still be wider than half of it: more than 83 pixels in column 0. That rules out an
        // editor of no width.
        const RECT cell = cellRect(col, row);
        const RECT e = editorRect();
        EXPECT_TRUE(e.left >= cell.left && e.right <= cell.right && e.top >= cell.top && e.bottom <= cell.bottom &&
                    e.right - e.left > (cell.right - cell.left) / 2)
            << "editor at " << e.left << "," << e.top << "-" << e.right << "," << e.bottom << " for cell " << col << ","
            << row;
    }

    // The client area drawn by `draw` into a bitmap of its size.
    Picture pictureOf(const std::function<void(HDC into, int width, int height)>& draw) const
    {
        RECT client;
        ::GetClientRect(grid(), &client);
        Picture picture;
        picture.width = int(client.right);
        picture.height = int(client.bottom);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture.width;
        info.bmiHeader.biHeight = -picture.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const HDC dc = ::CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        const HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = ::SelectObject(dc, bitmap);
        draw(dc, picture.width, picture.height);
        ::GdiFlush();
        const auto* first = static_cast<const std::uint32_t*>(bits);
        picture.bits.assign(first, first + std::size_t(picture.width) * std::size_t(picture.height));
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return picture;
    }

    // The grid painted whole, as it paints itself.
    Picture capture() const
    {
        return pictureOf([this](HDC into, int, int) { ::SendMessageW(grid(), WM_PRINTCLIENT, WPARAM(into), PRF_CLIENT); });
    }

    // The client area as it shows on the screen now.
    Picture onScreen() const
    {
        return pictureOf([this](HDC into, int width, int height) {
            const HDC screen = ::GetDC(grid());
            ::BitBlt(into, 0, 0, width, height, screen, 0, 0, SRCCOPY);
            ::ReleaseDC(grid(), screen);
        });
    }

    // The scroll bar as it shows on the screen now.
    std::vector<COLORREF> scrollBarOnScreen() const
    {
        SCROLLBARINFO bar{};
        bar.cbSize = sizeof bar;
        std::vector<COLORREF> pixels;
        if (!::GetScrollBarInfo(grid(), OBJID_VSCROLL, &bar))
            return pixels;
        RECT window;
        ::GetWindowRect(grid(), &window);
        const HDC dc = ::GetWindowDC(grid());
        for (LONG y = bar.rcScrollBar.top; y < bar.rcScrollBar.bottom; ++y)
            for (LONG x = bar.rcScrollBar.left; x < bar.rcScrollBar.right; ++x)
                pixels.push_back(::GetPixel(dc, x - window.left, y - window.top));
        ::ReleaseDC(grid(), dc);
        return pixels;
    }

    // The pixels that WM_PAINT would repaint now.
    long long updateArea() const
    {
        const HRGN waiting = ::CreateRectRgn(0, 0, 0, 0);
        long long area = 0;
        if (::GetUpdateRgn(grid(), waiting, FALSE) > NULLREGION) {
            std::vector<char> data(::GetRegionData(waiting, 0, nullptr));
            auto* region = reinterpret_cast<RGNDATA*>(data.data());
            ::GetRegionData(waiting, DWORD(data.size()), region);
            const auto* rects = reinterpret_cast<const RECT*>(region->Buffer);
            for (DWORD i = 0; i < region->rdh.nCount; ++i)
                area += (long long)(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
        }
        ::DeleteObject(waiting);
        return area;
    }

    // What WM_PAINT would repaint now; empty when nothing.
    RECT updateRect() const
    {
        // FALSE asks for no erasing, and the query leaves the update area as it is. Call this
        // before pump(), which would let WM_PAINT empty it.
        RECT r{};
        if (!::GetUpdateRect(grid(), &r, FALSE))
            return RECT{};
        return r;
    }

    static inline HWND frame_ = nullptr;
    // The grid works with this object: a test changes the dpi here and then calls scaleChanged(),
    // which takes no argument. Declared before grid_, it also outlives it.
    Scale scale_;
    HWND button_ = nullptr;
    HFONT font_ = nullptr;
    std::unique_ptr<StringGrid> grid_;
};

// ---- The grid face's rules ----

TEST_F(GridTest, KeepsCellsBeyondTheRowCountUntilTheCountShrinks)
{
    StringGrid& g = *grid_;
    EXPECT_EQ(g.colCount(), 4);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 0);

    g.setCell(0, 0, "        meno");
    // Row 7 does not exist yet. The text is stored without making the grid longer and appears when
    // the count reaches it.
    g.setCell(1, 7, "beyond");
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.cell(1, 7), "beyond");
    g.setRowCount(8);
    EXPECT_EQ(g.cell(1, 7), "beyond");
    // Shrinking drops the text of the rows cut off, so growing back to 8 gives an empty row 7.
    g.setRowCount(3);
    g.setRowCount(8);
    EXPECT_EQ(g.cell(1, 7), "");
    EXPECT_EQ(g.cell(0, 0), "        meno");
    g.setRowCount(0);
    EXPECT_EQ(g.rowCount(), 2); // the header and one data row stay
    // Reading outside the grid, here past the last column and above the first row, gives an empty
    // text.
    EXPECT_EQ(g.cell(4, 1), "");
    EXPECT_EQ(g.cell(0, -1), "");
}

TEST_F(GridTest, DeleteRowMovesTheRowsBelowUpAndKeepsTheFocusedRowNumber)
{
    StringGrid& g = *grid_;
    for (int r = 1; r < 5; ++r)
        g.setCell(0, r, "r" + std::to_string(r));
    // The focus is on the last row, so the deletion leaves its number one past the end and it has
    // to step back to 3.
    g.setCurrentCell(2, 4);
    g.deleteRow(2);
    EXPECT_EQ(g.rowCount(), 4);
    EXPECT_EQ(g.cell(0, 1), "r1");
    EXPECT_EQ(g.cell(0, 2), "r3");
    EXPECT_EQ(g.cell(0, 3), "r4");
    EXPECT_EQ(g.row(), 3); // the last row now
    EXPECT_EQ(g.col(), 2);
    // Here the number still exists after the deletion: it stays 2, and the text under it changes
    // from "r3" to "r4".
    g.setCurrentCell(1, 2);
    g.deleteRow(1);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.cell(0, 2), "r4");

    for (const int nothing : {0, 3, -1}) { // the header, past the last row
        g.deleteRow(nothing);
        EXPECT_EQ(g.rowCount(), 3);
    }
    g.deleteRow(1);
    g.deleteRow(1); // the only data row stays
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.row(), 1);
}

TEST_F(GridTest, TheFocusedCellIsNeverOnTheHeaderRowNorOutsideTheGrid)
{
    StringGrid& g = *grid_;
    g.setCurrentCell(3, 4);
    const struct {
        int col, row;
    } outside[] = {{0, 0}, {2, 0}, {-1, 1}, {4, 1}, {0, 5}};
    for (const auto& at : outside) {
        // A request with one bad coordinate is refused whole: 2,0 does not move the column to 2
        // either.
        g.setCurrentCell(at.col, at.row);
        EXPECT_EQ(g.col(), 3) << at.col << "," << at.row;
        EXPECT_EQ(g.row(), 4) << at.col << "," << at.row;
    }
    // Rows 0 to 2 remain, so the focus is pulled from row 4 to the last one.
    g.setRowCount(3);
    EXPECT_EQ(g.row(), 2);
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, centre(1, 0)); // a click on the header
    mouse(WM_LBUTTONUP, 0, centre(1, 0));
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 3);
}

// ---- Keyboard and dialog manager ----

TEST_F(GridTest, KeysMoveTheFocusedCellAndKeepItInView)
{
    StringGrid& g = *grid_;
    // Data rows 1 to 39. A page is the 14 rows in view: Page Down goes from 1 to 15 and Page Up
    // from 30 to 16, while from 39 and from 2 the move stops at the last and the first data row.
    g.setRowCount(40);
    const struct {
        int col, row;
        UINT key;
        int held;
        int toCol, toRow;
    } moves[] = {
        {0, 1, VK_DOWN, NoKey, 0, 2},    {0, 1, VK_UP, NoKey, 0, 1},     {1, 5, VK_UP, NoKey, 1, 4},
        {0, 3, VK_LEFT, NoKey, 0, 3},    {0, 3, VK_RIGHT, NoKey, 1, 3},  {3, 3, VK_RIGHT, NoKey, 3, 3},
        {2, 6, VK_HOME, NoKey, 0, 6},    {1, 6, VK_END, NoKey, 3, 6},    {2, 6, VK_HOME, Ctrl, 0, 1},
        {1, 6, VK_END, Ctrl, 3, 39},     {1, 39, VK_DOWN, NoKey, 1, 39}, {1, 1, VK_NEXT, NoKey, 1, 15},
        {1, 30, VK_PRIOR, NoKey, 1, 16}, {2, 39, VK_NEXT, NoKey, 2, 39}, {2, 2, VK_PRIOR, NoKey, 2, 1},
    };
    for (const auto& m : moves) {
        g.setCurrentCell(m.col, m.row);
        press(m.key, m.held);
        EXPECT_EQ(g.col(), m.toCol) << "key " << m.key << " from " << m.col << "," << m.row;
        EXPECT_EQ(g.row(), m.toRow) << "key " << m.key << " from " << m.col << "," << m.row;
        // The scroll position is the number of the top data row, 1 when unscrolled. For row 39 to
        // be in view it must be at least 26.
        const int top = ::GetScrollPos(grid(), SB_VERT);
        EXPECT_TRUE(g.row() >= top && g.row() < top + RowsInView) << "row " << g.row() << ", top row " << top;
    }
    EXPECT_EQ(::GetFocus(), grid());
    EXPECT_FALSE(editorShown());
}

TEST_F(GridTest, TabIsLeftToTheDialogManagerFromTheGridAndFromItsEditor)
{
    MSG tabKey{};
    tabKey.message = WM_KEYDOWN;
    tabKey.wParam = VK_TAB;
    for (const bool editing : {false, true}) {
        // The first round leaves the focus on the button, so the second has to fetch it back.
        grid_->takeFocus();
        grid_->setEditorMode(editing);
        pump();
        const HWND focus = ::GetFocus();
        ASSERT_EQ(focus, editing ? editor() : grid());
        tabKey.hwnd = focus;
        // The same question the dialog manager asks, with the key and its message.
        const LRESULT code = ::SendMessageW(focus, WM_GETDLGCODE, VK_TAB, LPARAM(&tabKey));
        EXPECT_TRUE(code & DLGC_WANTARROWS);
        EXPECT_TRUE(code & DLGC_WANTCHARS);
        // With any of these flags the dialog manager would give Tab to the control instead of
        // moving the focus.
        EXPECT_FALSE(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) << std::hex << code;
        if (editing)
            type(L"x");
        tab();
        EXPECT_EQ(::GetFocus(), button_);
    }
    EXPECT_EQ(grid_->cell(0, 1), "x"); // typed, then left with Tab
    EXPECT_FALSE(editorShown());       // the editor goes with the keyboard, in editor mode too
}

// ---- The editor ----

TEST_F(GridTest, TypedTextIsShownAndTheCellGivesItInWindows1250)
{
    StringGrid& g = *grid_;
    g.setCell(1, 3, "\xC8?"); // "Č?" as the program writes it
    g.setCurrentCell(1, 2);
    type(L"\u010C\u00F1"); // "Čñ": ñ has no Windows-1250 byte
    EXPECT_TRUE(editorShown());
    EXPECT_EQ(editorText(), L"\u010C\u00F1");
    press(VK_RETURN);
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(::GetFocus(), grid());
    // The cell hands out code page bytes, and ñ comes back as a question mark.
    EXPECT_EQ(g.cell(1, 2), "\xC8?");

    // Drawn as typed: unlike the program's "Č?" below it, until the program writes the cell.
    g.setCurrentCell(3, 4);
    // The focus was moved away first, so neither cell has the selection colour and only the
    // letters can differ.
    EXPECT_NE(capture().block(cellRect(1, 2)), capture().block(cellRect(1, 3)));
    // These are the bytes the cell already gives, yet the write must not be skipped as no change:
    // it replaces the typed ñ on the screen.
    g.setCell(1, 2, "\xC8?");
    EXPECT_EQ(capture().block(cellRect(1, 2)), capture().block(cellRect(1, 3)));
    EXPECT_EQ(g.cell(1, 2), "\xC8?");

    // F2 opens the editor on the cell's text.
    g.setCurrentCell(1, 3);
    press(VK_F2);
    EXPECT_TRUE(editorShown());
    EXPECT_EQ(editorText(), L"\u010C?");
}

TEST_F(GridTest, EscapeCancelsTheEdit)
{
    StringGrid& g = *grid_;
    g.setCell(0, 3, "keep");
    g.setCell(0, 4, "keep");
    g.setCurrentCell(0, 3);
    type(L"xyz");
    EXPECT_EQ(editorText(), L"xyz");
    press(VK_ESCAPE);
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(::GetFocus(), grid());
    EXPECT_EQ(g.cell(0, 3), "keep");
    g.setCurrentCell(2, 1);
    EXPECT_EQ(capture().block(cellRect(0, 3)), capture().block(cellRect(0, 4)));

    // With the editor switched on by the program as well: the editor closes, the cell's text back,
    // and the switch is off, so that Down moves the focused cell without an editor.
    g.setCurrentCell(0, 3);
    g.setEditorMode(true);
    type(L"abc");
    press(VK_ESCAPE);
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(g.cell(0, 3), "keep");
    press(VK_DOWN);
    EXPECT_EQ(g.row(), 4);
    EXPECT_FALSE(editorShown());
}

TEST_F(GridTest, InEditorModeTheEditorFollowsTheFocusedCell)
{
    StringGrid& g = *grid_;
    g.setCell(0, 2, "two");
    g.setEditorMode(true);
    EXPECT_EQ(::GetFocus(), editor());
    expectEditorOver(0, 1);

    type(L"\u017D"); // Ž, 0x8E
    press(VK_DOWN);
    EXPECT_EQ(g.row(), 2);
    expectEditorOver(0, 2);
    EXPECT_EQ(editorText(), L"two");
    EXPECT_EQ(g.cell(0, 1), "\x8E");
    EXPECT_EQ(::GetFocus(), editor());

    // The text comes selected with the caret in front; the caret stays in the cell at its end.
    for (int i = 0; i < 5; ++i)
        press(VK_RIGHT);
    EXPECT_EQ(g.col(), 0);
    expectEditorOver(0, 2);

    g.setCurrentCell(3, 4);
    expectEditorOver(3, 4);
    g.setCell(3, 4, "prog");
    EXPECT_EQ(editorText(), L"prog");

    // While another control has the keyboard there is no editor: the focused cell shows its text
    // in the selection colour. The editor opens on it when the grid has the keyboard again.
    ::SetFocus(button_);
    g.setCurrentCell(1, 1);
    EXPECT_EQ(::GetFocus(), button_);
    EXPECT_FALSE(editorShown());
    g.takeFocus();
    EXPECT_EQ(::GetFocus(), editor());
    expectEditorOver(1, 1);
}

// The editing keys from the same start each time: the focused cell (2, 2) of three rows, the
// editor switched on by the program while another control had the keyboard, then Shift+Tab back
// into the grid.
TEST_F(GridTest, TheEditingKeysActAsOneRule)
{
    struct Key {
        UINT key = 0;       // a key pressed, or
        wchar_t typed = 0;  // a character typed
        int held = NoKey;
        bool tab = false;   // Tab through the dialog manager (Shift+Tab with Shift held)
    };
    const auto keyOf = [](test::GridKey k) -> Key {
        using test::GridKey;
        switch (k) {
        case GridKey::A: return {0, L'a'};
        case GridKey::B: return {0, L'b'};
        case GridKey::C: return {0, L'c'};
        case GridKey::X: return {0, L'x'};
        case GridKey::Backspace: return {0, L'\b'};
        case GridKey::Enter: return {VK_RETURN};
        case GridKey::ShiftEnter: return {VK_RETURN, 0, Shift};
        case GridKey::Escape: return {VK_ESCAPE};
        case GridKey::F2: return {VK_F2};
        case GridKey::Left: return {VK_LEFT};
        case GridKey::Right: return {VK_RIGHT};
        case GridKey::Up: return {VK_UP};
        case GridKey::Down: return {VK_DOWN};
        case GridKey::Home: return {VK_HOME};
        case GridKey::End: return {VK_END};
        case GridKey::PageUp: return {VK_PRIOR};
        case GridKey::Tab: return {0, 0, NoKey, true};
        case GridKey::BackTab: return {0, 0, Shift, true};
        }
        return {};
    };
    const std::string d1 = "100 m", d2 = "skok";
    const auto shiftTab = [this] {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        ::SetKeyboardState(keys);
        tab();
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
    };
    for (const test::GridEditingCase& k : test::gridEditingCases(d2, d1)) {
        SCOPED_TRACE(k.what);
        grid_ = std::make_unique<StringGrid>(frame_, 100, scale_);
        grid_->setFont(font_);
        grid_->setBounds({6, 1, 444, 372});
        grid_->setShown(true);
        ::SetWindowPos(grid(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // before the button
        StringGrid& g = *grid_;
        g.setRowCount(3);
        g.setCell(2, 1, d1);
        g.setCell(2, 2, d2);
        g.setCurrentCell(2, 2);
        ::SetFocus(button_);
        g.setEditorMode(true);
        pump();
        ASSERT_EQ(::GetFocus(), button_);
        ASSERT_FALSE(editorShown());
        shiftTab();
        ASSERT_TRUE(::GetFocus() == grid() || ::GetFocus() == editor());
        for (const test::GridKey g : k.keys) {
            const Key key = keyOf(g);
            if (key.tab) {
                if (key.held & Shift)
                    shiftTab();
                else
                    tab();
            } else if (key.typed) {
                type(std::wstring(1, key.typed));
            } else {
                press(key.key, key.held);
            }
        }
        EXPECT_EQ(editorShown(), k.open);
        EXPECT_EQ(::GetFocus(), k.open ? editor() : grid());
        EXPECT_EQ(g.col(), k.col);
        EXPECT_EQ(g.row(), k.row);
        EXPECT_EQ(g.cell(2, 2), k.row2);
        EXPECT_EQ(g.cell(2, 1), k.row1);
    }
}

TEST_F(GridTest, ClicksFocusACellAndADoubleClickOpensTheEditor)
{
    StringGrid& g = *grid_;
    g.setCell(2, 3, "kat");
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, centre(2, 3));
    mouse(WM_LBUTTONUP, 0, centre(2, 3));
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.row(), 3);
    EXPECT_FALSE(editorShown());
    // The double-click message follows a full press and release, the order in which Windows sends
    // them.
    mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, centre(2, 3));
    mouse(WM_LBUTTONUP, 0, centre(2, 3));
    expectEditorOver(2, 3);
    EXPECT_EQ(editorText(), L"kat");
    EXPECT_EQ(::GetFocus(), editor());
}

// ---- Painting ----

TEST_F(GridTest, TheFocusedCellAndTheGridLinesArePaintedAtEveryScale)
{
    for (const int dpi : {96, 144, 192}) {
        scale_.setDpi(dpi);
        grid_->scaleChanged();
        pump();
        const auto px = [dpi](int v) { return ::MulDiv(v, dpi, 96); };
        const int pitch = px(Pitch);
        const Picture p = capture();
        // Room for the last column line and the pixel after it. Picture::at() would otherwise read
        // past the row.
        ASSERT_GE(p.width, px(Edges[4]) + 2) << dpi;
        ASSERT_GE(p.height, 5 * pitch + 2) << dpi;
        const COLORREF window = sys(COLOR_WINDOW);

        // The cells are empty, so a point in the middle shows the background and no text.
        EXPECT_EQ(p.at(px(83), pitch + pitch / 2), sys(COLOR_HIGHLIGHT)) << dpi; // cell 0,1
        EXPECT_EQ(p.at(px(200), 2 * pitch + pitch / 2), window) << dpi;          // cell 1,2
        EXPECT_EQ(p.at(px(200), pitch / 2 + 1), sys(COLOR_BTNFACE)) << dpi;      // the header
        // Row 2 is used because in row 1 the focused cell's colour reaches up to the first column
        // line.
        const int y = 2 * pitch + pitch / 2;
        for (const int edge : {166, 239, 328, 415}) {
            const int x = px(edge);
            EXPECT_NE(p.at(x, y), window) << "column line at " << edge << ", " << dpi << " dpi";
            // Background on both sides of the line: it stays one pixel wide at every dpi, and only
            // its place is scaled.
            EXPECT_EQ(p.at(x - 1, y), window) << edge << ", " << dpi << " dpi";
            EXPECT_EQ(p.at(x + 1, y), window) << edge << ", " << dpi << " dpi";
        }
        // Starts at 2, since the line at k = 1 borders the header, which is not in the window
        // colour.
        for (int k = 2; k <= 5; ++k) {
            EXPECT_NE(p.at(px(200), k * pitch), window) << "row line " << k << ", " << dpi << " dpi";
            EXPECT_EQ(p.at(px(200), k * pitch - 1), window) << k << ", " << dpi << " dpi";
            EXPECT_EQ(p.at(px(200), k * pitch + 1), window) << k << ", " << dpi << " dpi";
        }
    }
}

TEST_F(GridTest, TextIsDrawnWithSlovakLettersAndCutAtTheCellsEdge)
{
    StringGrid& g = *grid_;
    g.setCell(0, 2, "\xC8"); // Č
    g.setCell(0, 3, "C");
    // Far more than the 72 pixels of column 1 can hold.
    g.setCell(1, 2, std::string(40, 'W'));
    g.setCell(3, 1, "\xC8");
    g.setCurrentCell(3, 2);
    type(L"\u010C"); // typed, the same letter
    press(VK_RETURN);
    // None of the cells compared below is in row 4 of column 1, so the selection colour does not
    // disturb them.
    g.setCurrentCell(1, 4);
    const Picture p = capture();
    // The letter from a code page byte and the one typed as Unicode must give the same pixels.
    EXPECT_EQ(p.block(cellRect(3, 1)), p.block(cellRect(3, 2)));
    const auto caron = p.block(cellRect(0, 2));
    const auto plain = p.block(cellRect(0, 3));
    const auto empty = p.block(cellRect(0, 4));
    EXPECT_NE(caron, plain);
    // Without this, a font that draws nothing for "C" would go unnoticed.
    EXPECT_NE(plain, empty);
    EXPECT_NE(p.block(cellRect(1, 2)), p.block(cellRect(1, 3)));
    for (const COLORREF c : p.block(cellRect(2, 2)))
        ASSERT_EQ(c, sys(COLOR_WINDOW)) << "the long text runs into the next column";
}

TEST_F(GridTest, ASelectedRangeIsPaintedInTheSelectionColour)
{
    StringGrid& g = *grid_;
    // Samples the middle of each data cell. The cells are empty, so that pixel is the background.
    const auto expectRange = [&](int left, int top, int right, int bottom) {
        const Picture p = capture();
        for (int r = 1; r < 5; ++r)
            for (int c = 0; c < 4; ++c) {
                const POINT at = centre(c, r);
                const bool in = c >= left && c <= right && r >= top && r <= bottom;
                EXPECT_EQ(p.at(at.x, at.y), sys(in ? COLOR_HIGHLIGHT : COLOR_WINDOW)) << "cell " << c << "," << r;
            }
    };
    // The cell where the button goes down is the fixed corner of the range; the focused cell
    // follows the mouse as the opposite one.
    mouse(WM_LBUTTONDOWN, MK_LBUTTON, centre(0, 1));
    mouse(WM_MOUSEMOVE, MK_LBUTTON, centre(1, 2));
    mouse(WM_MOUSEMOVE, MK_LBUTTON, centre(2, 3));
    mouse(WM_LBUTTONUP, 0, centre(2, 3));
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.row(), 3);
    expectRange(0, 1, 2, 3);

    g.setCurrentCell(1, 2);
    // The range grows from 1,2, the cell set last, and nothing of the dragged range remains.
    press(VK_DOWN, Shift);
    press(VK_RIGHT, Shift);
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.row(), 3);
    expectRange(1, 2, 2, 3);

    press(VK_LEFT); // without Shift the range is the focused cell again
    expectRange(1, 3, 1, 3);
}

// ---- Scrolling ----

TEST_F(GridTest, TheScrollBarShowsOnlyWhenRowsAreOutOfViewAndScrollsByRows)
{
    StringGrid& g = *grid_;
    const auto scrollBarShown = [&] { return (::GetWindowLongPtrW(grid(), GWL_STYLE) & WS_VSCROLL) != 0; };
    EXPECT_FALSE(scrollBarShown());
    g.setRowCount(50);
    EXPECT_TRUE(scrollBarShown());

    press(VK_END, Ctrl);
    EXPECT_EQ(g.row(), 49);
    // The last row stands at the bottom of the view: 49 - 14 + 1 = 36 on top.
    EXPECT_EQ(::GetScrollPos(grid(), SB_VERT), 49 - RowsInView + 1);

    // The wheel step is a user setting, so it is read from the system; 3 stays if the call fails.
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    ::SendMessageW(grid(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    // One notch away from the user scrolls up: with 3 lines from 36 to 33.
    const int top = 49 - RowsInView + 1 - int(lines);
    EXPECT_EQ(::GetScrollPos(grid(), SB_VERT), top);
    ::SendMessageW(grid(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(::GetScrollPos(grid(), SB_VERT), top + 1);

    mouse(WM_LBUTTONDOWN, MK_LBUTTON, centre(1, 1)); // the first row in view
    mouse(WM_LBUTTONUP, 0, centre(1, 1));
    // The click is in slot 1, which now holds the top row, 34 with a wheel step of 3.
    EXPECT_EQ(g.row(), top + 1);
    EXPECT_EQ(g.col(), 1);

    g.setRowCount(5);
    EXPECT_FALSE(scrollBarShown());
    EXPECT_EQ(::GetScrollPos(grid(), SB_VERT), 1);
}

// ---- What a change repaints ----

TEST_F(GridTest, AChangeRepaintsOnlyItsRowsInViewWhateverTheRowCount)
{
    StringGrid& g = *grid_;
    RECT client;
    std::vector<RECT> deleted;
    // Both sizes must give the same repainting, so the cost of a change does not grow with the row
    // count.
    for (const int rows : {100, 10000}) {
        g.setRowCount(rows);
        // Lets the repainting for the new count finish. From here on ValidateRect empties the
        // update area before each change and nothing is pumped, so updateRect() shows that change
        // alone.
        pump();
        ::GetClientRect(grid(), &client);

        ::ValidateRect(grid(), nullptr);
        g.setCell(1, 3, "x");
        RECT r = updateRect();
        // Row 3 covers y = 72 to 96; the limits allow a pixel or two for its lines.
        EXPECT_TRUE(r.top >= 3 * Pitch - 1 && r.bottom <= 4 * Pitch + 2 && r.bottom > r.top) << rows;

        ::ValidateRect(grid(), nullptr);
        g.setCell(1, 50, "x"); // out of view
        // Rows added or removed below the view move nothing that is visible.
        g.setRowCount(rows + 5);
        g.deleteRow(60);
        EXPECT_TRUE(::IsRectEmpty(&(r = updateRect()))) << rows << ": " << r.top << "-" << r.bottom;

        ::ValidateRect(grid(), nullptr);
        // Every row below moves up, so the area runs from row 3 to the bottom of the client area.
        g.deleteRow(3);
        deleted.push_back(updateRect());
        EXPECT_TRUE(deleted.back().top >= 3 * Pitch - 1 && deleted.back().top <= 3 * Pitch + 1) << rows;
        EXPECT_EQ(deleted.back().bottom, client.bottom) << rows;

        // Changes inside an update show at its end, together.
        ::ValidateRect(grid(), nullptr);
        {
            // The inner braces end the update: its destructor lets the collected changes through.
            const UpdateScope<IStringGrid> update(g);
            g.setCell(0, 2, "a");
            g.setCell(0, 5, "b");
            EXPECT_TRUE(::IsRectEmpty(&(r = updateRect()))) << rows;
        }
        r = updateRect();
        // One rectangle around both changes, from the top of row 2 at y = 48 to the bottom of row
        // 5 at y = 144.
        EXPECT_TRUE(r.top >= 2 * Pitch - 1 && r.top <= 2 * Pitch + 1 && r.bottom >= 6 * Pitch &&
                    r.bottom <= 6 * Pitch + 2)
            << rows << ": " << r.top << "-" << r.bottom;
    }
    EXPECT_TRUE(::EqualRect(&deleted[0], &deleted[1]));
}

TEST_F(GridTest, RowsThatStayInViewAreMovedAndOnlyWhatComesIntoViewIsPainted)
{
    StringGrid& g = *grid_;
    g.setRowCount(60);
    for (int row = 1; row < 60; ++row)
        g.setCell(0, row, "row " + std::to_string(row));
    ::RedrawWindow(grid(), nullptr, nullptr, RDW_UPDATENOW);
    RECT client;
    ::GetClientRect(grid(), &client);
    const long long row = (long long)(Pitch + 1) * client.right; // a row's slot with both its lines
    // Each step leaves at most `rows` rows to paint, and the grid then shows what it shows when
    // painted whole.
    const struct {
        const char* what;
        std::function<void()> step;
        int rows;
    } steps[] = {
        {"a row down", [&] { ::SendMessageW(grid(), WM_VSCROLL, SB_LINEDOWN, 0); }, 1},
        {"three rows down", [&] { ::SendMessageW(grid(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); }, 3},
        {"a row up", [&] { ::SendMessageW(grid(), WM_VSCROLL, SB_LINEUP, 0); }, 1},
        {"the focus below the view", [&] { g.setCurrentCell(1, g.row() + RowsInView + 1); }, 3},
        {"a row changed, then scrolled", [&] {
             g.setCell(0, g.row(), "changed");
             ::SendMessageW(grid(), WM_VSCROLL, SB_LINEUP, 0);
         }, 2},
        // The deleted row's slot, the focused row and the one above it, the row that comes in.
        {"a row in view deleted", [&] { g.deleteRow(g.row() - 3); }, 4},
        {"a page down", [&] { ::SendMessageW(grid(), WM_VSCROLL, SB_PAGEDOWN, 0); }, RowsInView + 1},
        // As an added athlete's row: one more row, made current at the bottom of the view.
        {"a row added and shown", [&] {
             g.setCurrentCell(1, g.rowCount() - 1);
             ::RedrawWindow(grid(), nullptr, nullptr, RDW_UPDATENOW);
             g.setRowCount(g.rowCount() + 1);
             g.setCurrentCell(1, g.rowCount() - 1);
         }, 3},
    };
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    for (const auto& s : steps) {
        s.step();
        const int rows = s.rows == 3 ? std::max(int(lines), 3) : s.rows;
        EXPECT_LE(updateArea(), rows * row) << s.what;
        ::RedrawWindow(grid(), nullptr, nullptr, RDW_UPDATENOW);
        const Picture shown = onScreen(), whole = capture();
        int firstY = -1, lastY = -1;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.at(x, y) != whole.at(x, y)) {
                    if (firstY < 0)
                        firstY = y;
                    lastY = y;
                }
        EXPECT_EQ(firstY, -1) << s.what << ": the grid shows other pixels than painted whole, rows " << firstY << "-"
                              << lastY << " top " << ::GetScrollPos(grid(), SB_VERT) << " rows " << g.rowCount();
        // The scroll bar, set without drawing during the step, shows what it shows drawn afresh.
        const std::vector<COLORREF> bar = scrollBarOnScreen();
        ::RedrawWindow(grid(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        EXPECT_TRUE(bar == scrollBarOnScreen()) << s.what << ": the scroll bar is not drawn as it stands";
    }
}

} // namespace
} // namespace torvena::test
