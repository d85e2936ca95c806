#pragma once
#include "ui/list_box.h"

namespace torvena {

// The roster list's own order: Slovak alphabetical order of whole lines, letter case ignored,
// accents counting only where the letters agree, spaces and punctuation counting, digits one by
// one. It is the order of the platform's Slovak collator (ICU's, behind QCollator), held as a
// table of weights per byte (roster_order_table.h, written from ICU by a tool), so that keying a
// line needs neither the library nor a conversion to Unicode. Keys compare byte by byte.
TListBox::LineKey slovakLineOrder();

} // namespace torvena
