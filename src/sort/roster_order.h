#pragma once
#include <string>
#include <string_view>

namespace torvena {

// The roster list's own order: Slovak alphabetical order of whole lines, letter case ignored,
// accents counting only where the letters agree, spaces and punctuation counting, digits one by
// one. It is the order of ICU's Slovak collator, held as a table of weights per byte
// (roster_order_table.h, written from ICU by a tool), so that keying a line needs neither the
// library nor a conversion to Unicode, and so that every build orders a roster alike. Appends the
// line's key to `key`; keys compare byte by byte.
void appendRosterKey(std::string_view line, std::string& key);

} // namespace torvena
