/*
 * Draws a popup window with a grid, two lists and a button, all showing fixed texts, and repaints
 * just the strips that a prepared change touches. The constructor creates the four child windows,
 * and a single window procedure serves them, finding its owner and its way of painting through a
 * Part record kept with each child. Enter on a list or a click on the button runs a callback, from
 * which one of the three public steps can be called. Those steps shift pixels already on the
 * screen, paint the rest through paintNow and bring the scroll bar in line with rows_ and top_.
 */
#include "floor_window.h"

#include <algorithm>
#include <string>

#include "ui/form_layout.h"
#include "win32/dpi.h"
#include "win32/fonts.h"

namespace torvena::bench {

namespace {

constexpr wchar_t FrameClass[] = L"TorvenaFloorFrame";
constexpr wchar_t PartClass[] = L"TorvenaFloorPart";

enum class PartKind { Grid, Roster, Disciplines, Button };

// The texts the parts show: a grid row's four cells, a list line, the button's caption.
constexpr const wchar_t* Cells[4] = {L"Athlete name        ", L"2001    ", L"100 m       ", L"mlad\u0161\u00ed \u017eiaci "};
constexpr wchar_t Line[] = L"Athlete name         2001         12345";
constexpr wchar_t Caption[] = L"Zru\u0161 riadok";

} // namespace

// The address of a Part is stored in its child window, so the array in parts_ must stay in place
// for as long as the windows exist.
struct FloorWindow::Part {
    FloorWindow* owner;
    PartKind kind;
};

// Serves all four children. Whatever a case does not finish breaks out of the switch to the
// WM_PAINT test, where other messages go on to DefWindowProcW.
LRESULT CALLBACK FloorWindow::partProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the Part given to CreateWindowExW. It still goes on to DefWindowProcW
    // below, whose result lets the creation continue.
    if (message == WM_NCCREATE)
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    const auto* part = reinterpret_cast<const Part*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Reporting the background as erased leaves the old pixels standing, so the painting below has
    // to cover its strips opaquely.
    if (message == WM_ERASEBKGND)
        return 1;
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when no Part is
    // stored yet.
    if (!part)
        return ::DefWindowProcW(window, message, wParam, lParam);
    FloorWindow& w = *part->owner;
    const bool list = part->kind == PartKind::Roster || part->kind == PartKind::Disciplines;
    switch (message) {
    case WM_KEYDOWN:
        if (list && wParam == VK_RETURN) {
            const std::function<void()>& enter =
                part->kind == PartKind::Roster ? w.onRosterEnter : w.onDisciplinesEnter;
            // The callbacks are assigned after construction and may be empty; Enter is used up
            // either way.
            if (enter)
                enter();
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // A list's current line looks other with the focus than without.
        if (list) {
            // The painting asks GetFocus which look to use, so gaining and losing the focus share
            // this path. A SetFocus that moves the focus sends both messages before it returns, so
            // both lists are handled within the step that called it.
            w.paintNow(window, w.listLine(0));
            return 0;
        }
        break;
    case BM_CLICK:
        if (part->kind == PartKind::Button) {
            // Pressed, then let go, and the click's work.
            RECT face;
            ::GetClientRect(window, &face);
            ::SetPropW(window, L"pushed", HANDLE(1));
            // The face is painted twice at once, with and without the property, which WM_PAINT
            // reads to choose the look. Without the immediate painting the two invalidations would
            // merge and the pressed state would not be drawn.
            w.paintNow(window, face);
            ::RemovePropW(window, L"pushed");
            w.paintNow(window, face);
            if (w.onButtonClick)
                w.onButtonClick();
            return 0;
        }
        break;
    default:
        break;
    }
    if (message != WM_PAINT)
        return ::DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
    const HDC dc = ::BeginPaint(window, &ps);
    const RECT& area = ps.rcPaint;
    switch (part->kind) {
    case PartKind::Grid: {
        // The slots the area meets: the line colour under the row, then each cell opaque with its
        // text, the first cell selected.
        ::SelectObject(dc, w.font_);
        // The area's bottom is exclusive, hence the -1: with a pitch of 24, an area from 48 to 72
        // gives first 2 and last 2, not 3. Slot 0, above the data rows, is left unpainted.
        const int first = area.top / w.pitch_, last = (area.bottom - 1) / w.pitch_;
        for (int slot = std::max(1, first); slot <= last; ++slot) {
            const RECT row = w.gridSlot(slot);
            ::SetBkColor(dc, RGB(192, 192, 192));
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &row, nullptr, 0, nullptr);
            int left = 0;
            for (int c = 0; c < 4; ++c) {
                const int right = left + layout::GridColumnWidths[std::size_t(c)];
                // The cell stops one pixel above the row's bottom, and the next starts one pixel
                // after its right edge, so the grey fill shows through as grid lines.
                const RECT cell{left, row.top, right, row.bottom - 1};
                ::SetBkColor(dc, ::GetSysColor(c == 0 && slot == 1 ? COLOR_HIGHLIGHT : COLOR_WINDOW));
                ::SetTextColor(dc, ::GetSysColor(c == 0 && slot == 1 ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
                ::ExtTextOutW(dc, left + layout::LineTextLeft, row.top + 5, ETO_OPAQUE | ETO_CLIPPED, &cell, Cells[c],
                              UINT(std::wcslen(Cells[c])), nullptr);
                left = right + 1;
            }
        }
        break;
    }
    case PartKind::Roster:
    case PartKind::Disciplines: {
        // The current line, the only one an action changes: selected and focused, or selected
        // in the list without the focus.
        const bool focused = ::GetFocus() == window;
        ::SelectObject(dc, w.font_);
        const RECT line = w.listLine(0);
        ::SetBkColor(dc, ::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
        ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        ::ExtTextOutW(dc, layout::LineTextLeft, 0, ETO_OPAQUE | ETO_CLIPPED, &line, Line, UINT(std::wcslen(Line)),
                      nullptr);
        break;
    }
    case PartKind::Button: {
        RECT face;
        ::GetClientRect(window, &face);
        // Only the presence of the property counts, not its value.
        const bool pushed = ::GetPropW(window, L"pushed") != nullptr;
        ::DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        ::SelectObject(dc, w.formFont_);
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, Caption, -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        break;
    }
    }
    ::EndPaint(window, &ps);
    return 0;
}

FloorWindow::FloorWindow(int rows, bool atTheRight) : rows_(rows)
{
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // A static initialiser runs once in a process, so a second FloorWindow uses the classes
    // already registered. The same structure is changed and reused for the second class.
    static const bool registered = [instance] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = instance;
        wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
        wc.lpszClassName = FrameClass;
        ::RegisterClassExW(&wc);
        wc.lpfnWndProc = partProc;
        wc.hbrBackground = nullptr;
        wc.lpszClassName = PartClass;
        ::RegisterClassExW(&wc);
        return true;
    }();
    (void)registered;
    // Fonts, line height and pitch are set before any child exists, because painting the children
    // uses them.
    const win32::Scale scale;
    const win32::ChosenFont line = win32::lineFont(scale);
    font_ = line.font;
    lineHeight_ = line.lineHeight;
    formFont_ = win32::formFont(scale, false).font;
    pitch_ = layout::GridRowHeight;

    // The parts side by side at their sizes in the form, in a window at a top corner of the
    // screen, where the case's window (centred) does not cover it.
    const Bounds grid = layout::of(layout::Control::strGrTorvena).bounds,
                 roster = layout::of(layout::Control::lbxSupiska).bounds,
                 disciplines = layout::of(layout::Control::lbxDisc).bounds,
                 button = layout::of(layout::Control::btnZrus).bounds;
    const int gap = 4, right = grid.width + gap + std::max(roster.width, disciplines.width);
    const int bottom = std::max(grid.height + gap + button.height, roster.height + gap + disciplines.height);
    // The rectangle starts as the client size and grows by the border. With a border of 1 pixel, 0
    // to 500 becomes -1 to 501, so the width must be taken as the difference, 502.
    RECT outer{0, 0, right, bottom};
    ::AdjustWindowRectEx(&outer, WS_POPUP | WS_BORDER, FALSE, 0);
    const int width = outer.right - outer.left;
    const int left = atTheRight ? ::GetSystemMetrics(SM_CXSCREEN) - width : 0;
    window_ = ::CreateWindowExW(0, FrameClass, L"floor", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, left, 0, width,
                                outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    // Each window's parts of its own: they lead the window procedure to this window's callbacks.
    parts_ = std::make_unique<Part[]>(4);
    // The order must match the indexes 0 to 3 used for the children below.
    const PartKind kinds[] = {PartKind::Grid, PartKind::Roster, PartKind::Disciplines, PartKind::Button};
    for (int i = 0; i < 4; ++i)
        parts_[std::size_t(i)] = Part{this, kinds[i]};
    Part* parts = parts_.get();
    const auto child = [&](Part& part, int left, int top, const Bounds& b, DWORD style) {
        return ::CreateWindowExW(0, PartClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, left, top,
                                 b.width, b.height, window_, nullptr, instance, &part);
    };
    grid_ = child(parts[0], 0, 0, grid, WS_VSCROLL);
    roster_ = child(parts[1], grid.width + gap, 0, roster, 0);
    disciplines_ = child(parts[2], grid.width + gap, roster.height + gap, disciplines, 0);
    button_ = child(parts[3], 0, grid.height + gap, button, 0);
    ::ShowWindow(window_, SW_SHOWNOACTIVATE);
    ::UpdateWindow(window_);
    RECT client;
    ::GetClientRect(grid_, &client);
    // The first row that puts the last one in the bottom full slot. With 100 rows, a client height
    // of 264 and a pitch of 24, (264 - 24) / 24 = 10 rows fit and 100 - 10 + 1 = 91 is on top.
    // With fewer rows than fit, it stays at 1.
    top_ = std::max(1, rows_ - int(client.bottom - pitch_) / pitch_ + 1);
    setScrollBar();
}

// The window goes first, taking its children with it, so the fonts are no longer in use when
// deleted. The parts_ array is freed after this body, so messages sent during the destruction
// still find their Part.
FloorWindow::~FloorWindow()
{
    ::DestroyWindow(window_);
    ::DeleteObject(font_);
    ::DeleteObject(formFont_);
}

// UpdateWindow sends WM_PAINT straight to the procedure instead of leaving it to the message loop,
// so the area is painted when this returns.
void FloorWindow::paintNow(HWND part, const RECT& area)
{
    ::InvalidateRect(part, &area, FALSE);
    ::UpdateWindow(part);
}

void FloorWindow::setScrollBar()
{
    RECT client;
    ::GetClientRect(grid_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Positions are row numbers counted from 1. The furthest position Windows allows is nMax -
    // nPage + 1, so 100 rows with a page of 10 end at 91, the same value the constructor computes
    // for top_.
    info.nMin = 1;
    info.nMax = rows_;
    info.nPage = UINT(int(client.bottom - pitch_) / pitch_);
    info.nPos = top_;
    ::SetScrollInfo(grid_, SB_VERT, &info, TRUE);
}

// Data rows begin at slot 1. The rectangle includes the grid line at its bottom: with a pitch of
// 24, slot 3 runs from 72 to 96.
RECT FloorWindow::gridSlot(int slot) const
{
    RECT client;
    ::GetClientRect(grid_, &client);
    return RECT{0, slot * pitch_, client.right, (slot + 1) * pitch_};
}

RECT FloorWindow::listLine(int line) const
{
    RECT client;
    ::GetClientRect(roster_, &client);
    return RECT{0, line * lineHeight_, client.right, (line + 1) * lineHeight_};
}

void FloorWindow::rowAdded()
{
    // Both counters move together, so a last row that stood at the bottom is followed by the new
    // one there: 100 rows with 91 on top become 101 with 92 on top.
    ++rows_;
    ++top_;
    // The rows in view move up a slot; the slot they leave at the bottom shows the new row.
    RECT client;
    ::GetClientRect(grid_, &client);
    const int full = int(client.bottom - pitch_) / pitch_;
    // Slots 1 to full serve as both the scrolled area and the clip, so slot 1's old pixels drop
    // out instead of moving into slot 0. The scroll has no invalidate flag, so the vacated slot
    // must be painted explicitly.
    const RECT rows{0, pitch_, client.right, (full + 1) * pitch_};
    ::ScrollWindowEx(grid_, 0, -pitch_, &rows, &rows, nullptr, nullptr, 0);
    // The row that was current loses its mark, the new one gets it.
    RECT lastTwo = gridSlot(full);
    // With 10 full slots and a pitch of 24, 240 to 264 becomes 216 to 264, which is slots 9 and 10
    // in one painting.
    lastTwo.top -= pitch_;
    paintNow(grid_, lastTwo);
    setScrollBar();
    ::SetFocus(disciplines_);
}

void FloorWindow::rowChanged(int row)
{
    RECT client;
    ::GetClientRect(grid_, &client);
    // At least 1, as it is the divisor below. The remainder maps a row number from 0 up to a slot
    // in view, whatever top_ is: with 10 slots, row 57 is painted in slot 8.
    const int full = std::max(1, int(client.bottom - pitch_) / pitch_);
    paintNow(grid_, gridSlot(1 + row % full));
    ::SetFocus(roster_);
}

void FloorWindow::firstRowDeleted()
{
    // The rows below the first move up a slot; the first (current) row and the one that comes into
    // view at the bottom are painted.
    --rows_;
    RECT client;
    ::GetClientRect(grid_, &client);
    const int full = int(client.bottom - pitch_) / pitch_;
    // The source is slots 2 to full, while the clip also takes in slot 1, where the first of them
    // lands. With 10 slots and a pitch of 24, 48 to 264 moves to 24 to 240, and slot 10 keeps its
    // old pixels until it is painted below.
    const RECT below{0, 2 * pitch_, client.right, (full + 1) * pitch_};
    RECT to = below;
    to.top = pitch_;
    ::ScrollWindowEx(grid_, 0, -pitch_, &below, &to, nullptr, nullptr, 0);
    // The row that moved into slot 1 was copied without the selected first cell, which the
    // painting gives to that slot alone.
    paintNow(grid_, gridSlot(1));
    paintNow(grid_, gridSlot(full));
    top_ = 1;
    setScrollBar();
}

} // namespace torvena::bench
