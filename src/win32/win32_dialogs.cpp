/*
 * Shows message boxes through MessageBoxW, turning UTF-8 titles and texts into wide text. Each box
 * method first drops an owner window that no longer exists, then waits until the box is closed.
 * The centred error box also sets a hook on its own thread, which moves the box once and removes
 * itself; hook and scope object share their state through thread-local variables.
 */
#include "win32/win32_dialogs.h"

#include <iterator>
#include <string>
#include <string_view>

#include "win32/win32_text.h"

namespace torvena {

namespace {

// The one box being centred on this thread: a CBT hook sees the box's window when it is first
// activated, which is after its size is known and before it is drawn, and moves it then.
thread_local HHOOK centringHook = nullptr;
thread_local HWND centringOwner = nullptr;

bool isDialogWindow(HWND window)
{
    wchar_t className[16] = {};
    return ::GetClassNameW(window, className, int(std::size(className))) > 0 &&
           std::wstring_view(className) == L"#32770";
}

LRESULT CALLBACK centreOnScreen(int code, WPARAM wParam, LPARAM lParam)
{
    const HHOOK hook = centringHook;
    if (code == HCBT_ACTIVATE && hook != nullptr && isDialogWindow(reinterpret_cast<HWND>(wParam))) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        // Cleared at the first dialog activation, so that the box is moved only once and the
        // scope's destructor does not unhook a second time.
        centringHook = nullptr;
        ::UnhookWindowsHookEx(hook);
        const HMONITOR screen = centringOwner != nullptr ? ::MonitorFromWindow(centringOwner, MONITOR_DEFAULTTOPRIMARY)
                                                         : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        RECT frame{};
        if (::GetMonitorInfoW(screen, &info) && ::GetWindowRect(box, &frame)) {
            const RECT& area = info.rcWork;
            // The work area need not start at 0: with an area from 1920 to 3840 and a box 400
            // wide, x is 1920 + (1920 - 400) / 2 = 2680.
            const LONG x = area.left + ((area.right - area.left) - (frame.right - frame.left)) / 2;
            const LONG y = area.top + ((area.bottom - area.top) - (frame.bottom - frame.top)) / 2;
            ::SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The system ignores the first argument, so null will do even after the hook is gone.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Removes the hook should the box never have been activated (it could not be created).
struct CentringScope {
    explicit CentringScope(HWND owner)
    {
        centringOwner = owner;
        // The owner is stored first because the hook reads it. Should the hook fail, the box still
        // appears, where the system places it.
        centringHook = ::SetWindowsHookExW(WH_CBT, centreOnScreen, nullptr, ::GetCurrentThreadId());
    }
    ~CentringScope()
    {
        if (centringHook != nullptr)
            ::UnhookWindowsHookEx(centringHook);
        centringHook = nullptr;
        centringOwner = nullptr;
    }
    CentringScope(const CentringScope&) = delete;
    CentringScope& operator=(const CentringScope&) = delete;
};

HWND existing(HWND owner) { return owner != nullptr && ::IsWindow(owner) ? owner : nullptr; }

int showBox(HWND owner, const std::string& title, const std::string& text, UINT icon, UINT buttons = MB_OK)
{
    const UINT modality = owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
    return ::MessageBoxW(owner, win32::wideFromUtf8(text).c_str(), win32::wideFromUtf8(title).c_str(),
                         buttons | icon | modality);
}

} // namespace

void Win32Dialogs::showError(const std::string& title, const std::string& text)
{
    showBox(existing(owner_), title, text, MB_ICONERROR);
}

void Win32Dialogs::showErrorMessage(const std::string& caption, const std::string& text)
{
    const HWND owner = existing(owner_);
    CentringScope centred(owner);
    showBox(owner, caption, text, MB_ICONERROR);
}

void Win32Dialogs::showInformation(const std::string& title, const std::string& text)
{
    showBox(existing(owner_), title, text, MB_ICONINFORMATION);
}

bool Win32Dialogs::askWhetherTo(const std::string& title, const std::string& text)
{
    // A box that could not be shown returns 0, which counts as No.
    return showBox(existing(owner_), title, text, MB_ICONWARNING, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

} // namespace torvena
