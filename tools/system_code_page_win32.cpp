// Windows: the system's code page 1250 (MultiByteToWideChar and back).
#include "system_code_page.h"

#include "win32/win32_code_page.h"

namespace torvena {

const CodePage& systemCodePage()
{
    return win32CodePage();
}

} // namespace torvena
