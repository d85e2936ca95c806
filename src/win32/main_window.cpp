#include "win32/main_window.h"

#include <commctrl.h>

#include "platform/win32_code_page.h"
#include "sort/roster_order.h"
#include "resource_ids.h"

namespace torvena::win32 {

namespace {

constexpr wchar_t WindowClass[] = L"TfrmTorvena";
constexpr UINT FirstActivation = WM_APP + 1;

constexpr int ClientWidth = 726;
constexpr int ClientHeight = 470;
constexpr int PanelLeft = 267;

// Control ids; the radio group takes its frame's id and one per item after it.
enum : int {
    IdPanel = 100,
    IdGrid,
    IdZrus,
    IdTried,
    IdVypis,
    IdNavrat,
    IdSupiska,
    IdDisc,
    IdOddiely,
    IdPreteky,
    IdOddiel,
    IdBevel,
    IdMail,
    IdRadioGroup = 120,
};

} // namespace

std::wstring applicationTitle(const std::wstring& programPath)
{
    std::wstring name = programPath;
    const auto slash = name.find_last_of(L"\\/:");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    if (name.size() > 1) {
        std::wstring rest = name.substr(1);
        ::CharLowerBuffW(rest.data(), DWORD(rest.size()));
        name = name.substr(0, 1) + rest;
    }
    return name;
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
}

MainWindow::MainWindow(HINSTANCE instance, Services services) : instance_(instance)
{
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    window_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, WindowClass, L"   Torvena  1.5", style, CW_USEDEFAULT,
                                CW_USEDEFAULT, ClientWidth, ClientHeight, nullptr, nullptr, instance, this);
    scale_.setDpi(dpiOf(window_));
    createControls();
    logic_ = std::make_unique<FormLogic>(
        FormControls{pnlTorvena_, *strGrTorvena_, btnZrus_, btnTried_, btnVypis_, btnNavrat_, *lbxSupiska_, *lbxDisc_,
                     *lbxOddiely_, *lbPreteky_, *lbOddiel_, VListDisc_, Bevel1_, VListOdd_, btnMail_, *rgMail_},
        std::move(services), win32CodePage(), static_cast<FormWindow&>(*this));
    logic_->created();
}

MainWindow::~MainWindow()
{
    close();
    for (HFONT f : {formFont_.font, boldFont_.font, lineFont_.font})
        if (f)
            ::DeleteObject(f);
}

void MainWindow::createControls()
{
    // The club list first: enlarged at the first activation it lies over the roster, the
    // discipline list and the panel's left part, as the topmost of the window's children. Tab goes
    // round the children in this order, and the round is the form's: club list, roster,
    // disciplines, the panel's controls, and from there back to the club list.
    lbxOddiely_ = std::make_unique<ListBox>(window_, IdOddiely, scale_, RGB(166, 202, 240));
    lbxSupiska_ = std::make_unique<ListBox>(window_, IdSupiska, scale_, RGB(192, 220, 192));
    lbxDisc_ = std::make_unique<ListBox>(window_, IdDisc, scale_, ::GetSysColor(COLOR_INFOBK));
    pnlTorvena_ = WindowControl<IControl>(createPanel(window_, IdPanel), scale_);
    const HWND panel = pnlTorvena_.handle();
    strGrTorvena_ = std::make_unique<StringGrid>(panel, IdGrid, scale_);
    strGrTorvena_->setShown(true);
    const auto button = [&](int id, const wchar_t* caption, const wchar_t* hint) {
        HWND b = createButton(panel, id, caption);
        addHint(b, hint);
        return WindowControl<IControl>(b, scale_);
    };
    tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                  instance_, nullptr);
    btnZrus_ = button(IdZrus, L"&Zru\u0161 riadok", L"Zru\u0161\u00ED ozna\u010Den\u00FD riadok");
    btnTried_ = button(IdTried, L"&Usporiadaj", L"Usporiada prihl\u00E1\u0161ku oddielu pod\u013Ea mena");
    btnVypis_ = button(IdVypis, L"&Vyp\u00ED\u0161", L"Op\u00ED\u0161e prihl\u00E1\u0161ku na preteky");
    rgMail_ = std::make_unique<RadioGroup>(panel, IdRadioGroup, scale_, L"E-Mail cez",
                                           std::vector<std::wstring>{L"Outlook", L"Outlook Express"});
    btnMail_ = button(IdMail, L"&E-Mail", L"Priprav\u00ED prihl\u00E1\u0161ku na odoslanie e-mailom");
    btnNavrat_ = button(IdNavrat, L"&N\u00E1vrat", L"Ukon\u010D\u00ED pr\u00E1cu s prihl\u00E1\u0161kou oddielu");
    lbPreteky_ = std::make_unique<Label>(window_, IdPreteky, scale_, ::GetSysColor(COLOR_WINDOWTEXT));
    lbOddiel_ = std::make_unique<Label>(window_, IdOddiel, scale_, RGB(255, 0, 0));
    Bevel1_ = WindowControl<IControl>(createBevel(window_, IdBevel), scale_);
    // The enlarged club list covers the separator.
    ::SetWindowPos(Bevel1_.handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    lbxSupiska_->setSorted(appendRosterKey);
    rgMail_->setItemIndex(1);

    lbPreteky_->setBounds({3, 5, 406, 13});
    lbOddiel_->setBounds({432, 5, 265, 13});
    lbxSupiska_->setBounds({0, 25, 263, 220});
    Bevel1_.setBounds({0, 248, 263, 1});
    lbxDisc_->setBounds({0, 252, 263, 73});
    pnlTorvena_.setBounds({PanelLeft, 24, 456, 441});
    lbxOddiely_->setBounds({0, 337, 263, 48});
    strGrTorvena_->setBounds({6, 1, 444, 372});
    btnZrus_.setBounds({6, 396, 60, 25});
    btnTried_.setBounds({73, 396, 60, 25});
    btnVypis_.setBounds({140, 396, 60, 25});
    rgMail_->setBounds({205, 381, 109, 49});
    btnMail_.setBounds({321, 396, 60, 25});
    btnNavrat_.setBounds({388, 396, 60, 25});

    lbxOddiely_->onDblClick = [this] { logic_->run([this] { logic_->lbxOddielyDblClick(); }); };
    lbxOddiely_->onKeyDown = [this](int key) { logic_->run([this, key] { logic_->lbxOddielyKeyDown(key); }); };
    lbxSupiska_->onDblClick = [this] { logic_->run([this] { logic_->lbxSupiskaDblClick(); }); };
    lbxSupiska_->onKeyDown = [this](int key) { logic_->run([this, key] { logic_->lbxSupiskaKeyDown(key); }); };
    lbxDisc_->onDblClick = [this] { logic_->run([this] { logic_->lbxDiscDblClick(); }); };
    lbxDisc_->onKeyDown = [this](int key) { logic_->run([this, key] { logic_->lbxDiscKeyDown(key); }); };

    applyFonts();
}

