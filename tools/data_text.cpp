/*
 * Turns text into a form that prints on one line. The Windows-1250 functions convert to UTF-8
 * first and escape afterwards, so the control test works on code points and not on the bytes of a
 * longer character. One loop, rewritten, serves both outputs: it hands over each code point, and
 * the callable says whether it has written a replacement.
 */
#include "data_text.h"

#include "utf8_text.h"

namespace torvena {

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Two digits are enough, as the callers pass only what isControl accepts, at most 0x9F.
void appendHex(std::string& out, char32_t c)
{
    static const char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[(c >> 4) & 0xF];
    out += digits[c & 0xF];
}

// Each code point of `utf8` either as it is or as `escaped` writes it.
template <typename Escape>
std::string rewritten(std::string_view utf8, Escape escaped)
{
    std::string out;
    out.reserve(utf8.size() + 2);
    char32_t cp = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t from = at;
        decodeUtf8(utf8, at, cp);
        // False from the callable means it wrote nothing, so the code point's own bytes are copied
        // unchanged.
        if (!escaped(out, cp))
            out.append(utf8.substr(from, at - from));
    }
    return out;
}

} // namespace

std::string withVisibleControls(std::string_view utf8)
{
    return rewritten(utf8, [](std::string& out, char32_t c) {
        if (!isControl(c))
            return false;
        appendHex(out, c);
        return true;
    });
}

std::string visibleText(const CodePage& codePage, std::string_view cp1250)
{
    return withVisibleControls(codePage.utf8FromCp1250(cp1250));
}

std::string quotedText(const CodePage& codePage, std::string_view cp1250)
{
    return "\"" +
           rewritten(codePage.utf8FromCp1250(cp1250),
                     [](std::string& out, char32_t c) {
                         if (isControl(c))
                             appendHex(out, c);
                         else if (c == U'"' || c == U'\\')
                             (out += '\\') += char(c);
                         else
                             return false;
                         return true;
                     }) +
           "\"";
}

} // namespace torvena
