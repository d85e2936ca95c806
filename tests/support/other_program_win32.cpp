#include "support/other_program.h"

#include <windows.h>

#include <stdexcept>

namespace torvena::test {

namespace {

std::wstring wide(const std::string& utf8)
{
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring w(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
    return w;
}

} // namespace

std::string unixPathOf(const std::string& path)
{
    // Wine's own export; a Windows without Wine has no Unix names.
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        throw std::runtime_error("not under Wine: no Unix name for " + path);
    char* name = toUnix(wide(path).c_str());
    if (!name)
        throw std::runtime_error("no Unix name for " + path);
    std::string unix(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unix;
}

void runAsAnotherProgram(const std::string& script)
{
    // The script goes to the shell as one argument in double quotes; it uses single quotes only.
    if (script.find('"') != std::string::npos || script.find('\\') != std::string::npos)
        throw std::runtime_error("a script for the Unix shell under Wine uses no double quote and no backslash");
    // Wine hands a Unix program on without a process to wait for, so the script says it is done by
    // making a file of its own in a folder of its own, and the wait is for that folder to change.
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    static unsigned count = 0;
    const std::wstring folder = std::wstring(temp) + L"torvena-other-program-" +
                                std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
    if (!::CreateDirectoryW(folder.c_str(), nullptr))
        throw std::runtime_error("cannot make a folder for the other program");
    const std::wstring done = folder + L"\\done";
    int n = ::WideCharToMultiByte(CP_UTF8, 0, done.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string doneUtf8(std::size_t(n > 0 ? n - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, done.c_str(), -1, doneUtf8.data(), n, nullptr, nullptr);
    const std::string whole = "(" + script + "); : > '" + unixPathOf(doneUtf8) + "'";

    const HANDLE change = ::FindFirstChangeNotificationW(folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    std::wstring command = L"/bin/sh -c \"" + wide(whole) + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                          &start, &process);
    if (started) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        // A change of the folder wakes the wait; a minute without one ends it.
        for (int rounds = 0; ::GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES && rounds < 60; ++rounds) {
            if (change != INVALID_HANDLE_VALUE && ::WaitForSingleObject(change, 1000) == WAIT_OBJECT_0)
                ::FindNextChangeNotification(change);
        }
    }
    if (change != INVALID_HANDLE_VALUE)
        ::FindCloseChangeNotification(change);
    const bool finished = ::GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES;
    ::DeleteFileW(done.c_str());
    ::RemoveDirectoryW(folder.c_str());
    if (!started)
        throw std::runtime_error("cannot run /bin/sh");
    if (!finished)
        throw std::runtime_error("the other program did not finish: " + script);
}

} // namespace torvena::test
