#pragma once
// The program keeps every text of the data files as Windows-1250 bytes; what it hands to the
// desktop's message boxes and links is UTF-8. Each skin converts with its system's own means (the
// table of cp1250_table.h behind the Qt skin's texts on Linux, the Windows code page functions on
// Windows), reached through this face.
#include <string>
#include <string_view>

namespace torvena {

class CodePage {
public:
    virtual ~CodePage() = default;
    virtual std::string utf8FromCp1250(std::string_view bytes) const = 0;
    // A character without a Windows-1250 byte becomes "?".
    virtual std::string cp1250FromUtf8(std::string_view utf8) const = 0;
};

} // namespace torvena
