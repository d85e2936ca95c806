#include "win32/main_window.h"

#include <commctrl.h>

#include <cstdint>

#include "win32/win32_code_page.h"
#include "sort/roster_order.h"
#include "ui/form_layout.h"
#include "ui/shown_whole.h"
#include "resource_ids.h"

namespace torvena::win32 {

namespace {

constexpr wchar_t WindowClass[] = L"TfrmTorvena";
constexpr wchar_t ApplicationClass[] = L"TorvenaApplication";
constexpr UINT FirstActivation = WM_APP + 1;
constexpr UINT ActivateForm = WM_APP + 2;

// Control ids: the form's controls by their place in the layout; the radio group takes its
// frame's id and one per item after it.
constexpr int idOf(layout::Control c) { return 100 + int(c); }
constexpr int IdRadioGroup = 120;

COLORREF colourOf(const layout::Colour& c, int usual)
{
    switch (c.source) {
    case layout::Colour::Rgb: return RGB(c.red, c.green, c.blue);
    case layout::Colour::TooltipBackground: return ::GetSysColor(COLOR_INFOBK);
    case layout::Colour::Usual: break;
    }
    return ::GetSysColor(usual);
}

} // namespace

std::wstring applicationTitle(const std::wstring& programPath)
{
    const std::string title = layout::applicationTitle(utf8FromWide(programPath), [](std::string_view text) {
        std::wstring wide = wideFromUtf8(text);
        ::CharLowerBuffW(wide.data(), DWORD(wide.size()));
        return utf8FromWide(wide);
    });
    return wideFromUtf8(title);
}

void MainWindow::registerClass(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDI_TORVENA));
    wc.hIconSm = HICON(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_TORVENA), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                    ::GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = WindowClass;
    ::RegisterClassExW(&wc);
    // The application's window shows nothing of its own; the task bar takes its icon.
    wc.style = 0;
    wc.lpfnWndProc = applicationProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = ApplicationClass;
    ::RegisterClassExW(&wc);
}

MainWindow::MainWindow(HINSTANCE instance, Services services) : instance_(instance)
{
    // The task bar button belongs to a window of no size in the middle of the screen, titled with
    // the application title; the form it owns gets no button of its own and keeps its caption.
    application_ = ::CreateWindowExW(0, ApplicationClass, wideFromUtf8(services.appTitle).c_str(),
                                     WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                     ::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                     nullptr, nullptr, instance, this);
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    window_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, wideFromUtf8(layout::WindowCaption).c_str(), style,
                                CW_USEDEFAULT, CW_USEDEFAULT, layout::ClientWidth, layout::ClientHeight, application_,
                                nullptr, instance, this);
    scale_.setDpi(dpiOf(window_));
    createControls();
    logic_ = std::make_unique<FormLogic>(
        FormControls{pnlTorvena_, *strGrTorvena_, btnZrus_, btnTried_, btnVypis_, btnNavrat_, *lbxSupiska_, *lbxDisc_,
                     *lbxOddiely_, *lbPreteky_, *lbOddiel_, VListDisc_, Bevel1_, VListOdd_, btnMail_, *rgMail_},
        std::move(services), win32CodePage(), static_cast<FormWindow&>(*this));
    logic_->created();
}

// The window goes first, and its child windows with it, so that no control is left using a font
// when the fonts are deleted. close() does nothing if it has already run.
MainWindow::~MainWindow()
{
    close();
    for (HFONT f : {formFont_.font, boldFont_.font, lineFont_.font})
        if (f)
            ::DeleteObject(f);
}

