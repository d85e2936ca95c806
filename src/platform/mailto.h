#pragma once
#include <string>

namespace torvena {

// A mailto: link to `recipient` with a subject and a body given as Windows-1250 text. Subject and
// body are percent-encoded as UTF-8, so no text can end them early or add a header or parameter
// of its own; the link is plain ASCII.
std::string mailtoLink(const std::string& recipient, const std::string& subject, const std::string& body);

} // namespace torvena
