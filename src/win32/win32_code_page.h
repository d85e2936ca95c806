#pragma once
// Windows-1250 on Windows: the system's own conversions (code page 1250 named explicitly, whatever
// the system's code page is), behind the toolkit-free face.
#include "platform/code_page.h"

namespace torvena {

const CodePage& win32CodePage();

} // namespace torvena
