#include "win32/late_bound.h"

#include <atomic>
#include <iterator>
#include <string>

#include "win32/dll_search.h"

namespace torvena::win32 {

FARPROC lateBoundAddress(LateDll dll, const char* function)
{
    static const wchar_t* const names[] = {L"shell32.dll", L"ole32.dll", L"oleaut32.dll", L"oleacc.dll"};
    static std::atomic<HMODULE> loaded[std::size(names)] = {};
    const auto index = std::size_t(dll);
    HMODULE module = loaded[index].load();
    if (module == nullptr) {
        // From the system folder by its full path: never a DLL of that name in the race folder.
        // A second load of a loaded DLL only counts it once more.
        const std::wstring path = systemDllPath(names[index]);
        module = path.empty() ? nullptr : ::LoadLibraryW(path.c_str());
        if (module == nullptr)
            return nullptr;
        loaded[index].store(module);
    }
    return ::GetProcAddress(module, function);
}

} // namespace torvena::win32
