#pragma once
// Windows-1250 at the edge: the program keeps every text as Windows-1250 bytes and converts only
// where a widget shows it or hands it in.
#include <QString>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace torvena {

QString fromCp1250(std::string_view bytes);
// Characters without a Windows-1250 byte become "?", one "?" for each (as on Windows).
std::string toCp1250(const QString& text);
// The text's UTF-8 bytes.
std::string utf8FromCp1250(std::string_view bytes);

// The conversions above behind the toolkit-free face.
const CodePage& cp1250CodePage();

} // namespace torvena
