// Windows-1250 through the Windows code page functions: every byte to its character and back, and
// a character outside the code page to "?" (never a look-alike), as the Qt conversion does on Linux.
#include <gtest/gtest.h>

#include "win32/win32_code_page.h"

namespace torvena {
namespace {

TEST(Win32CodePage, EveryByteComesBackAndSlovakLettersAreTheirOwn)
{
    const CodePage& cp = win32CodePage();
    std::string every;
    for (int b = 0; b < 256; ++b)
        every.push_back(char(b));
    EXPECT_EQ(cp.cp1250FromUtf8(cp.utf8FromCp1250(every)), every);
    EXPECT_EQ(cp.utf8FromCp1250("\x8A\x9D\x61stn\xFD \xC8\x61\x64\x63\x61"), "Šťastný Čadca");
    EXPECT_EQ(cp.cp1250FromUtf8("Ľubochňa"), "\xBCuboch\xF2" "a");
}

TEST(Win32CodePage, ACharacterOutsideTheCodePageBecomesAQuestionMark)
{
    const CodePage& cp = win32CodePage();
    EXPECT_EQ(cp.cp1250FromUtf8("Pe\xC3\xB1" "a"), "Pe?a"); // ñ: no best fit to n
    EXPECT_EQ(cp.cp1250FromUtf8(""), "");
}

} // namespace
} // namespace torvena