void MainWindow::createControls()
{
    using namespace layout;
    // Tab goes round the children in the order they are made, and the round is the form's:
    // roster, disciplines, the panel's controls, the club list, and from there back to the roster.
    for (const Control id : creationOrder()) {
        const ControlLayout& c = of(id);
        const HWND parent = c.inPanel ? pnlTorvena_.handle() : window_;
        // What was made, by its face and its window; nothing for the lists in memory.
        struct Placed {
            IControl* control = nullptr;
            HWND handle = nullptr;
        } placed;
        switch (c.kind) {
        case Kind::Panel:
            pnlTorvena_ = WindowControl<IControl>(createPanel(parent, idOf(id)), scale_);
            placed = {&pnlTorvena_, pnlTorvena_.handle()};
            break;
        case Kind::Grid:
            strGrTorvena_ = std::make_unique<StringGrid>(parent, idOf(id), scale_);
            strGrTorvena_->setShown(true);
            placed = {strGrTorvena_.get(), strGrTorvena_->handle()};
            break;
        case Kind::Button: {
            const HWND b = createButton(parent, idOf(id), wideFromUtf8(c.caption).c_str());
            addHint(b, wideFromUtf8(c.hint));
            WindowControl<IControl>& button = *buttonOf(id);
            button = WindowControl<IControl>(b, scale_);
            placed = {&button, b};
            break;
        }
        case Kind::ListBox: {
            auto& list = *listOf(id);
            list = std::make_unique<ListBox>(parent, idOf(id), scale_, colourOf(c.background, COLOR_WINDOW));
            if (c.order == LineOrder::Roster)
                list->setSorted(appendRosterKey);
            list->setAccessibleName(wideFromUtf8(c.accessibleName));
            placed = {list.get(), list->handle()};
            break;
        }
        case Kind::Label: {
            auto& label = *labelOf(id);
            label = std::make_unique<Label>(parent, idOf(id), scale_, colourOf(c.text, COLOR_WINDOWTEXT));
            placed = {label.get(), label->handle()};
            break;
        }
        case Kind::ValueList: break; // lists in memory, never shown
        case Kind::Bevel:
            Bevel1_ = WindowControl<IControl>(createBevel(parent, idOf(id)), scale_);
            placed = {&Bevel1_, Bevel1_.handle()};
            break;
        case Kind::RadioGroup: {
            std::vector<std::wstring> items;
            for (const char* item : MailRoutes)
                items.push_back(wideFromUtf8(item));
            rgMail_ = std::make_unique<RadioGroup>(parent, IdRadioGroup, scale_, wideFromUtf8(c.caption).c_str(), items);
            rgMail_->setItemIndex(MailRouteAtStart);
            placed = {rgMail_.get(), rgMail_->frame()};
            break;
        }
        }
        handles_[std::size_t(id)] = placed.handle;
        if (placed.control)
            placed.control->setBounds(c.bounds);
        // The enlarged club list lies over the others, the separator under them; the round of Tab
        // stays the same round.
        if (c.stacking != Stacking::Usual)
            ::SetWindowPos(placed.handle, c.stacking == Stacking::Top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    lbxOddiely_->onDblClick = [this] { logic_->run([this] { logic_->lbxOddielyDblClick(); }); };
    lbxOddiely_->onKeyDown = [this](int key) { logic_->run([this, key] { logic_->lbxOddielyKeyDown(key); }); };
    lbxSupiska_->onDblClick = [this] { logic_->run([this] { logic_->lbxSupiskaDblClick(); }); };
    lbxSupiska_->onKeyDown = [this](int key) { logic_->run([this, key] { logic_->lbxSupiskaKeyDown(key); }); };
    lbxDisc_->onDblClick = [this] { logic_->run([this] { logic_->lbxDiscDblClick(); }); };
    lbxDisc_->onKeyDown = [this](int key) { logic_->run([this, key] { logic_->lbxDiscKeyDown(key); }); };

    applyFonts();
}

WindowControl<IControl>* MainWindow::buttonOf(layout::Control id)
{
    using layout::Control;
    switch (id) {
    case Control::btnZrus: return &btnZrus_;
    case Control::btnTried: return &btnTried_;
    case Control::btnVypis: return &btnVypis_;
    case Control::btnNavrat: return &btnNavrat_;
    case Control::btnMail: return &btnMail_;
    default: return nullptr;
    }
}

std::unique_ptr<ListBox>* MainWindow::listOf(layout::Control id)
{
    using layout::Control;
    switch (id) {
    case Control::lbxSupiska: return &lbxSupiska_;
    case Control::lbxDisc: return &lbxDisc_;
    case Control::lbxOddiely: return &lbxOddiely_;
    default: return nullptr;
    }
}

std::unique_ptr<Label>* MainWindow::labelOf(layout::Control id)
{
    using layout::Control;
    switch (id) {
    case Control::lbPreteky: return &lbPreteky_;
    case Control::lbOddiel: return &lbOddiel_;
    default: return nullptr;
    }
}

void MainWindow::addHint(HWND button, const std::wstring& hint) { hints_.emplace_back(button, hint); }

void MainWindow::makeTooltips()
{
    if (tooltips_ || hints_.empty())
        return;
    tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                  instance_, nullptr);
    // Each button's tool watches the button's own mouse messages (TTF_SUBCLASS), so the mouse move
    // that follows this WM_SETCURSOR already counts for the hint.
    for (const auto& [button, hint] : hints_) {
        TOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = ::GetParent(button);
        ti.uId = UINT_PTR(button);
        ti.lpszText = const_cast<wchar_t*>(hint.c_str()); // the tooltip keeps a copy
        ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, LPARAM(&ti));
    }
}

