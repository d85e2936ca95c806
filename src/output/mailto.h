#pragma once
#include <string>

namespace torvena {

// A mailto: link to `recipient` with a subject and a body given as UTF-8 bytes (a file's path in
// them as the file system's own bytes). Subject and body are percent-encoded byte for byte, so no
// text can end them early or add a header or parameter of its own; the link is plain ASCII.
std::string mailtoLink(const std::string& recipient, const std::string& subject, const std::string& body);

} // namespace torvena
