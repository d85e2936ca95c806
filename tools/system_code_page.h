#pragma once
// The system's own Windows-1250 conversion for the tools, chosen when they are linked: the Qt
// skin's table on Linux (qt/cp1250.h), the Windows code page functions on Windows
// (win32/win32_code_page.h). The tools' libraries take the code page as a parameter; the
// programs and the tests hand in this one.
#include "platform/code_page.h"

namespace torvena {

const CodePage& systemCodePage();

} // namespace torvena
