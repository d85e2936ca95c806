// A MAPI32.DLL that someone planted in the race folder: the program must never load it. Loaded
// all the same, it writes down where it was loaded from, in the record of the recording MAPI32.DLL
// (TORVENA_MAPI_RECORD), which every test of a hand-off reads:
//   PlantedMAPI32
//     module = "C:\...\MAPI32.dll"
// It exports none of the entry points, so a program that took it finds no Simple MAPI either.
#include <windows.h>

#include <iterator>
#include <string>

namespace {

std::string utf8(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? std::size_t(size) : 0, '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    if (!out.empty())
        out.pop_back(); // the closing zero
    return out;
}

void writeDownTheLoad(HMODULE self)
{
    wchar_t record[1024];
    const DWORD n = ::GetEnvironmentVariableW(L"TORVENA_MAPI_RECORD", record, DWORD(std::size(record)));
    if (n == 0 || n >= std::size(record))
        return;
    wchar_t module[MAX_PATH] = L"?";
    ::GetModuleFileNameW(self, module, MAX_PATH);
    std::string line = "PlantedMAPI32\n  module = \"";
    for (const char c : utf8(module)) {
        if (c == '\\' || c == '"')
            line += '\\';
        line += c;
    }
    line += "\"\n";
    const HANDLE file = ::CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
    ::CloseHandle(file);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        writeDownTheLoad(self);
    return TRUE;
}
