#pragma once
// Showing the Windows-1250 texts of the data files as UTF-8 on a terminal or in a spreadsheet.
// Control characters (and the few bytes Windows-1250 leaves undefined, which come through as C1
// controls) are written as \xHH, so that whatever a file holds stays visible and on one line.
#include <QString>
#include <string>
#include <string_view>

namespace torvena {

// The text with every control character written as \xHH.
QString withVisibleControls(const QString& text);
// The text between double quotes, controls as \xHH and `"` and `\` as \" and \\: leading and
// trailing spaces show, and the quoted form reads back unambiguously.
QString quotedText(std::string_view cp1250);
// `quotedText` as UTF-8 bytes, for messages.
std::string quotedUtf8(std::string_view cp1250);

} // namespace torvena