void MainWindow::applyFonts()
{
    for (HFONT f : {formFont_.font, boldFont_.font, lineFont_.font})
        if (f)
            ::DeleteObject(f);
    // The captions and the rooms their controls leave them: a button's less its frame, a radio
    // item's beside its check mark, the group's caption between its frame's corners.
    std::vector<TextRoom> captions;
    for (const layout::ControlLayout& c : layout::Controls) {
        const std::wstring caption = wideFromUtf8(layout::shownCaption(c.caption));
        if (c.kind == layout::Kind::Button)
            captions.push_back({caption, scale_.px(c.bounds.width - 2 * layout::ButtonTextGap)});
        if (c.kind == layout::Kind::RadioGroup) {
            captions.push_back({caption, scale_.px(c.bounds.width - 2 * RadioGroup::ItemIndent)});
            for (const char* route : layout::MailRoutes)
                captions.push_back({wideFromUtf8(layout::shownCaption(route)),
                                    RadioGroup::itemWidth(c.bounds, scale_) - ::GetSystemMetrics(SM_CXMENUCHECK) -
                                        scale_.px(RadioGroup::TextGap) - 1});
        }
    }
    formFont_ = win32::formFont(scale_, false, captions);
    // The labels' bold face at the form's size; a label's own caption may make it smaller.
    boldFont_ = win32::formFont(scale_, true, {}, formFont_.size);
    lineFont_ = win32::lineFont(scale_);
    const auto setFont = [](HWND w, HFONT f) { ::SendMessageW(w, WM_SETFONT, WPARAM(f), TRUE); };
    for (const layout::ControlLayout& c : layout::Controls) {
        const ChosenFont& font = c.font == layout::FontRole::Bold   ? boldFont_
                                 : c.font == layout::FontRole::Line ? lineFont_
                                                                    : formFont_;
        switch (c.kind) {
        case layout::Kind::Button: setFont(buttonOf(c.id)->handle(), font.font); break;
        case layout::Kind::RadioGroup:
            setFont(rgMail_->frame(), font.font);
            for (int i = 0; i < rgMail_->itemCount(); ++i)
                setFont(rgMail_->item(i), font.font);
            break;
        case layout::Kind::Label: (*labelOf(c.id))->setFont(font.font); break;
        case layout::Kind::ListBox: (*listOf(c.id))->setLineFont(font.font, lineFont_.lineHeight, lineFont_.textTop); break;
        case layout::Kind::Grid: strGrTorvena_->setFont(font.font); break;
        default: break;
        }
    }
}

