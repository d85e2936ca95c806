/*
 * Each conversion calls its Windows function twice, first without a buffer to learn the length,
 * then to fill a string of exactly that size.
 */
#pragma once
// Windows only: UTF-8 to the wide characters of the Windows functions and back.
#include <windows.h>

#include <string>
#include <string_view>

namespace torvena {

inline std::wstring wideFromUtf8(std::string_view utf8)
{
    // Empty text returns early because the Windows function treats a length of zero as an error.
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring w(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
    return w;
}

inline std::string utf8FromWide(std::wstring_view w)
{
    if (w.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(std::size_t(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

} // namespace torvena
