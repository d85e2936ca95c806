// The yardstick of the program's start on Windows: a bare window of the program's size and title
// with one list box of one line, which reads no file and measures no font. At its first activation
// it writes the entries file's 76-byte header record in the folder it was started in, as the
// program does, so that the benchmark sees both starts end at the same event.
#include <windows.h>

namespace {

constexpr UINT FirstActivation = WM_APP + 1;
bool activated = false;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !activated) {
            activated = true;
            ::PostMessageW(window, FirstActivation, 0, 0);
        }
        return 0;
    case FirstActivation: {
        const HANDLE file = ::CreateFileW(L"odd_torvena.dat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            char header[76] = {};
            DWORD written = 0;
            ::WriteFile(file, header, sizeof header, &written, nullptr);
            ::CloseHandle(file);
        }
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"TorvenaBareWindow";
    ::RegisterClassExW(&wc);
    RECT r{0, 0, 726, 470};
    ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"   Torvena  1.5", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                          CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance,
                                          nullptr);
    const HWND list = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 1, 25, 400, 410,
                                        window, HMENU(1), instance, nullptr);
    ::SendMessageW(list, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ::SendMessageW(list, LB_ADDSTRING, 0, LPARAM(L"line"));
    ::ShowWindow(window, showCommand == SW_HIDE ? SW_SHOWNORMAL : showCommand);
    ::UpdateWindow(window);
    ::SetForegroundWindow(window);
    ::SetFocus(list);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (::IsDialogMessageW(window, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}
