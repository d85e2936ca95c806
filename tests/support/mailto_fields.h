#pragma once
// The tests' one reader of mailto: links, as a mail client reads them: the recipient, then the
// query's fields in order, each value percent-decoded byte for byte.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvena::test {

using LinkFields = std::vector<std::pair<std::string, std::string>>;

// %XX decoded; a "%" without two hex digits after it stays as it is.
std::string percentDecoded(std::string_view text);

// The fields of a query ("a=1&b=2"), in order; a field without "=" has an empty value.
LinkFields queryFields(std::string_view query);

struct MailtoLink {
    std::string recipient;
    LinkFields fields;
};
// Nothing when the text is no mailto: link.
std::optional<MailtoLink> parseMailto(std::string_view link);

} // namespace torvena::test
