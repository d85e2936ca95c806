/*
 * Splits a mailto: link into its recipient and query fields. parseMailto() cuts at the first
 * question mark, queryFields() cuts the rest at ampersands and equals signs, and decoding comes
 * last, so an encoded separator such as %26 stays inside its value.
 */
#include "support/mailto_fields.h"

namespace torvena::test {

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::string percentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skips the two digits just used, so decoded text is not decoded again: %2541 gives
            // %41.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

LinkFields queryFields(std::string_view query)
{
    LinkFields fields;
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view field = query.substr(start, end - start);
        // Without an equals sign find() gives npos, which the minimum turns into the field's
        // length, so the whole field is the name. With several, the first one splits: a=b=c gives
        // a and b=c.
        const std::size_t eq = std::min(field.find('='), field.size());
        fields.emplace_back(std::string(field.substr(0, eq)),
                            eq < field.size() ? percentDecoded(field.substr(eq + 1)) : std::string());
        start = end + 1;
    }
    return fields;
}

std::optional<MailtoLink> parseMailto(std::string_view link)
{
    constexpr std::string_view scheme = "mailto:";
    if (link.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    link.remove_prefix(scheme.size());
    const std::size_t q = link.find('?');
    MailtoLink parsed;
    parsed.recipient = percentDecoded(link.substr(0, q));
    if (q != std::string_view::npos)
        parsed.fields = queryFields(link.substr(q + 1));
    return parsed;
}

} // namespace torvena::test
