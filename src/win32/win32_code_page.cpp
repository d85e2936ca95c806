/*
 * Converts text between Windows-1250 and UTF-8 in both directions, each time by way of wide text.
 * One object without state, built on the first call, serves all callers for the program's
 * lifetime.
 */
#include "win32/win32_code_page.h"

#include <windows.h>

#include <string>

#include "win32/win32_text.h"

namespace torvena {

namespace {

class Win32CodePage final : public CodePage {
public:
    std::string utf8FromCp1250(std::string_view bytes) const override
    {
        return win32::utf8FromWide(win32::wideFromBytes(win32::CentralEuropean, bytes));
    }
    std::string cp1250FromUtf8(std::string_view utf8) const override
    {
        return win32::bytesFromWide(win32::CentralEuropean, win32::wideFromUtf8(utf8));
    }
};

} // namespace

const CodePage& win32CodePage()
{
    static const Win32CodePage codePage;
    return codePage;
}

} // namespace torvena
