// The system's message boxes through their face, on a real display (run under xvfb-run): while a
// box is up, another thread finds it by its caption, notes what the user would see and what is
// disabled behind it, and presses OK.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32_dialogs.h"

namespace torvena {
namespace {

std::wstring wide(const std::string& s)
{
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

std::wstring textOf(HWND window)
{
    wchar_t text[512];
    const int n = ::GetWindowTextW(window, text, int(std::size(text)));
    return std::wstring(text, std::size_t(n > 0 ? n : 0));
}

std::wstring classOf(HWND window)
{
    wchar_t name[64];
    const int n = ::GetClassNameW(window, name, int(std::size(name)));
    return std::wstring(name, std::size_t(n > 0 ? n : 0));
}

// What a box showed while it was up.
struct Seen {
    bool shown = false;
    std::wstring caption;
    std::vector<std::wstring> texts; // the static texts
    std::vector<int> buttons;        // their identifiers
    HICON icon = nullptr;
    HWND owner = nullptr;
    std::vector<bool> enabled; // the given windows, while the box was up
    RECT frame{};
};

// Calls `show` on this thread; the box it shows is examined and closed with OK by another one.
Seen whileShown(const std::wstring& caption, const std::function<void()>& show, const std::vector<HWND>& watch)
{
    Seen seen;
    std::thread watcher([&] {
        HWND box = nullptr;
        for (int i = 0; i < 500 && box == nullptr; ++i) {
            box = ::FindWindowW(L"#32770", caption.c_str());
            if (box == nullptr || !::IsWindowVisible(box)) {
                box = nullptr;
                ::Sleep(20);
            }
        }
        if (box == nullptr)
            return;
        seen.shown = true;
        seen.caption = textOf(box);
        seen.owner = ::GetWindow(box, GW_OWNER);
        ::GetWindowRect(box, &seen.frame);
        for (const HWND w : watch)
            seen.enabled.push_back(::IsWindowEnabled(w) != FALSE);
        for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            const std::wstring type = classOf(child);
            if (type == L"Button") {
                seen.buttons.push_back(::GetDlgCtrlID(child));
            } else if (type == L"Static") {
                if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                    seen.icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
                else if (!textOf(child).empty())
                    seen.texts.push_back(textOf(child));
            }
        }
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    show();
    watcher.join();
    return seen;
}

// A plain top-level window in the screen's top left corner, away from its middle. It is never shown:
// without a window manager Wine waits two seconds for every window it takes off the screen.
class Window {
public:
    Window()
    {
        static const ATOM type = [] {
            WNDCLASSW c{};
            c.lpfnWndProc = ::DefWindowProcW;
            c.hInstance = ::GetModuleHandleW(nullptr);
            c.lpszClassName = L"TorvenaDialogsTestOwner";
            return ::RegisterClassW(&c);
        }();
        handle_ = ::CreateWindowExW(0, reinterpret_cast<LPCWSTR>(type), L"Owner", WS_OVERLAPPEDWINDOW, 0,
                                    0, 240, 160, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (handle_ == nullptr)
            throw std::runtime_error("no window: is there a display?");
    }
    ~Window() { destroy(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    HWND handle() const { return handle_; }
    void destroy()
    {
        if (handle_ != nullptr)
            ::DestroyWindow(handle_);
    }

private:
    HWND handle_ = nullptr;
};

const std::string Text = "Nedá sa otvoriť súbor odd_torvena.dat: Žiadny prístup.";

TEST(Win32Dialogs, EachBoxHasItsIconOneOkButtonAndKeepsTheUserFromItsOwner)
{
    struct Case {
        const char* caption;
        void (Win32Dialogs::*show)(const std::string&, const std::string&);
        LPCSTR icon;
    };
    const Case cases[] = {
        {"Torvena – chyba", &Win32Dialogs::showError, IDI_ERROR},
        {"Torvena – správa", &Win32Dialogs::showErrorMessage, IDI_ERROR},
        {"Torvena – oznam", &Win32Dialogs::showInformation, IDI_INFORMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Window owner;
        const Window other;
        Win32Dialogs dialogs;
        dialogs.setOwner(owner.handle());
        const Seen seen = whileShown(wide(c.caption), [&] { (dialogs.*c.show)(c.caption, Text); },
                                     {owner.handle(), other.handle()});
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.caption, wide(c.caption));
        EXPECT_EQ(seen.texts, std::vector<std::wstring>{wide(Text)});
        EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
        EXPECT_EQ(seen.icon, ::LoadIconA(nullptr, c.icon));
        EXPECT_EQ(seen.owner, owner.handle());
        // Application modal: the owner waits, the program's other windows do not.
        EXPECT_EQ(seen.enabled, (std::vector<bool>{false, true}));
        EXPECT_TRUE(::IsWindowEnabled(owner.handle()));
    }
}

TEST(Win32Dialogs, WithoutAnOwnerABoxKeepsTheUserFromEveryWindowOfTheProgram)
{
    const Window first;
    Window gone;
    gone.destroy();
    for (const HWND owner : {HWND(nullptr), gone.handle()}) {
        SCOPED_TRACE(owner == nullptr ? "no owner" : "an owner that no longer exists");
        Win32Dialogs dialogs;
        dialogs.setOwner(owner);
        const Seen seen = whileShown(L"Torvena", [&] { dialogs.showError("Torvena", Text); }, {first.handle()});
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.owner, nullptr);
        EXPECT_EQ(seen.enabled, std::vector<bool>{false});
        EXPECT_TRUE(::IsWindowEnabled(first.handle()));
    }
}

TEST(Win32Dialogs, TheErrorMessageStandsInTheMiddleOfTheScreen)
{
    const Window owner;
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(owner.handle(), MONITOR_DEFAULTTOPRIMARY), &screen));
    const RECT& area = screen.rcWork;
    for (const bool withOwner : {true, false}) {
        SCOPED_TRACE(withOwner ? "with its owner in a corner" : "without an owner");
        Win32Dialogs dialogs;
        dialogs.setOwner(withOwner ? owner.handle() : nullptr);
        const Seen seen = whileShown(L"Chyba", [&] { dialogs.showErrorMessage("Chyba", Text); }, {});
        ASSERT_TRUE(seen.shown);
        EXPECT_NEAR((seen.frame.left + seen.frame.right) / 2, (area.left + area.right) / 2, 1);
        EXPECT_NEAR((seen.frame.top + seen.frame.bottom) / 2, (area.top + area.bottom) / 2, 1);
    }
}

} // namespace
} // namespace torvena
