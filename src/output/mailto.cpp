/*
 * Builds a mailto link by joining the recipient, as given, to a subject and body that are
 * percent-encoded first.
 */
#include "output/mailto.h"

namespace torvena {

namespace {
// Every byte but the unreserved characters of RFC 3986 as %XX.
std::string encoded(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string e;
    for (const char c : text) {
        // Unsigned, so that a byte from 0x80 on compares and shifts as 128 to 255: 0xE1 gives
        // hex[14] and hex[1], written %E1.
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            e += c;
        } else {
            e += '%';
            e += hex[b >> 4];
            e += hex[b & 0xF];
        }
    }
    return e;
}
} // namespace

std::string mailtoLink(const std::string& recipient, const std::string& subject, const std::string& body)
{
    return "mailto:" + recipient + "?subject=" + encoded(subject) + "&Body=" + encoded(body);
}

} // namespace torvena
