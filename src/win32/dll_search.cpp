/*
 * Narrows the process's DLL search by the strictest call that the system accepts, and builds full
 * paths into the system folder.
 */
#include "win32/dll_search.h"

#include <windows.h>

namespace torvena::win32 {

bool searchDllsInTheSystemFolderOnly()
{
    // Looked up rather than imported, so that the program still starts where the call is missing.
    using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto setDefault =
        kernel == nullptr ? nullptr
                          : reinterpret_cast<SetDefaultDllDirectoriesProc>(reinterpret_cast<void (*)()>(
                                ::GetProcAddress(kernel, "SetDefaultDllDirectories")));
    // A call that is there but fails also goes on to the weaker measure below.
    if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return true;
    return ::SetDllDirectoryW(L"") != FALSE;
}

std::wstring systemDllPath(const std::wstring& name)
{
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // A buffer too small gives the size needed instead of the length written, so from MAX_PATH on
    // the buffer holds no path to use.
    if (length == 0 || length >= MAX_PATH)
        return {};
    std::wstring path(folder, length);
    if (path.back() != L'\\')
        path += L'\\';
    return path + name;
}

} // namespace torvena::win32
