// The club code and the caption read back out of a club list line, on any text: the code is always
// ten characters, positions 42-51 padded with spaces; the caption is the name of positions 1-40
// without its trailing spaces, turned around its first comma, or with a space appended.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editing/club_choice.h"
#include "fuzz/support/fuzz_check.h"

using namespace torvena;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);

    const std::string code = clubCodeOfLine(line);
    std::string expectedCode = size > 41 ? line.substr(41, 10) : std::string();
    expectedCode.resize(10, ' ');
    FUZZ_CHECK(code == expectedCode, "the club code: positions 42-51, padded to 10");

    std::string name = line.substr(0, 40);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    const std::string caption = clubCaptionOfLine(line);
    const std::size_t comma = name.find(',');
    if (comma == std::string::npos) {
        FUZZ_CHECK(caption == name + " ", "a name without a comma gets a space appended");
    } else {
        FUZZ_CHECK(caption.size() == name.size(), "turning the name around its comma keeps its length");
        FUZZ_CHECK(caption == name.substr(comma + 1) + " " + name.substr(0, comma),
                   "the part after the first comma, a space, the part before it");
    }
    return 0;
}
