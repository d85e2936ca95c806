/*
 * Converts texts between Windows-1250 and UTF-8 with the Windows code page functions. Both
 * directions go through UTF-16: toWide decodes the source bytes and fromWide encodes the result in
 * the target code page. win32CodePage hands out one shared converter without state.
 */
#include "platform/win32_code_page.h"

#include <windows.h>

#include <string>

namespace torvena {

namespace {

constexpr UINT CentralEuropean = 1250;

std::wstring toWide(UINT codePage, std::string_view bytes)
{
    // The Windows call treats a length of zero as an error, so an empty text is answered here.
    if (bytes.empty())
        return {};
    // This call only measures. With an explicit length no terminating zero is added to the count.
    const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring w(std::size_t(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), w.data(), n);
    return w;
}

std::string fromWide(UINT codePage, const std::wstring& w, const char* defaultChar)
{
    if (w.empty())
        return {};
    // No best-fit mapping: a character without a byte of its own becomes the default character.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int n = ::WideCharToMultiByte(codePage, flags, w.data(), int(w.size()), nullptr, 0, defaultChar, nullptr);
    std::string s(std::size_t(n), '\0');
    ::WideCharToMultiByte(codePage, flags, w.data(), int(w.size()), s.data(), n, defaultChar, nullptr);
    return s;
}

class Win32CodePage final : public CodePage {
public:
    std::string utf8FromCp1250(std::string_view bytes) const override
    {
        // No default character here: the Windows call fails when one is passed with CP_UTF8.
        return fromWide(CP_UTF8, toWide(CentralEuropean, bytes), nullptr);
    }
    std::string cp1250FromUtf8(std::string_view utf8) const override
    {
        return fromWide(CentralEuropean, toWide(CP_UTF8, utf8), "?");
    }
};

} // namespace

const CodePage& win32CodePage()
{
    static const Win32CodePage codePage;
    return codePage;
}

} // namespace torvena
