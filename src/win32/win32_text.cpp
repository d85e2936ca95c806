#include "win32/win32_text.h"

namespace torvena::win32 {

std::wstring wideFromBytes(UINT codePage, std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), n);
    return wide;
}

std::string bytesFromWide(UINT codePage, std::wstring_view text, bool* unheld)
{
    if (unheld != nullptr)
        *unheld = false;
    if (text.empty())
        return {};
    // UTF-8 holds every character and takes neither a default character nor the flag (also when
    // it is the system's ANSI code page, as Windows 10 lets a user choose).
    const bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && ::GetACP() == CP_UTF8);
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* question = utf8 ? nullptr : "?";
    BOOL usedDefault = FALSE;
    BOOL* used = utf8 ? nullptr : &usedDefault;
    const int n = ::WideCharToMultiByte(codePage, flags, text.data(), int(text.size()), nullptr, 0, question, used);
    std::string bytes(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(codePage, flags, text.data(), int(text.size()), bytes.data(), n, question, used);
    if (unheld != nullptr)
        *unheld = usedDefault != FALSE || (n <= 0 && !text.empty());
    return bytes;
}

} // namespace torvena::win32
