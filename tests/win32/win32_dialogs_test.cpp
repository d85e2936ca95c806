// The system's message boxes through their face, on a real display: while a box is up, another
// thread finds it among the windows of the thread that shows it, notes what the user would see and
// what is disabled behind it, and presses OK.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win32/win32_dialogs.h"
#include "win32/win32_text.h"

namespace torvena {
namespace {

std::wstring wide(const std::string& text) { return win32::wideFromUtf8(text); }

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

// An icon's picture: its colour and mask bits, as 32-bit pixels. Wine may hand a box a copy of a
// system icon under another handle, so icons are compared by what they show.
std::vector<DWORD> pictureOf(HICON icon)
{
    ICONINFO info{};
    if (icon == nullptr || !::GetIconInfo(icon, &info))
        return {};
    std::vector<DWORD> picture;
    const HDC screen = ::GetDC(nullptr);
    for (const HBITMAP part : {info.hbmColor, info.hbmMask}) {
        BITMAP bitmap{};
        if (part == nullptr || !::GetObjectW(part, sizeof bitmap, &bitmap))
            continue;
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = bitmap.bmWidth;
        format.bmiHeader.biHeight = bitmap.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> pixels(std::size_t(bitmap.bmWidth) * std::size_t(bitmap.bmHeight));
        ::GetDIBits(screen, part, 0, UINT(bitmap.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
        picture.insert(picture.end(), pixels.begin(), pixels.end());
        ::DeleteObject(part);
    }
    ::ReleaseDC(nullptr, screen);
    return picture;
}

// What a box showed while it was up.
struct Seen {
    bool shown = false;
    std::wstring caption;
    std::vector<std::wstring> texts; // the static texts
    std::vector<int> buttons;        // their identifiers
    std::vector<DWORD> icon; // its picture
    HWND owner = nullptr;
    std::vector<bool> enabled; // the given windows, while the box was up
    RECT frame{};
};

// The visible message box with that caption among the thread's windows; null while there is none.
HWND boxOf(DWORD thread, const std::wstring& caption)
{
    struct Search {
        const std::wstring& caption;
        HWND found;
    } search{caption, nullptr};
    ::EnumThreadWindows(
        thread,
        [](HWND window, LPARAM param) -> BOOL {
            Search& s = *reinterpret_cast<Search*>(param);
            if (classOf(window) != L"#32770" || textOf(window) != s.caption || !::IsWindowVisible(window))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Calls `show` on this thread; the box it shows is examined and closed with OK by another one.
Seen whileShown(const std::wstring& caption, const std::function<void()>& show, const std::vector<HWND>& watch)
{
    Seen seen;
    const DWORD shower = ::GetCurrentThreadId();
    std::thread watcher([&] {
        HWND box = nullptr;
        for (int i = 0; i < 500 && box == nullptr; ++i) {
            box = boxOf(shower, caption);
            if (box == nullptr)
                ::Sleep(20);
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
                    seen.icon = pictureOf(reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0)));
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
        handle_ = ::CreateWindowExW(0, reinterpret_cast<LPCWSTR>(type), L"Owner", WS_OVERLAPPEDWINDOW, 0, 0, 240, 160,
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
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
        const Seen seen =
            whileShown(wide(c.caption), [&] { (dialogs.*c.show)(c.caption, Text); }, {owner.handle(), other.handle()});
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.caption, wide(c.caption));
        EXPECT_EQ(seen.texts, std::vector<std::wstring>{wide(Text)});
        EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
        EXPECT_FALSE(seen.icon.empty());
        EXPECT_TRUE(seen.icon == pictureOf(::LoadIconA(nullptr, c.icon))) << "not the icon the box should have";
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

// Wine places every message box in the middle of its owner's screen by itself; on Windows it is the
// dialogs' own doing that this one stands there and not over its owner.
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
