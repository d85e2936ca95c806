#pragma once
// Showing the Windows-1250 texts of the data files as UTF-8 on a terminal or in a spreadsheet.
// Control characters (and the few bytes Windows-1250 leaves undefined, which come through as C1
// controls) are written as \xHH, so that whatever a file holds stays visible and on one line.
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace torvena {

// The UTF-8 text with every control character (U+0000-U+001F, U+007F-U+009F) written as \xHH.
std::string withVisibleControls(std::string_view utf8);
// The Windows-1250 text in UTF-8, controls as \xHH.
std::string visibleText(const CodePage& codePage, std::string_view cp1250);
// The Windows-1250 text in UTF-8 between double quotes, controls as \xHH and `"` and `\` as \"
// and \\: leading and trailing spaces show, and the quoted form reads back unambiguously.
std::string quotedText(const CodePage& codePage, std::string_view cp1250);

} // namespace torvena
