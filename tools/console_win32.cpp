#include "console.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

#include "win32/win32_text.h"

namespace torvena {

namespace {

bool writeTo(DWORD which, std::string_view utf8)
{
    if (utf8.empty())
        return true;
    const HANDLE h = ::GetStdHandle(which);
    if (h == INVALID_HANDLE_VALUE || h == nullptr)
        return false;
    DWORD mode = 0;
    if (::GetConsoleMode(h, &mode)) {
        // A byte-order mark tells a file's readers its encoding; a console would show it.
        if (utf8.starts_with("\xEF\xBB\xBF"))
            utf8.remove_prefix(3);
        const std::wstring text = win32::wideFromUtf8(utf8);
        // A console takes a limited amount at once.
        for (std::size_t at = 0; at < text.size();) {
            const DWORD chunk = DWORD(std::min<std::size_t>(text.size() - at, 8192));
            DWORD written = 0;
            if (!::WriteConsoleW(h, text.data() + at, chunk, &written, nullptr) || written == 0)
                return false;
            at += written;
        }
        return true;
    }
    // A file or a pipe: the bytes as they are, as on POSIX.
    while (!utf8.empty()) {
        DWORD written = 0;
        if (!::WriteFile(h, utf8.data(), DWORD(std::min<std::size_t>(utf8.size(), 1u << 20)), &written, nullptr) ||
            written == 0)
            return false;
        utf8.remove_prefix(written);
    }
    return true;
}

} // namespace

std::vector<std::string> commandArguments(int, char**)
{
    // argv holds the arguments in the ANSI code page, where a letter outside it is lost.
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(win32::utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

bool spreadsheetsNeedExcelCsv() { return true; }

bool writeStandardOutput(std::string_view utf8) { return writeTo(STD_OUTPUT_HANDLE, utf8); }

bool writeStandardError(std::string_view utf8) { return writeTo(STD_ERROR_HANDLE, utf8); }

} // namespace torvena