// Puts every control at its place for the current scale after a change of dpi; the places at 96
// dpi stay as they were, except that the panel is then anchored to the client width.
void MainWindow::placeControls()
{
    for (const WindowControl<IControl>* c : {&pnlTorvena_, &Bevel1_, &btnZrus_, &btnTried_, &btnVypis_, &btnMail_,
                                             &btnNavrat_})
        c->place();
    lbxSupiska_->place();
    lbxDisc_->place();
    lbxOddiely_->place();
    lbPreteky_->place();
    lbOddiel_->place();
    rgMail_->place();
    strGrTorvena_->scaleChanged();
    anchorPanel();
}

void MainWindow::anchorPanel()
{
    // The panel keeps its distance to the right edge.
    RECT client;
    ::GetClientRect(window_, &client);
    Bounds b = pnlTorvena_.bounds();
    const int left = scale_.logical(client.right) - layout::PanelRightMargin - b.width;
    if (b.left != left) {
        b.left = left;
        pnlTorvena_.setBounds(b);
    }
}

void MainWindow::show(int showCommand)
{
    // Centred on the desktop's work area, by the outer size of a 726 x 470 client area.
    RECT r{0, 0, scale_.px(layout::ClientWidth), scale_.px(layout::ClientHeight)};
    ::AdjustWindowRectEx(&r, DWORD(::GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                         DWORD(::GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    const int width = r.right - r.left, height = r.bottom - r.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    ::SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINNOACTIVE) {
        // Started minimized: only the task bar button; the form comes when it is restored.
        minimized_ = true;
        ::ShowWindow(application_, SW_SHOWMINNOACTIVE);
        return;
    }
    ::ShowWindow(application_, SW_SHOWNA);
    ::ShowWindow(window_, showCommand == SW_SHOWMAXIMIZED || showCommand == SW_MAXIMIZE ? SW_SHOWMAXIMIZED
                                                                                           : SW_SHOWNORMAL);
    ::UpdateWindow(window_);
    ::SetForegroundWindow(window_);
}

void MainWindow::minimize()
{
    if (minimized_ || closed_ || !window_)
        return;
    minimized_ = true;
    ::ShowWindow(window_, SW_HIDE);
    if (!::IsIconic(application_))
        ::ShowWindow(application_, SW_MINIMIZE);
}

void MainWindow::restoreForm()
{
    if (!minimized_ || closed_ || !window_)
        return;
    minimized_ = false;
    // Shown as it was hidden: maximized stays maximized.
    ::ShowWindow(window_, SW_SHOW);
    activateForm();
}

void MainWindow::activateForm()
{
    if (!window_ || !::IsWindowVisible(window_))
        return;
    const HWND target = ::GetLastActivePopup(window_);
    ::SetForegroundWindow(target);
    ::SetActiveWindow(target);
}

void MainWindow::close()
{
    if (closed_ || !window_)
        return;
    closed_ = true;
    ::ShowWindow(window_, SW_HIDE);
    logic_->destroyed();
    ::DestroyWindow(window_);
    window_ = nullptr;
    // The button goes with the program, after whatever the form's end had to say.
    ::DestroyWindow(application_);
    application_ = nullptr;
}

bool MainWindow::preTranslate(MSG& msg)
{
    if (!window_)
        return false;
    if (msg.message == WM_SYSCHAR && (msg.hwnd == window_ || ::IsChild(window_, msg.hwnd)) &&
        pressAccessKey(wchar_t(msg.wParam)))
        return true;
    if (takesItself(msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
        return true;
    }
    return ::IsDialogMessageW(window_, &msg) != FALSE;
}

bool MainWindow::takesItself(const MSG& msg) const
{
    // Enter in a list or in the grid (its editor closed) is the control's own key: the lists answer
    // WM_GETDLGCODE for Enter, down and typed, with DLGC_WANTMESSAGE, the grid for Enter down with
    // DLGC_WANTMESSAGE and for every typed character with DLGC_WANTCHARS, and the dialog manager,
    // told so, only translates and dispatches the key. The key goes there straight, without that
    // round. Every other key, and Enter in the editor or on a button, goes through the dialog
    // manager.
    const bool enter =
        (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) || (msg.message == WM_CHAR && msg.wParam == '\r');
    if (!enter || !msg.hwnd)
        return false;
    for (const ListBox* list : {lbxSupiska_.get(), lbxDisc_.get(), lbxOddiely_.get()})
        if (list && msg.hwnd == list->handle())
            return true;
    return strGrTorvena_ && msg.hwnd == strGrTorvena_->handle();
}

bool MainWindow::pressAccessKey(wchar_t key)
{
    // A button's access key presses it and leaves the focus where it was, as on every system the
    // program runs on: the dialog manager's own handling would click the button, and a click
    // gives the button the focus, so that Enter afterwards would press it again.
    const auto lower = [](wchar_t c) { return wchar_t(std::uintptr_t(::CharLowerW(LPWSTR(std::uintptr_t(c))))); };
    for (const layout::ControlLayout& c : layout::Controls) {
        if (c.kind != layout::Kind::Button)
            continue;
        const std::wstring caption = wideFromUtf8(c.caption);
        const auto amp = caption.find(L'&');
        if (amp == std::wstring::npos || amp + 1 >= caption.size() || lower(caption[amp + 1]) != lower(key))
            continue;
        const HWND button = buttonOf(c.id)->handle();
        if (!::IsWindowVisible(button) || !::IsWindowEnabled(button))
            return false;
        command(idOf(c.id), BN_CLICKED);
        return true;
    }
    return false;
}

// Only posts the quit message: the handler that called it runs to its end, and the window stays
// until close().
void MainWindow::endProgram() { ::PostQuitMessage(0); }

void MainWindow::waitRepainting(std::chrono::milliseconds most)
{
    // Only the thread's paint requests are taken from the queue (and the messages other threads
    // send, which any wait for messages answers): the windows repaint, while the user's clicks and
    // keys stay queued until the handler has ended.
    const ULONGLONG until = ::GetTickCount64() + ULONGLONG(most.count());
    for (;;) {
        MSG msg;
        // A window that leaves its update region as it is would come back at once: a bounded
        // number of paints a round, then the wait.
        for (int i = 0; i < 64 && ::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
            ::DispatchMessageW(&msg);
        const ULONGLONG now = ::GetTickCount64();
        if (now >= until)
            return;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(until - now), QS_PAINT | QS_SENDMESSAGE, 0);
    }
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object is tied to its window here. Messages sent earlier, such as WM_GETMINMAXINFO, find
    // no object and go to the default procedure.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
        // Set already now, because onMessage() uses window_ for messages that are sent before
        // CreateWindowExW returns.
        self->window_ = window;
    }
    auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return self->onMessage(message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::applicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
        self->application_ = window;
    }
    auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return self->onApplicationMessage(message, wParam, lParam);
}

LRESULT MainWindow::onApplicationMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            minimize();
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGED:
        // However the button's window was minimized or restored (its button, the system, the
        // window manager), the form follows it.
        if (::IsIconic(application_))
            minimize();
        else
            restoreForm();
        break;
    case WM_ACTIVATE:
        // Activated from the task bar or by switching programs: the form, or the box it shows,
        // takes over, once the activation itself is done.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            ::PostMessageW(application_, ActivateForm, 0, 0);
        return 0;
    case ActivateForm:
        if (!minimized_)
            activateForm();
        return 0;
    case WM_CLOSE:
        // Closing the button's window ends the program, as closing the form does.
        endProgram();
        return 0;
    }
    return ::DefWindowProcW(application_, message, wParam, lParam);
}

