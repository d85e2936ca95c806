// Linux: the converter the program itself uses. The only file of the tools that reaches Qt, and
// only through the platform layer.
#include "system_code_page.h"

#include "qt/cp1250.h"

namespace torvena {

const CodePage& systemCodePage()
{
    return cp1250CodePage();
}

} // namespace torvena
