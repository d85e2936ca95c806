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
    const auto toUnix =
        reinterpret_cast<ToUnix>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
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
    std::wstring command = L"/bin/sh -c \"" + wide(script) + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        throw std::runtime_error("cannot run /bin/sh");
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

} // namespace torvena::test
