#pragma once
#include "ui/list_box.h"

namespace torvena {

// The roster list's own order: Slovak alphabetical order of whole lines, letter case ignored,
// from the platform's collation library (ICU, as behind QCollator). Its keys are the library's
// own sort keys, compared byte by byte.
TListBox::LineKey slovakLineOrder();

} // namespace torvena
