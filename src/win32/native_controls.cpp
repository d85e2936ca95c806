#include "win32/native_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "data/errors.h"
#include "ui/form_layout.h"
#include "ui/list_look.h"
#include "win32/fonts.h"
#include "win32/win32_text.h"

namespace torvena::win32 {

namespace {

constexpr wchar_t PanelClass[] = L"TorvenaPanel";
constexpr UINT_PTR SubclassId = 1;

HINSTANCE instanceOf(HWND window) { return HINSTANCE(::GetWindowLongPtrW(window, GWLP_HINSTANCE)); }

HWND createChild(DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, HWND parent, int id)
{
    return ::CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                             HMENU(INT_PTR(id)), instanceOf(parent), nullptr);
}

LRESULT CALLBACK listBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    LRESULT result = 0;
    if (reinterpret_cast<ListBox*>(data)->onMessage(message, wParam, lParam, result))
        return result;
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// The key message the dialog manager asks about, when it asks about one.
const MSG* askedAbout(LPARAM lParam) { return reinterpret_cast<const MSG*>(lParam); }

bool isEnter(const MSG* msg, UINT message)
{
    return msg && msg->message == message && msg->wParam == (message == WM_CHAR ? WPARAM('\r') : WPARAM(VK_RETURN));
}

bool modifierDown() { return (::GetKeyState(VK_SHIFT) | ::GetKeyState(VK_CONTROL) | ::GetKeyState(VK_MENU)) < 0; }

LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_GETDLGCODE: {
        const LRESULT code = ::DefSubclassProc(window, message, wParam, lParam);
        const MSG* msg = askedAbout(lParam);
        if (isEnter(msg, WM_KEYDOWN) || isEnter(msg, WM_CHAR))
            return code | DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        // Enter presses the focused button; a held key does not press it again.
        if (wParam == VK_RETURN) {
            if ((lParam & (1 << 30)) == 0 && !modifierDown())
                ::SendMessageW(window, BM_CLICK, 0, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r')
            return 0;
        break;
    case WM_NCDESTROY: ::RemoveWindowSubclass(window, buttonProc, SubclassId); break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// The panel's face and its raised one-pixel edge.
void paintPanel(HWND window, HDC dc, bool face)
{
    RECT r;
    ::GetClientRect(window, &r);
    if (face)
        ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
}

// The mail choice's frame and buttons erase their faces themselves: the panel draws nothing under
// its children, and a group box does not erase its inside.
LRESULT CALLBACK radioProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        ::GetClientRect(window, &r);
        ::FillRect(HDC(wParam), &r, ::GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_NCDESTROY: ::RemoveWindowSubclass(window, radioProc, SubclassId); break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// The mail choice's frame: an etched line round the group with the caption in its top edge. It is
// drawn here, as the form's own group box draws itself: the common controls' group box lays its
// caption out in a rectangle a pixel or two narrower than the text at some sizes (Wine's does at
// 10 pixels) and cuts its last letter.
void paintFrame(HWND window, HDC dc)
{
    RECT r;
    ::GetClientRect(window, &r);
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    const HFONT font = HFONT(::DefSubclassProc(window, WM_GETFONT, 0, 0));
    const HGDIOBJ old = ::SelectObject(dc, font ? HGDIOBJ(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    RECT edge = r;
    edge.top += tm.tmHeight / 2 - 1;
    ::DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    std::wstring caption(std::size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    caption.resize(std::size_t(::GetWindowTextW(window, caption.data(), int(caption.size()))));
    if (!caption.empty()) {
        // The caption stands a character's half-width in from the frame's corner, on the face's
        // colour, with a pixel of face on either side of it.
        RECT text{r.left + tm.tmAveCharWidth + 2, r.top, r.right - tm.tmAveCharWidth, r.top + tm.tmHeight};
        ::DrawTextW(dc, caption.c_str(), int(caption.size()), &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_CALCRECT);
        text.right = std::min(text.right, r.right - 1);
        RECT face = text;
        ::InflateRect(&face, 1, 0);
        ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(::IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        ::DrawTextW(dc, caption.c_str(), int(caption.size()), &text, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    }
    ::SelectObject(dc, old);
}

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        paintFrame(window, dc);
        ::EndPaint(window, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: paintFrame(window, HDC(wParam)); return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The group box would draw its own caption at once.
        const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
        ::InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_NCDESTROY: ::RemoveWindowSubclass(window, frameProc, SubclassId); break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORLISTBOX:
        return ::SendMessageW(::GetParent(window), message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The radio group and its frame stand on the panel's face.
        ::SetBkColor(HDC(wParam), ::GetSysColor(COLOR_BTNFACE));
        return LRESULT(::GetSysColorBrush(COLOR_BTNFACE));
    case WM_ERASEBKGND:
        paintPanel(window, HDC(wParam), true);
        return 1;
    case WM_PRINTCLIENT:
        // Themed buttons draw their parent's background under themselves through this.
        paintPanel(window, HDC(wParam), true);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        paintPanel(window, dc, ps.fErase != FALSE);
        ::EndPaint(window, &ps);
        return 0;
    }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void registerControlClasses(HINSTANCE instance)
{
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = panelProc;
    panel.hInstance = instance;
    panel.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    panel.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    panel.lpszClassName = PanelClass;
    ::RegisterClassExW(&panel);
}

// ---- ListBox ------------------------------------------------------------------------------------

ListBox::ListBox(HWND parent, int id, const Scale& scale, COLORREF background)
    : WindowControl(createChild(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                                WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOTIFY |
                                    LBS_NOINTEGRALHEIGHT,
                                parent, id),
                    scale),
      background_(background), brush_(::CreateSolidBrush(background))
{
    ::SetWindowSubclass(handle(), listBoxProc, SubclassId, DWORD_PTR(this));
}

void ListBox::setLineFont(HFONT font, int lineHeight, int textTop)
{
    font_ = font;
    textTop_ = textTop;
    ::SendMessageW(handle(), LB_SETITEMHEIGHT, 0, lineHeight);
    ::InvalidateRect(handle(), nullptr, TRUE);
}

void ListBox::insertedRows(int first, int count)
{
    if (lines_.inUpdate() || endingUpdate_)
        return;
    for (int row = first; row < first + count; ++row)
        ::SendMessageW(handle(), LB_INSERTSTRING, WPARAM(row), 0);
}

void ListBox::endUpdate()
{
    if (!lines_.inUpdate())
        return;
    // The lines gathered take their rows as the update ends, each as if it came alone; the native
    // list is told their count once, below.
    endingUpdate_ = true;
    const int now = lines_.endUpdate(itemIndex());
    endingUpdate_ = false;
    if (lines_.inUpdate())
        return;
    ::SendMessageW(handle(), LB_SETCOUNT, WPARAM(lines_.rows()), 0);
    setItemIndex(now);
    ::InvalidateRect(handle(), nullptr, TRUE);
}

int ListBox::itemIndex() const { return int(::SendMessageW(handle(), LB_GETCURSEL, 0, 0)); }

void ListBox::setItemIndex(int index) { ::SendMessageW(handle(), LB_SETCURSEL, WPARAM(lines_.currentFor(index)), 0); }

namespace {

COLORREF systemColour(layout::SystemColour colour)
{
    using layout::SystemColour;
    switch (colour) {
    case SystemColour::Highlight: return ::GetSysColor(COLOR_HIGHLIGHT);
    case SystemColour::HighlightText: return ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    case SystemColour::ButtonText: return ::GetSysColor(COLOR_BTNTEXT);
    case SystemColour::ButtonShadow: return ::GetSysColor(COLOR_BTNSHADOW);
    }
    return 0;
}

} // namespace

void ListBox::draw(const DRAWITEMSTRUCT& item) const
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    bool focusFrame = (item.itemState & ODS_FOCUS) != 0;
    if (item.itemID != UINT(-1) && item.itemID < UINT(lines_.rows())) {
        COLORREF fill = background_, text = ::GetSysColor(COLOR_WINDOWTEXT);
        layout::SelectedLineLook look{};
        if (selected) {
            look = layout::selectedLineLook(focused_);
            fill = systemColour(look.fill);
            text = systemColour(look.text);
            focusFrame = look.focusFrame;
        }
        ::SetBkColor(dc, fill);
        ::SetTextColor(dc, text);
        HGDIOBJ old = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(ANSI_FIXED_FONT));
        const std::wstring line = wideFromCp1250(std::string(lines_.line(int(item.itemID))));
        ::ExtTextOutW(dc, r.left + scale().px(layout::LineTextLeft), r.top + textTop_, ETO_OPAQUE | ETO_CLIPPED, &r,
                      line.data(), UINT(line.size()),
                      nullptr);
        ::SelectObject(dc, old);
    } else {
        ::FillRect(dc, &r, brush_);
    }
    if (focusFrame)
        ::DrawFocusRect(dc, &r);
}

std::wstring ListBox::accessibleLine(int row) const { return wideFromCp1250(lines_.line(row)); }

void ListBox::typed(wchar_t character)
{
    for (const char byte : cp1250FromWide(std::wstring_view(&character, 1))) {
        const int row = typeAhead_.typed(lines_, itemIndex(), byte, std::uint32_t(::GetMessageTime()));
        if (row < 0)
            continue;
        ::SendMessageW(handle(), LB_SETCURSEL, WPARAM(row), 0);
        ::SendMessageW(::GetParent(handle()), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(handle()), LBN_SELCHANGE),
                       LPARAM(handle()));
    }
}

bool ListBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_GETDLGCODE: {
        result = ::DefSubclassProc(handle(), message, wParam, lParam);
        const MSG* msg = askedAbout(lParam);
        // Enter with Alt held comes as a system key; the list wants it as any other Enter.
        if (isEnter(msg, WM_KEYDOWN) || isEnter(msg, WM_CHAR) || isEnter(msg, WM_SYSKEYDOWN) ||
            isEnter(msg, WM_SYSCHAR))
            result |= DLGC_WANTMESSAGE;
        return true;
    }
    case WM_KEYDOWN:
        if (onKeyDown)
            onKeyDown(int(wParam));
        if (wParam == VK_RETURN) {
            result = 0;
            return true;
        }
        return false;
    case WM_SYSKEYDOWN:
        // Alt+Enter acts as Enter does, as a double click; other system keys go on to the window.
        if (wParam != VK_RETURN)
            return false;
        if (onKeyDown)
            onKeyDown(VK_RETURN);
        result = 0;
        return true;
    case WM_CHAR:
        // Typed characters search the lines; control characters are keys of their own.
        if (wParam >= 0x20 && wParam != 0x7F) {
            typed(wchar_t(wParam));
            result = 0;
            return true;
        }
        [[fallthrough]];
    case WM_SYSCHAR:
        if (wParam == '\r') {
            result = 0;
            return true;
        }
        return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The selected line is drawn otherwise with the focus than without it, and it is the only
        // line that changes. The native list draws its caret line as the focus comes and goes;
        // when that is the selected line, it is drawn there in its new look, else it is
        // repainted on its own.
        focused_ = message == WM_SETFOCUS;
        result = ::DefSubclassProc(handle(), message, wParam, lParam);
        const int selected = itemIndex();
        if (selected >= 0 && ::SendMessageW(handle(), LB_GETCARETINDEX, 0, 0) != selected) {
            RECT line;
            if (::SendMessageW(handle(), LB_GETITEMRECT, WPARAM(selected), LPARAM(&line)) != LB_ERR)
                ::InvalidateRect(handle(), &line, FALSE);
        }
        if (message == WM_KILLFOCUS)
            typeAhead_.reset();
        return true;
    }
    case WM_GETOBJECT:
        return accessibility_.answer(wParam, lParam, result);
    case WM_LBUTTONDBLCLK:
        result = ::DefSubclassProc(handle(), message, wParam, lParam);
        if (onDblClick)
            onDblClick();
        return true;
    case WM_NCDESTROY:
        accessibility_.detach();
        ::RemoveWindowSubclass(handle(), listBoxProc, SubclassId);
        ::DeleteObject(brush_);
        brush_ = nullptr;
        return false;
    }
    return false;
}


// ---- Label ----------------------------------------------------------------------------------------

Label::Label(HWND parent, int id, const Scale& scale, COLORREF colour)
    : WindowControl(createChild(0, L"STATIC", nullptr, SS_OWNERDRAW | SS_NOPREFIX, parent, id), scale), colour_(colour)
{
}

Label::~Label()
{
    if (fitted_)
        ::DeleteObject(fitted_);
}

void Label::setCaption(const std::string& caption)
{
    caption_ = caption;
    // The window text is what the label shows, for assistive tools; the label has no prefixes, so
    // that the dialog manager finds no access key in it.
    ::SetWindowTextW(handle(), wideFromCp1250(layout::shownCaption(caption)).c_str());
    fit();
}

void Label::setFont(HFONT font)
{
    font_ = font;
    fit();
}

void Label::fit()
{
    // A caption that does not fit at the label's size is drawn smaller, as far as the form's
    // smallest size; what does not fit then is cut.
    if (fitted_)
        ::DeleteObject(fitted_);
    fitted_ = fittedFont(font_, wideFromCp1250(layout::shownCaption(caption_)), scale().px(bounds().width), scale());
    ::InvalidateRect(handle(), nullptr, TRUE);
}

void Label::draw(const DRAWITEMSTRUCT& item) const
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour_);
    HGDIOBJ old = ::SelectObject(dc, shownFont() ? shownFont() : ::GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring text = wideFromCp1250(caption_);
    ::DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

// ---- RadioGroup -----------------------------------------------------------------------------------

RadioGroup::RadioGroup(HWND parent, int firstId, const Scale& scale, const wchar_t* caption,
                       const std::vector<std::wstring>& items)
    : frame_(createChild(0, L"BUTTON", caption, BS_GROUPBOX, parent, firstId), scale), scale_(scale)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        items_.push_back(createChild(0, L"BUTTON", items[i].c_str(), BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                                     parent, firstId + 1 + int(i)));
        ::SetWindowSubclass(items_.back(), radioProc, SubclassId, 0);
    }
    // The frame lies under its items: siblings clip each other, and the higher one would hide them.
    ::SetWindowPos(frame_.handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowSubclass(frame_.handle(), frameProc, SubclassId, 0);
    setItemIndex(-1);
}

int RadioGroup::itemIndex() const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (::SendMessageW(items_[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            return int(i);
    return -1;
}

void RadioGroup::setItemIndex(int index)
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        ::SendMessageW(items_[i], BM_SETCHECK, int(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
        // One tab stop: the selected item, the first while none is.
        const bool stop = int(i) == (index < 0 ? 0 : index);
        LONG_PTR style = ::GetWindowLongPtrW(items_[i], GWL_STYLE);
        style = stop ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP));
        ::SetWindowLongPtrW(items_[i], GWL_STYLE, style);
    }
}

void RadioGroup::setShown(bool shown)
{
    frame_.setShown(shown);
    for (HWND item : items_)
        ::ShowWindow(item, shown ? SW_SHOWNA : SW_HIDE);
}

void RadioGroup::takeFocus()
{
    const int index = itemIndex();
    ::SetFocus(items_[std::size_t(index < 0 ? 0 : index)]);
}

void RadioGroup::setUsable(bool usable)
{
    frame_.setUsable(usable);
    for (HWND item : items_)
        ::EnableWindow(item, usable ? TRUE : FALSE);
}

void RadioGroup::setBounds(const Bounds& bounds)
{
    frame_.setBounds(bounds);
    place();
}

void RadioGroup::place() const
{
    frame_.place();
    // The items share the frame's inside below its caption, one row each.
    const Bounds b = frame_.bounds();
    const int top = 15, bottom = 4;
    const int rowHeight = items_.empty() ? 0 : (b.height - top - bottom) / int(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i)
        ::MoveWindow(items_[i], scale_.px(b.left + ItemIndent), scale_.px(b.top + top + int(i) * rowHeight),
                     itemWidth(b, scale_), scale_.px(rowHeight), TRUE);
}

// ---- Buttons, panel, bevel ------------------------------------------------------------------------

HWND createButton(HWND parent, int id, const wchar_t* caption)
{
    HWND button = createChild(0, L"BUTTON", caption, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, parent, id);
    ::SetWindowSubclass(button, buttonProc, SubclassId, 0);
    return button;
}

HWND createPanel(HWND parent, int id) { return createChild(WS_EX_CONTROLPARENT, PanelClass, nullptr, WS_CLIPCHILDREN, parent, id); }

HWND createBevel(HWND parent, int id) { return createChild(0, L"STATIC", nullptr, SS_OWNERDRAW, parent, id); }

} // namespace torvena::win32
