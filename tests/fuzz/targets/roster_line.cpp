// A roster line read back by position (name 1-20, born text 22-29, the number from 35 on), and
// the whole-number conversion under it, on any text. The number must be read exactly when the
// text is an optional sign and decimal digits of a value in the 32-bit range; anything else is a
// conversion error that quotes the text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "data/errors.h"
#include "editing/entry_grid.h"
#include "fuzz/support/fuzz_check.h"

using namespace torvena;

namespace {

// The value of [+-]digits in the 32-bit range, or nothing.
std::optional<std::int32_t> wholeNumber(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return std::int32_t(value);
}

// The error box shows what() as a C string, so a text with a zero byte is quoted up to it.
bool sameMessage(const std::exception& e, const std::string& expected)
{
    return std::string(e.what()) == std::string(expected.c_str());
}

void checkInteger(const std::string& text)
{
    const std::optional<std::int32_t> expected = wholeNumber(text);
    try {
        const std::int32_t got = parseInteger(text);
        FUZZ_CHECK(expected.has_value(), "only a signed decimal number in range converts");
        FUZZ_CHECK(got == *expected, "the number converts to its value");
    } catch (const ConvertError& e) {
        FUZZ_CHECK(!expected.has_value(), "a signed decimal number in range converts");
        FUZZ_CHECK(sameMessage(e, "'" + text + "' is not a valid integer value"), "the error quotes the text");
    }
}

std::string part(const std::string& s, std::size_t from, std::size_t count)
{
    return from < s.size() ? s.substr(from, count) : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    checkInteger(line);

    const std::string numberText = part(line, 34, std::string::npos);
    const std::optional<std::int32_t> expected = wholeNumber(numberText);
    try {
        const RosterLineFields f = parseRosterLine(line);
        FUZZ_CHECK(expected.has_value() && f.number == *expected, "the number is read from position 35 on");
        FUZZ_CHECK(f.name == part(line, 0, 20) && f.born == part(line, 21, 8),
                   "name from positions 1-20, born text from 22-29");
    } catch (const ConvertError& e) {
        FUZZ_CHECK(!expected.has_value(), "a line with a number from position 35 on reads back");
        FUZZ_CHECK(sameMessage(e, "'" + numberText + "' is not a valid integer value"),
                   "the error quotes the text from position 35 on");
    }
    return 0;
}