void MainWindow::addHint(HWND button, const wchar_t* hint)
{
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = ::GetParent(button);
    ti.uId = UINT_PTR(button);
    ti.lpszText = const_cast<wchar_t*>(hint);
    ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, LPARAM(&ti));
}

void MainWindow::applyFonts()
{
    for (HFONT f : {formFont_.font, boldFont_.font, lineFont_.font})
        if (f)
            ::DeleteObject(f);
    formFont_ = win32::formFont(scale_, false);
    boldFont_ = win32::formFont(scale_, true);
    lineFont_ = win32::lineFont(scale_);
    const auto setFont = [](HWND w, HFONT f) { ::SendMessageW(w, WM_SETFONT, WPARAM(f), TRUE); };
    for (HWND w : {btnZrus_.handle(), btnTried_.handle(), btnVypis_.handle(), btnMail_.handle(), btnNavrat_.handle()})
        setFont(w, formFont_.font);
    setFont(rgMail_->item(0), formFont_.font);
    setFont(rgMail_->item(1), formFont_.font);
    setFont(rgMail_->frame(), formFont_.font);
    lbPreteky_->setFont(boldFont_.font);
    lbOddiel_->setFont(boldFont_.font);
    for (ListBox* list : {lbxSupiska_.get(), lbxDisc_.get(), lbxOddiely_.get()})
        list->setLineFont(lineFont_.font, lineFont_.lineHeight, lineFont_.textTop);
    strGrTorvena_->setFont(lineFont_.font);
}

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
    const int left = scale_.logical(client.right) - (ClientWidth - PanelLeft);
    if (b.left != left) {
        b.left = left;
        pnlTorvena_.setBounds(b);
    }
}

void MainWindow::show(int showCommand)
{
    // Centred on the desktop's work area, by the outer size of a 726 x 470 client area.
    RECT r{0, 0, scale_.px(ClientWidth), scale_.px(ClientHeight)};
    ::AdjustWindowRectEx(&r, DWORD(::GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                         DWORD(::GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    const int width = r.right - r.left, height = r.bottom - r.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    ::SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    const int command = showCommand == SW_SHOWMAXIMIZED || showCommand == SW_MAXIMIZE ? SW_SHOWMAXIMIZED
                        : showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE ||
                                showCommand == SW_SHOWMINNOACTIVE
                            ? SW_SHOWMINIMIZED
                            : SW_SHOWNORMAL;
    ::ShowWindow(window_, command);
    ::UpdateWindow(window_);
    ::SetForegroundWindow(window_);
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
}

bool MainWindow::preTranslate(MSG& msg)
{
    if (!window_)
        return false;
    return ::IsDialogMessageW(window_, &msg) != FALSE;
}

void MainWindow::endProgram() { ::PostQuitMessage(0); }

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return self->onMessage(message, wParam, lParam);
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
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(scale_.px(13));
        return TRUE;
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
    case IdZrus: handler = &FormLogic::btnZrusClick; break;
    case IdTried: handler = &FormLogic::btnTriedClick; break;
    case IdVypis: handler = &FormLogic::btnVypisClick; break;
    case IdMail: handler = &FormLogic::btnMailClick; break;
    case IdNavrat: handler = &FormLogic::btnNavratClick; break;
    default: return;
    }
    logic_->run([this, handler] { (logic_.get()->*handler)(); });
}

void MainWindow::draw(const DRAWITEMSTRUCT& item)
{
    switch (item.CtlID) {
    case IdSupiska: lbxSupiska_->draw(item); break;
    case IdDisc: lbxDisc_->draw(item); break;
    case IdOddiely: lbxOddiely_->draw(item); break;
    case IdPreteky: lbPreteky_->draw(item); break;
    case IdOddiel: lbOddiel_->draw(item); break;
    case IdBevel: {
        // The separator: a line in the shadow colour, one pixel high.
        RECT r = item.rcItem;
        ::FillRect(item.hDC, &r, ::GetSysColorBrush(COLOR_BTNSHADOW));
        break;
    }
    }
}

} // namespace torvena::win32