LRESULT MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam != 0)
            command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DRAWITEM:
        draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(scale_.px(layout::ListLineHeight));
        return TRUE;
    case WM_SETCURSOR:
        // The mouse over the window or one of its controls (theirs come here through the system's
        // default handling): from now on the buttons may show their hints.
        makeTooltips();
        break;
    case WM_CTLCOLORLISTBOX:
        for (ListBox* list : {lbxSupiska_.get(), lbxDisc_.get(), lbxOddiely_.get()})
            if (list && HWND(lParam) == list->handle())
                return LRESULT(list->backgroundBrush());
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The control that had the focus gets it back when the window is activated again.
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(window_, focus))
                savedFocus_ = focus;
            return 0;
        }
        if (savedFocus_ && ::IsWindow(savedFocus_) && ::IsWindowVisible(savedFocus_) &&
            ::IsWindowEnabled(savedFocus_))
            ::SetFocus(savedFocus_);
        else if (HWND first = ::GetNextDlgTabItem(window_, nullptr, FALSE))
            ::SetFocus(first);
        // The first activation runs once the activation itself is done, so that a message box it
        // may show does not open inside the activation.
        if (logic_ && !logic_->activated())
            ::PostMessageW(window_, FirstActivation, 0, 0);
        return 0;
    case FirstActivation:
        if (logic_)
            logic_->activatedOnce();
        return 0;
    case WM_SIZE:
        if (logic_ && wParam != SIZE_MINIMIZED)
            anchorPanel();
        return 0;
    case WM_DPICHANGED: {
        scale_.setDpi(HIWORD(wParam));
        applyFonts();
        placeControls();
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        ::InvalidateRect(window_, nullptr, TRUE);
        break;
    case WM_SYSCOMMAND:
        // Minimizing the form minimizes the program: it goes to its task bar button.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            minimize();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing the window ends the program, as the return button does.
        endProgram();
        return 0;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::command(int id, int code)
{
    if (id > IdRadioGroup && id <= IdRadioGroup + rgMail_->itemCount()) {
        if (code == BN_CLICKED)
            rgMail_->setItemIndex(id - IdRadioGroup - 1);
        return;
    }
    if (code != BN_CLICKED)
        return;
    void (FormLogic::*handler)() = nullptr;
    switch (id) {
    case idOf(layout::Control::btnZrus): handler = &FormLogic::btnZrusClick; break;
    case idOf(layout::Control::btnTried): handler = &FormLogic::btnTriedClick; break;
    case idOf(layout::Control::btnVypis): handler = &FormLogic::btnVypisClick; break;
    case idOf(layout::Control::btnMail): handler = &FormLogic::btnMailClick; break;
    case idOf(layout::Control::btnNavrat): handler = &FormLogic::btnNavratClick; break;
    default: return;
    }
    logic_->run([this, handler] { (logic_.get()->*handler)(); });
}

void MainWindow::draw(const DRAWITEMSTRUCT& item)
{
    switch (item.CtlID) {
    case idOf(layout::Control::lbxSupiska): lbxSupiska_->draw(item); break;
    case idOf(layout::Control::lbxDisc): lbxDisc_->draw(item); break;
    case idOf(layout::Control::lbxOddiely): lbxOddiely_->draw(item); break;
    case idOf(layout::Control::lbPreteky): lbPreteky_->draw(item); break;
    case idOf(layout::Control::lbOddiel): lbOddiel_->draw(item); break;
    case idOf(layout::Control::Bevel1): {
        // The separator: a line in the shadow colour, one pixel high.
        RECT r = item.rcItem;
        ::FillRect(item.hDC, &r, ::GetSysColorBrush(COLOR_BTNSHADOW));
        break;
    }
    }
}

} // namespace torvena::win32
