#pragma once
#include "ui/list_box.h"

namespace torvena {

// The roster list's own order: Slovak alphabetical order of whole lines, letter case ignored,
// from the platform's collation library.
TListBox::LineKey slovakLineOrder();

} // namespace torvena
