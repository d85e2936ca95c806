// The program's entry on Windows: the system's own services behind the form's interfaces, the one
// window, and the event loop.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include <shellapi.h>

#include <vector>

#include "data/file_api.h"
#include "form/start_folder.h"
#include "win32/dll_search.h"
#include "win32/folder_chooser.h"
#include "win32/fonts.h"
#include "win32/late_bound.h"
#include "win32/main_window.h"
#include "win32/mapi_reports.h"
#include "win32/native_controls.h"
#include "win32/string_grid.h"
#include "win32/win32_dialogs.h"
#include "win32/win32_mapi.h"
#include "win32/win32_registry.h"
#include "win32/win32_shell.h"
#include "win32/win32_text.h"

namespace {

std::wstring programPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The command line's words after the program's name, as UTF-8: what Explorer passes for a folder or
// a file dropped on the program, and what a shortcut or the command prompt gives.
std::vector<std::string> arguments()
{
    std::vector<std::string> words;
    // The program's name comes first: in quotes up to the closing one, else up to a blank. Most
    // starts give nothing after it, and need not load the shell to split the line.
    const wchar_t* line = ::GetCommandLineW();
    const wchar_t* at = line;
    if (*at == L'"') {
        for (++at; *at && *at != L'"'; ++at) {
        }
        if (*at)
            ++at;
    } else {
        for (; *at && *at != L' ' && *at != L'\t'; ++at) {
        }
    }
    for (; *at == L' ' || *at == L'\t'; ++at) {
    }
    if (*at == L'\0')
        return words;
    static const auto splitLine = torvena::win32::lateBound<decltype(::CommandLineToArgvW)>(
        torvena::win32::LateDll::Shell32, "CommandLineToArgvW");
    if (!splitLine)
        return words;
    int count = 0;
    LPWSTR* argv = splitLine(line, &count);
    for (int i = 1; argv && i < count; ++i)
        words.push_back(torvena::win32::utf8FromWide(argv[i]));
    if (argv)
        ::LocalFree(argv);
    return words;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // Before anything loads a DLL by name: none may come from the program's folder, the race folder.
    torvena::win32::searchDllsInTheSystemFolderOnly();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    torvena::win32::registerControlClasses(instance);
    torvena::win32::StringGrid::registerClass(instance);
    torvena::win32::MainWindow::registerClass(instance);

    const std::string title = torvena::win32::utf8FromWide(torvena::win32::applicationTitle(programPath()));
    torvena::Win32Dialogs dialogs;
    // A race folder on the command line (or a race file's folder) is the working folder from here
    // on, as if the program had been started there; a name that is neither is refused before
    // anything is opened or written.
    const torvena::StartRequest start = torvena::startRequest(arguments());
    if (start.kind == torvena::StartRequest::Help) {
        ::MessageBoxW(nullptr, torvena::win32::wideFromUtf8(torvena::usageText("Torvena.exe")).c_str(),
                      torvena::win32::wideFromUtf8(title).c_str(), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // Started from the Start menu: the user picks the race folder; cancelling ends the program
    // with nothing written.
    if (start.kind == torvena::StartRequest::Choose &&
        !torvena::chooseRaceFolder(torvena::win32::raceFolderChooser(dialogs, title), torvena::systemFileApi(), dialogs,
                                   title))
        return 0;
    std::string refusal = start.kind == torvena::StartRequest::Refused ? start.message : std::string();
    if (start.kind == torvena::StartRequest::Folder)
        torvena::enterFolder(start.folder, refusal);
    if (!refusal.empty()) {
        dialogs.showError(title, refusal);
        return torvena::RefusedStartStatus;
    }
    torvena::Win32Shell shell([&dialogs, &title](const std::string& text) { dialogs.showError(title, text); });
    const torvena::Win32Registry registry;
    // The table and its DLL stay until the process ends: a mail client may still be at work in the
    // DLL when the window is gone.
    auto* mapi = new torvena::win32::ReportingMapi(
        torvena::win32MapiLoader(), [&dialogs, &title](const std::string& text) { dialogs.showError(title, text); });
    torvena::Services services{torvena::systemFileApi(), dialogs, shell, *mapi, registry, std::string(), title};

    // What the window measured of its line font on this machine is kept in the user's local
    // application data (%LOCALAPPDATA%\Torvena\fonts), so that the next start need not draw the
    // letters again.
    wchar_t localData[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", localData, MAX_PATH);
    if (length > 0 && length < MAX_PATH)
        torvena::win32::keepFontFiguresIn(std::wstring(localData) + L"\\Torvena\\fonts");

    int result = 0;
    {
        torvena::win32::MainWindow frmTorvena(instance, services);
        dialogs.setOwner(frmTorvena.handle());
        shell.setOwner(frmTorvena.handle());
        frmTorvena.show(showCommand);
        MSG msg;
        BOOL got;
        while ((got = ::GetMessageW(&msg, nullptr, 0, 0)) != 0) {
            if (got == -1)
                break;
            if (frmTorvena.preTranslate(msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (got != -1)
            result = int(msg.wParam);
        // The form's end may show a box; the window is gone from the screen by then.
        dialogs.setOwner(nullptr);
        frmTorvena.close();
    }
    return result;
}
