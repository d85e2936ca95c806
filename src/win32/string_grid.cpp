#include "win32/string_grid.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <system_error>

#include "win32/win32_text.h"
#include "ui/form_layout.h"

namespace torvena::win32 {

namespace {

constexpr wchar_t ClassName[] = L"TorvenaStringGrid";
// At 96 dpi: the rows' height, the columns' left edges followed by the right edge of the last one,
// and the room left of a cell's text.
constexpr int RowHeight = layout::GridRowHeight;
constexpr std::array<int, layout::GridColumnWidths.size() + 1> Edges = [] {
    std::array<int, layout::GridColumnWidths.size() + 1> edges{};
    for (std::size_t c = 0; c < layout::GridColumnWidths.size(); ++c)
        edges[c + 1] = edges[c] + layout::GridColumnWidths[c];
    return edges;
}();
constexpr int TextMargin = layout::LineTextLeft;
constexpr int EditorId = 1;

HINSTANCE gridInstance = nullptr;
WNDPROC editDefault = nullptr; // the EDIT class's own procedure, under the editor's

// The high bit of the state means the key is down and makes the value negative; the low bit is the
// toggle state and must not count.
bool keyHeld(int key) { return ::GetKeyState(key) < 0; }

// The key-down message that the dialog manager asks WM_GETDLGCODE about, if any.
const MSG* keyDownAskedAbout(LPARAM lParam)
{
    // The dialog manager also asks without a message, and lParam is null then.
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    return m && m->message == WM_KEYDOWN ? m : nullptr;
}

void fill(HDC dc, const RECT& rect, COLORREF colour)
{
    // Callers may pass a rectangle turned inside out, such as the strip right of the columns in a
    // window narrower than they are; nothing is painted then.
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    ::SetDCBrushColor(dc, colour);
    ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

// Sets a flag for the time of a scope.
class Raised {
public:
    // The earlier value is remembered, so an inner scope that ends does not lower a flag that an
    // outer one has raised.
    explicit Raised(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Raised() { flag_ = was_; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Reads the thread's last error, so no other system call may come between the failure and this
// one.
[[noreturn]] void failed(const char* call)
{
    throw std::system_error(int(::GetLastError()), std::system_category(), call);
}

} // namespace

void StringGrid::registerClass(HINSTANCE instance)
{
    gridInstance = instance;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Without this style the window gets no WM_LBUTTONDBLCLK, and a double click could not open
    // the editor.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = ClassName;
    // A second registration is accepted, so calling this again does no harm.
    if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        failed("RegisterClassExW");
}

StringGrid::StringGrid(HWND parent, int controlId, const Scale& scale)
    : WindowControl<IStringGrid>(
          ::CreateWindowExW(WS_EX_CLIENTEDGE, ClassName, L"", WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_CLIPCHILDREN, 0,
                            0, 0, 0, parent, reinterpret_cast<HMENU>(INT_PTR(controlId)), gridInstance, nullptr),
          scale)
{
    if (!handle())
        failed("CreateWindowExW");
    // Created without WS_VISIBLE: the editor stays hidden until placeEditor shows it for a
    // session.
    edit_ = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 0, 0, handle(),
                              reinterpret_cast<HMENU>(INT_PTR(EditorId)), gridInstance, nullptr);
    if (!edit_) {
        // A constructor that throws gets no destructor call for its own class, so the grid's
        // window is destroyed here. That call may change the last error, which is put back for
        // failed to read.
        const DWORD error = ::GetLastError();
        ::DestroyWindow(handle());
        ::SetLastError(error);
        failed("CreateWindowExW");
    }
    ::SetWindowLongPtrW(edit_, GWLP_USERDATA, LONG_PTR(this));
    editDefault = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(edit_, GWLP_WNDPROC, LONG_PTR(editorProc)));
    // From here on the window's messages come to this object.
    ::SetWindowLongPtrW(handle(), GWLP_USERDATA, LONG_PTR(this));
    // Measures the default font, so that fontHeight_ is known before the first cell is painted or
    // edited.
    setFont(nullptr);
    relayout();
}

StringGrid::~StringGrid()
{
    const HWND window = handle();
    // The window may be gone already, destroyed together with its parent, and its handle may even
    // belong to another window by now. The stored pointer shows whether it is still this grid's.
    if (!::IsWindow(window) || ::GetWindowLongPtrW(window, GWLP_USERDATA) != LONG_PTR(this))
        return;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // The pointers are cleared before DestroyWindow, so the messages sent during destruction go to
    // the default procedures and not to an object that is being torn down.
    if (edit_) {
        ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, LONG_PTR(editDefault));
        ::SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
    }
    ::DestroyWindow(window);
}

LRESULT CALLBACK StringGrid::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is zero while CreateWindowExW is still running and after WM_NCDESTROY; messages
    // at those times get the default handling.
    auto* grid = reinterpret_cast<StringGrid*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return grid ? grid->onMessage(message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK StringGrid::editorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* grid = reinterpret_cast<StringGrid*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return grid ? grid->onEditorMessage(message, wParam, lParam)
                : ::CallWindowProcW(editDefault, window, message, wParam, lParam);
}

// ---- The program's side ----

void StringGrid::setFont(HFONT font)
{
    font_ = font;
    // A null font is shown as the stock GUI font, while font_ stays null and WM_GETFONT reports it
    // so.
    const HGDIOBJ shown = font ? HGDIOBJ(font) : ::GetStockObject(DEFAULT_GUI_FONT);
    if (const HDC dc = ::GetDC(handle())) {
        const HGDIOBJ old = ::SelectObject(dc, shown);
        TEXTMETRICW metrics;
        if (::GetTextMetricsW(dc, &metrics))
            fontHeight_ = int(metrics.tmHeight);
        ::SelectObject(dc, old);
        ::ReleaseDC(handle(), dc);
    }
    ::SendMessageW(edit_, WM_SETFONT, WPARAM(shown), FALSE);
    placeEditor();
    ::InvalidateRect(handle(), nullptr, FALSE);
}

void StringGrid::scaleChanged()
{
    place();
    relayout();
}

void StringGrid::setRowCount(int rows)
{
    const int before = rowCount();
    // The limit is at least 2, so a request for 0 or 1 rows does not end an edit in row 1, the
    // first data row.
    if (editing_ && editRow_ >= std::max(rows, 2))
        endEdit(false); // its row is dropped
    cells_.setRowCount(rows);
    const int after = rowCount();
    // Only the rows that appear or vanish are marked: going from 10 rows to 7, or back, marks rows
    // 7 to 9, and an unchanged count gives an empty range.
    invalidateRows(std::min(before, after), std::max(before, after) - 1);
    // The focused cell moves up to the last row when its own is dropped. Not extending also
    // shrinks a selected range to that one cell, so the anchor cannot point past the end.
    select(col_, std::min(row_, after - 1), false);
    relayout();
}

std::string StringGrid::cell(int col, int row) const { return std::string(cells_.text(col, row)); }

void StringGrid::setCell(int col, int row, const std::string& text)
{
    if (!cells_.setText(col, row, text))
        return;
    if (editing_ && col == editCol_ && row == editRow_)
        setEditorText(wideFromCp1250(text));
    if (row < rowCount())
        invalidateRows(row, row);
}

void StringGrid::setCurrentCell(int col, int row)
{
    // A cell outside the data rows is ignored here, whereas moveFocus would move to the nearest
    // one.
    if (row < 1 || row >= rowCount() || col < 0 || col >= Columns)
        return;
    moveFocus(col, row, false);
}

void StringGrid::deleteRow(int row)
{
    const int before = rowCount();
    if (row < 1 || row >= before || before <= 2)
        return;
    // What was typed elsewhere moves up with its row; typed into this row it goes with it.
    if (editing_)
        endEdit(editRow_ != row);
    cells_.deleteRow(row);
    // The rows below move up a slot by a copy of their pixels and the row takes the next one's
    // texts; what was below the last row comes into view.
    if (row >= topRow_ && inView(row) && moveBand((row - topRow_ + 2) * rowPitch(), -rowPitch(), (row - topRow_ + 1) * rowPitch())) {
        invalidateRows(row, row);
        // The selection keeps its row numbers: its mark, moved up with the pixels, goes back down.
        const int selectedLast = std::max(row_, anchorRow_);
        if (selectedLast > row)
            invalidateRows(std::max(row, std::min(row_, anchorRow_) - 1), selectedLast);
    } else
        invalidateRows(row, before - 1);
    select(col_, std::min(row_, rowCount() - 1), false);
    relayout();
}

void StringGrid::setEditorMode(bool on)
{
    editor_.set(on);
    if (on)
        refreshEditor();
    else
        endEdit(true);
}

void StringGrid::endUpdate()
{
    // A call without an open batch is ignored, and in nested batches only the outermost end
    // repaints.
    if (batch_ == 0 || --batch_ > 0)
        return;
    const int first = pendingFirst_;
    const int last = pendingLast_;
    // A first row greater than the last one stands for "nothing pending".
    pendingFirst_ = 1;
    pendingLast_ = 0;
    if (first <= last)
        invalidateNow(first, last);
    if (pendingScroll_) {
        pendingScroll_ = false;
        updateScrollBar();
    }
}

// ---- Geometry ----

int StringGrid::rowPitch() const { return std::max(1, scale().px(RowHeight)); }

int StringGrid::columnEdge(int edge) const { return scale().px(Edges[std::size_t(edge)]); }

int StringGrid::clientHeight() const
{
    RECT client;
    ::GetClientRect(handle(), &client);
    return int(client.bottom);
}

// Counts data rows that fit completely below the header: a height of 200 with a pitch of 24 gives
// (200 - 24) / 24 = 7. At least 1, so that paging still moves in a tiny window.
int StringGrid::fullRows() const { return std::max(1, (clientHeight() - rowPitch()) / rowPitch()); }

// The count includes the header: with 20 rows and 7 in view the last top row is 13, which shows
// rows 13 to 19.
int StringGrid::maxTopRow() const { return std::max(1, rowCount() - fullRows()); }

bool StringGrid::inView(int row) const
{
    // A row cut off at the bottom counts as in view, unlike in fullRows: at height 200 and pitch
    // 24 the eighth data row starts at 192 and is included.
    return row == 0 || (row >= topRow_ && row < rowCount() && (row - topRow_ + 1) * rowPitch() < clientHeight());
}

RECT StringGrid::cellRect(int col, int row) const
{
    const int h = rowPitch();
    // Slot 0 is the header and slot 1 the top row. A data row above topRow_ would land on the
    // header or above the window, so callers check inView first or pass rows from the view.
    const int slot = row == 0 ? 0 : row - topRow_ + 1;
    // The first pixel at the left and top is left to the grid lines, except at the window's edge.
    // At 96 dpi column 1 in the top row spans 167 to 239 and 25 to 48.
    return RECT{columnEdge(col) + (col > 0 ? 1 : 0), slot * h + (slot > 0 ? 1 : 0), columnEdge(col + 1),
                (slot + 1) * h};
}

bool StringGrid::hitCell(POINT point, int& col, int& row) const
{
    if (point.x < 0 || point.y < 0 || point.x >= columnEdge(Columns))
        return false;
    col = Columns - 1;
    while (col > 0 && point.x < columnEdge(col))
        --col;
    // With a pitch of 24, y = 60 is slot 2 and so row topRow_ + 1. Below the last row the result
    // is false although col and row have been set.
    const int slot = point.y / rowPitch();
    row = slot == 0 ? 0 : topRow_ + slot - 1;
    return row < rowCount();
}

// ---- Painting ----

std::wstring StringGrid::shownText(int col, int row) const
{
    if (const std::wstring* typed = cells_.typed(col, row))
        return *typed;
    return wideFromCp1250(cells_.text(col, row));
}

void StringGrid::paint(HDC dc, const RECT& area) const
{
    RECT client;
    ::GetClientRect(handle(), &client);
    const int h = rowPitch();
    const int right = columnEdge(Columns); // the last column's right line
    // The smaller of the rows left from topRow_ on and the slots that at least begin in the
    // window: 20 rows from row 15 at height 200 give min(5, 199 / 24 = 8) = 5, so rows 15 to 19.
    const int lastSlot = std::max(0, std::min(rowCount() - topRow_, int(client.bottom - 1) / h));
    const HGDIOBJ oldFont = ::SelectObject(dc, font_ ? HGDIOBJ(font_) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, OPAQUE);
    for (int slot = 0; slot <= lastSlot; ++slot) {
        const int row = slot == 0 ? 0 : topRow_ + slot - 1;
        for (int c = 0; c < Columns; ++c) {
            const RECT rect = cellRect(c, row);
            RECT meet;
            if (::IntersectRect(&meet, &rect, &area))
                paintCell(dc, c, row, rect);
        }
    }
    // The lines: black around the header, silver between the data cells (grey on a silver window).
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF fixed = ::GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF lines = window == RGB(192, 192, 192) ? RGB(128, 128, 128) : RGB(192, 192, 192);
    // The cells leave these lines unpainted and WM_ERASEBKGND erases nothing, so the lines and
    // blank areas below must cover the rest, or old pixels would remain.
    const int bottom = (lastSlot + 1) * h; // the line under the last row in view
    for (int e = 1; e <= Columns; ++e) {
        const int x = columnEdge(e);
        fill(dc, RECT{x, 0, x + 1, h}, fixed);
        fill(dc, RECT{x, h, x + 1, bottom + 1}, lines);
    }
    fill(dc, RECT{0, h, right + 1, h + 1}, fixed);
    for (int slot = 2; slot <= lastSlot + 1; ++slot)
        fill(dc, RECT{0, slot * h, right + 1, slot * h + 1}, lines);
    // Beyond the cells.
    fill(dc, RECT{right + 1, 0, client.right, client.bottom}, window);
    fill(dc, RECT{0, std::max(bottom, h) + 1, right + 1, client.bottom}, window);
    ::SelectObject(dc, oldFont);
}

void StringGrid::paintCell(HDC dc, int col, int row, const RECT& rect) const
{
    const bool header = row == 0;
    const bool edited = editing_ && col == editCol_ && row == editRow_;
    // The selection is the block between the anchor and the focused cell, whichever comes first:
    // focus at column 0, row 5 and anchor at column 2, row 3 select columns 0 to 2 in rows 3 to 5.
    const bool selected = col >= std::min(col_, anchorCol_) && col <= std::max(col_, anchorCol_) &&
                          row >= std::min(row_, anchorRow_) && row <= std::max(row_, anchorRow_);
    int back = COLOR_WINDOW, text = COLOR_WINDOWTEXT;
    if (header) {
        back = COLOR_BTNFACE;
        text = COLOR_BTNTEXT;
    } else if (selected && !edited) {
        back = COLOR_HIGHLIGHT;
        text = COLOR_HIGHLIGHTTEXT;
    }
    ::SetBkColor(dc, ::GetSysColor(back));
    ::SetTextColor(dc, ::GetSysColor(text));
    const std::wstring shown = shownText(col, row);
    // Centres the line of text; placeEditor uses the same arithmetic, so both must change
    // together. ETO_OPAQUE also fills the whole cell, which serves as its background.
    const int y = int(rect.top) + (int(rect.bottom - rect.top) - fontHeight_) / 2;
    ::ExtTextOutW(dc, int(rect.left) + scale().px(TextMargin), y, ETO_CLIPPED | ETO_OPAQUE, &rect, shown.data(),
                  UINT(shown.size()), nullptr);
    if (header) {
        RECT edge = rect;
        ::DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    } else if (col == col_ && row == row_ && !edited && ::GetFocus() == handle()) {
        RECT focus = rect;
        ::InflateRect(&focus, -1, -1);
        ::DrawFocusRect(dc, &focus);
    }
}

// ---- Repainting and scrolling ----

void StringGrid::invalidateRows(int first, int last)
{
    if (first > last)
        return;
    if (batch_ > 0) {
        // A batch keeps one range that covers everything reported: rows 3 and 9 become 3 to 9. Row
        // numbers are kept, not pixels, so scrolling within the batch does not spoil them.
        const bool none = pendingFirst_ > pendingLast_;
        pendingFirst_ = none ? first : std::min(pendingFirst_, first);
        pendingLast_ = none ? last : std::max(pendingLast_, last);
        return;
    }
    invalidateNow(first, last);
}

void StringGrid::invalidateNow(int first, int last)
{
    RECT client;
    ::GetClientRect(handle(), &client);
    // Callers pass INT_MAX as the last row to reach the bottom of the window; times the pitch it
    // would overflow an int.
    const long long h = rowPitch();
    if (first == 0) {
        const RECT header{0, 0, client.right, LONG(std::min<long long>(h + 1, client.bottom))};
        ::InvalidateRect(handle(), &header, FALSE);
        first = 1;
    }
    first = std::max(first, topRow_);
    if (first > last)
        return;
    // A row's slot and the line under it; rows past the count are blank space now.
    const long long top = (static_cast<long long>(first) - topRow_ + 1) * h;
    // With a pitch of 24 the row after the top one is marked from 48 to 73, which takes in the
    // line below it.
    const long long bottom = std::min<long long>((static_cast<long long>(last) - topRow_ + 2) * h + 1, client.bottom);
    if (top >= bottom)
        return;
    const RECT rows{0, LONG(top), client.right, LONG(bottom)};
    ::InvalidateRect(handle(), &rows, FALSE);
}

void StringGrid::invalidateSelection() { invalidateRows(std::min(row_, anchorRow_), std::max(row_, anchorRow_)); }

void StringGrid::select(int col, int row, bool extend)
{
    const int anchorCol = extend ? anchorCol_ : col;
    const int anchorRow = extend ? anchorRow_ : row;
    if (col == col_ && row == row_ && anchorCol == anchorCol_ && anchorRow == anchorRow_)
        return;
    // Called before and after the change, because both the old block and the new one need
    // repainting.
    invalidateSelection();
    col_ = col;
    row_ = row;
    anchorCol_ = anchorCol;
    anchorRow_ = anchorRow;
    invalidateSelection();
}

void StringGrid::updateScrollBar()
{
    if (batch_ > 0) {
        pendingScroll_ = true;
        return;
    }
    // Positions are data rows: the scroll bar shows only while some row is out of view.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 1;
    info.nMax = rowCount() - 1;
    info.nPage = UINT(fullRows());
    info.nPos = topRow_;
    // Set without drawing, and the bar drawn once with the grid's next paint: a step that changes
    // the row count and then scrolls (an added row shown) sets the bar twice, and under Wine each
    // drawing of the bar costs more than the rows' repaint.
    ::SetScrollInfo(handle(), SB_VERT, &info, FALSE);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (::GetScrollBarInfo(handle(), OBJID_VSCROLL, &bar) && !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
        RECT r = bar.rcScrollBar;
        ::MapWindowPoints(HWND_DESKTOP, handle(), reinterpret_cast<POINT*>(&r), 2);
        ::RedrawWindow(handle(), &r, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    }
}

void StringGrid::setTopRow(int top)
{
    top = std::clamp(top, 1, maxTopRow());
    if (top == topRow_)
        return;
    const int moved = top - topRow_;
    topRow_ = top;
    // The rows that stay in view move by a copy of their pixels; only those that come into view
    // are painted.
    if (!moveBand(rowPitch() + 1, -moved * rowPitch(), rowPitch() + 1))
        invalidateRows(1, INT_MAX);
    updateScrollBar();
    refreshEditor();
}

bool StringGrid::moveBand(int top, int by, int clipTop)
{
    // Not while the repaint is gathered for an update's end or the editor lies over the cells
    // (the copy would take the editor's place along): then the caller repaints.
    if (batch_ > 0 || editing_ || !::IsWindowVisible(handle()))
        return false;
    RECT client;
    ::GetClientRect(handle(), &client);
    const RECT band{0, LONG(top), client.right, client.bottom};
    const RECT clip{0, LONG(std::min(top, clipTop)), client.right, client.bottom};
    if (band.top >= band.bottom || std::abs(by) >= int(band.bottom - band.top))
        return false;
    // What is waiting to be repainted in the band moves with its pixels, whether or not the
    // system moves it itself: it is taken out first and put back moved.
    const HRGN waiting = ::CreateRectRgn(0, 0, 0, 0);
    const HRGN inBand = ::CreateRectRgnIndirect(&band);
    const HRGN staying = ::CreateRectRgn(0, 0, 0, 0);
    const bool any = ::GetUpdateRgn(handle(), waiting, FALSE) > NULLREGION;
    if (any) {
        ::CombineRgn(staying, waiting, inBand, RGN_DIFF);
        ::CombineRgn(waiting, waiting, inBand, RGN_AND);
        ::ValidateRgn(handle(), nullptr);
    }
    // The band moves within the clip; what it leaves uncovered is repainted.
    ::ScrollWindowEx(handle(), 0, by, &band, &clip, nullptr, nullptr, SW_INVALIDATE);
    if (any) {
        const HRGN inClip = ::CreateRectRgnIndirect(&clip);
        ::OffsetRgn(waiting, 0, by);
        ::CombineRgn(waiting, waiting, inClip, RGN_AND);
        ::InvalidateRgn(handle(), waiting, FALSE);
        ::InvalidateRgn(handle(), staying, FALSE);
        ::DeleteObject(inClip);
    }
    for (HRGN r : {waiting, inBand, staying})
        ::DeleteObject(r);
    return true;
}

void StringGrid::scrollIntoView(int row)
{
    // Here a row that is cut off counts as outside: with top row 1 and 7 full rows, going to row
    // 10 makes 4 the top row, and rows 4 to 10 show.
    if (row < topRow_)
        setTopRow(row);
    else if (row >= topRow_ + fullRows())
        setTopRow(row - fullRows() + 1);
}

void StringGrid::relayout()
{
    const int pitch = rowPitch();
    const int width = columnEdge(Columns);
    if (pitch != laidOutPitch_ || width != laidOutWidth_) {
        laidOutPitch_ = pitch;
        laidOutWidth_ = width;
        ::InvalidateRect(handle(), nullptr, FALSE);
    }
    // After rows are dropped or the window grows, the top row may lie too far down and leave blank
    // space. setTopRow would return early for an unchanged row, skipping the scroll bar and the
    // editor, which need an update here in either case.
    const int top = std::clamp(topRow_, 1, maxTopRow());
    if (top != topRow_) {
        topRow_ = top;
        invalidateRows(1, INT_MAX);
    }
    updateScrollBar();
    refreshEditor();
}

// ---- Focus, keyboard and mouse ----

bool StringGrid::focusWithin() const
{
    const HWND focus = ::GetFocus();
    return focus && (focus == handle() || focus == edit_);
}

void StringGrid::moveFocus(int col, int row, bool extend)
{
    // Clamping stops the arrow and page keys at the edges and keeps the focus off the header. The
    // editor comes last, since it depends on the final cell and view.
    select(std::clamp(col, 0, Columns - 1), std::clamp(row, 1, rowCount() - 1), extend);
    scrollIntoView(row_);
    refreshEditor();
}

GridKey StringGrid::keyOf(WPARAM key)
{
    switch (key) {
    case VK_RETURN:
        return GridKey::Enter;
    case VK_F2:
        return GridKey::F2;
    case VK_ESCAPE:
        return GridKey::Escape;
    case VK_TAB:
        return GridKey::Tab;
    case VK_UP:
        return GridKey::Up;
    case VK_DOWN:
        return GridKey::Down;
    case VK_PRIOR:
        return GridKey::PageUp;
    case VK_NEXT:
        return GridKey::PageDown;
    case VK_LEFT:
        return GridKey::Left;
    case VK_RIGHT:
        return GridKey::Right;
    case VK_HOME:
        return GridKey::Home;
    case VK_END:
        return GridKey::End;
    case VK_DELETE:
        return GridKey::Delete;
    default:
        return GridKey::Other; // characters and Backspace come as WM_CHAR
    }
}

GridKeyModifiers StringGrid::held() { return {keyHeld(VK_SHIFT), keyHeld(VK_CONTROL), keyHeld(VK_MENU)}; }

bool StringGrid::navigate(UINT key)
{
    const bool extend = keyHeld(VK_SHIFT);
    const bool ctrl = keyHeld(VK_CONTROL);
    int c = col_, r = row_;
    switch (key) {
    case VK_UP:
        --r;
        break;
    case VK_DOWN:
        ++r;
        break;
    case VK_LEFT:
        --c;
        break;
    case VK_RIGHT:
        ++c;
        break;
    case VK_HOME:
        c = 0;
        if (ctrl)
            r = 1;
        break;
    case VK_END:
        c = Columns - 1;
        if (ctrl)
            r = rowCount() - 1;
        break;
    case VK_PRIOR: // the view and the focused cell a page up together
        // With 7 full rows, top row 8 and focus on row 10, this leads to top row 1 and focus on
        // row 3: the cell keeps its place in the window.
        r -= fullRows();
        setTopRow(topRow_ - fullRows());
        break;
    case VK_NEXT:
        r += fullRows();
        setTopRow(topRow_ + fullRows());
        break;
    default:
        return false;
    }
    moveFocus(c, r, extend);
    return true;
}

LRESULT StringGrid::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(handle(), &ps);
        paint(dc, ps.rcPaint);
        ::EndPaint(handle(), &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(handle(), &client);
        paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // painting covers every pixel
    case WM_SIZE:
        relayout();
        return 0;
    case WM_SETFONT:
        setFont(reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return LRESULT(font_);
    case WM_GETDLGCODE: {
        // Arrows and characters are the grid's, Enter opens the editor; Tab is the dialog's.
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (const MSG* m = keyDownAskedAbout(lParam); m && m->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        // The editor is closed: the keys open it or move the focused cell.
        switch (editor_.press(keyOf(wParam), held(), false)) {
        case GridKeyAction::Open:
            openEditor();
            return 0;
        case GridKeyAction::MoveCell:
            navigate(UINT(wParam));
            return 0;
        case GridKeyAction::Nothing:
            return 0;
        default:
            break;
        }
        break;
    case WM_CHAR: {
        // A typed character or Backspace opens the editor on the cell's text, all selected, and
        // goes into it: the text is replaced.
        const bool character = wParam >= 0x20 && wParam != 0x7F;
        if ((character || wParam == 0x08) &&
            editor_.press(character ? GridKey::Character : GridKey::Backspace, held(), false) ==
                GridKeyAction::OpenAndType) {
            openEditor();
            if (editing_)
                ::SendMessageW(edit_, WM_CHAR, wParam, lParam);
        }
        return 0;
    }
    case WM_SETFOCUS:
        invalidateRows(row_, row_);
        if (!quiet_) {
            if (editing_)
                ::SetFocus(edit_);
            else if (editor_.on() && inView(row_))
                beginEdit(true);
        }
        return 0;
    case WM_KILLFOCUS:
        invalidateRows(row_, row_);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!focusWithin()) {
            const Raised quiet(quiet_);
            ::SetFocus(handle());
        }
        int c = 0, r = 0;
        if (hitCell(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, c, r) && r > 0) {
            if (message == WM_LBUTTONDBLCLK) {
                moveFocus(c, r, false);
                openEditor();
            } else {
                dragging_ = true;
                ::SetCapture(handle());
                moveFocus(c, r, (wParam & MK_SHIFT) != 0);
            }
        } else {
            refreshEditor();
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_) {
            // Dragged above or below the rows in view: one more row comes into view.
            const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const int h = rowPitch();
            int r = p.y < h ? topRow_ - 1 : p.y >= clientHeight() ? topRow_ + fullRows() : topRow_ + p.y / h - 1;
            int c = Columns - 1;
            while (c > 0 && p.x < columnEdge(c))
                --c;
            moveFocus(c, r, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (dragging_)
            ::ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        if (dragging_) {
            dragging_ = false;
            refreshEditor();
        }
        return 0;
    case WM_VSCROLL: {
        int top = topRow_;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --top;
            break;
        case SB_LINEDOWN:
            ++top;
            break;
        case SB_PAGEUP:
            top -= fullRows();
            break;
        case SB_PAGEDOWN:
            top += fullRows();
            break;
        case SB_TOP:
            top = 1;
            break;
        case SB_BOTTOM:
            top = maxTopRow();
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            ::GetScrollInfo(handle(), SB_VERT, &info);
            top = info.nTrackPos;
            break;
        }
        default:
            return 0;
        }
        setTopRow(top);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        wheel_ += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = wheel_ / WHEEL_DELTA;
        if (notches != 0) {
            wheel_ -= notches * WHEEL_DELTA;
            UINT lines = 3;
            ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            const int step = lines == WHEEL_PAGESCROLL ? fullRows() : int(std::min(lines, 100u));
            setTopRow(topRow_ - notches * step);
        }
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        ::InvalidateRect(handle(), nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        if (edit_) {
            ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, LONG_PTR(editDefault));
            ::SetWindowLongPtrW(edit_, GWLP_USERDATA, 0);
        }
        break;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(handle(), GWLP_USERDATA, 0);
        edit_ = nullptr;
        editing_ = false;
        break;
    default:
        break;
    }
    return ::DefWindowProcW(handle(), message, wParam, lParam);
}

// ---- The editor ----

void StringGrid::openEditor()
{
    editor_.set(true);
    scrollIntoView(row_);
    beginEdit(true);
}

void StringGrid::beginEdit(bool takeFocus)
{
    if (!editing_) {
        if (!inView(row_))
            return;
        // Set first, because placeEditor does nothing without a session and the editor hands the
        // focus back to the grid when it receives it without one.
        editing_ = true;
        editCol_ = col_;
        editRow_ = row_;
        setEditorText(shownText(col_, row_));
        placeEditor();
        invalidateRows(row_, row_);
    }
    if (takeFocus && ::GetFocus() != edit_)
        ::SetFocus(edit_);
}

void StringGrid::endEdit(bool keep, bool handFocus)
{
    if (!editing_)
        return;
    // Must come before the flag is cleared, since storeTyped stores nothing without a session.
    if (keep)
        storeTyped();
    editing_ = false;
    // The focus goes to the grid before the editor is hidden, so the keyboard is not left on a
    // hidden window. When the focus is already leaving for another window, handFocus is false and
    // nothing is taken back.
    if (handFocus && ::GetFocus() == edit_) {
        const Raised quiet(quiet_);
        ::SetFocus(handle());
    }
    ::ShowWindow(edit_, SW_HIDE);
    invalidateRows(editRow_, editRow_);
}

void StringGrid::storeTyped()
{
    if (!editing_)
        return;
    std::wstring typed = editorText();
    if (typed == shownText(editCol_, editRow_))
        return;
    const std::string bytes = cp1250FromWide(typed);
    if (cells_.setTyped(editCol_, editRow_, bytes, std::move(typed)))
        invalidateRows(editRow_, editRow_);
}

// After the focused cell, the view or the mode changed: the session stays on the focused cell in
// view, and in editor mode there is one whenever the focused cell is in view.
void StringGrid::refreshEditor()
{
    if (editing_ && (editCol_ != col_ || editRow_ != row_ || !inView(row_)))
        endEdit(true);
    if (editing_) {
        placeEditor();
        if (::GetFocus() == handle())
            ::SetFocus(edit_);
    } else if (editor_.on() && !dragging_ && inView(row_) && focusWithin()) {
        beginEdit(true);
    }
}

void StringGrid::placeEditor()
{
    if (!editing_)
        return;
    // As high as a line of text and where the cell's text stands, so that nothing moves when the
    // editor opens; the rest of the cell is painted in the editor's colour.
    const RECT cell = cellRect(editCol_, editRow_);
    const int height = std::min(fontHeight_, int(cell.bottom - cell.top));
    // A cell from 25 to 48 with a font 16 high puts the editor at 25 + (23 - 16) / 2 = 28. A font
    // taller than the cell is cut to the cell's height.
    const int top = int(cell.top) + (int(cell.bottom - cell.top) - height) / 2;
    ::SetWindowPos(edit_, HWND_TOP, cell.left, top, cell.right - cell.left, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(scale().px(TextMargin), 0));
}

void StringGrid::setEditorText(const std::wstring& text)
{
    ::SetWindowTextW(edit_, text.c_str());
    // All of it selected with the caret in front: a text wider than its cell (names and
    // disciplines padded with spaces) shows its beginning, not the spaces at its end.
    ::SendMessageW(edit_, EM_SETSEL, WPARAM(text.size()), 0);
}

std::wstring StringGrid::editorText() const
{
    // One more character for the terminating null, which the resize to the copied length then
    // removes.
    std::wstring text(std::size_t(::GetWindowTextLengthW(edit_)) + 1, L'\0');
    text.resize(std::size_t(::GetWindowTextW(edit_, text.data(), int(text.size()))));
    return text;
}

LRESULT StringGrid::onEditorMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND edit = edit_;
    const auto byDefault = [&] { return ::CallWindowProcW(editDefault, edit, message, wParam, lParam); };
    switch (message) {
    case WM_GETDLGCODE: {
        // As the grid: no Tab; Enter and Escape end the edit instead of pressing a button.
        LRESULT code = (byDefault() | DLGC_WANTARROWS | DLGC_WANTCHARS) & ~LRESULT(DLGC_WANTTAB | DLGC_WANTALLKEYS);
        if (const MSG* m = keyDownAskedAbout(lParam); m && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        // The editor is open: Enter and Escape close it, Up and Down take it to another row, the
        // caret keys stay in it.
        switch (editor_.press(keyOf(wParam), held(), true)) {
        case GridKeyAction::Close:
            endEdit(true);
            return 0;
        case GridKeyAction::UndoAndClose:
            endEdit(false);
            return 0;
        case GridKeyAction::MoveCell:
            navigate(UINT(wParam));
            return 0;
        case GridKeyAction::Nothing:
            return 0;
        default:
            break;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == '\n' || wParam == '\t' || wParam == 0x1B)
            return 0;
        break;
    case WM_SETFOCUS:
        if (!editing_) { // a hidden editor never keeps the keyboard
            ::SetFocus(handle());
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = byDefault();
        // The focus leaves the grid: what was typed is kept, and the editor goes, in editor mode
        // too, so that the focused cell shows its text in the selection colour; it comes back when
        // the grid has the keyboard again.
        if (editing_ && reinterpret_cast<HWND>(wParam) != handle())
            endEdit(true, false);
        return result;
    }
    case WM_MOUSEWHEEL:
        return ::SendMessageW(handle(), message, wParam, lParam);
    default:
        break;
    }
    return byDefault();
}

} // namespace torvena::win32
