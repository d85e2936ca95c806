#pragma once
// UTF-8 as the tools read and write it: one code point at a time, counted in code points where a
// table pads its columns, and the composition of a Latin letter with a combining accent that
// follows it.
#include <cstddef>
#include <string>
#include <string_view>

namespace torvena {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the code point that starts at `at` and moves `at` past it. A byte that starts no
// well-formed sequence (a stray continuation byte, an overlong form, a surrogate, a value above
// U+10FFFF, a sequence cut short) gives U+FFFD and moves `at` by that one byte; returns false then.
bool decodeUtf8(std::string_view text, std::size_t& at, char32_t& codePoint);

void appendUtf8(std::string& out, char32_t codePoint);

// The number of code points; a byte that is no well-formed UTF-8 counts as one.
std::size_t codePointCount(std::string_view utf8);

// A Latin letter followed by a combining accent (U+0300-U+0328) becomes the one precomposed
// letter of U+00C0-U+017F, as in Unicode's composed form: "Z" + U+030C is "Ž". Well-formed UTF-8
// in; a byte that is not comes out as U+FFFD.
std::string composedLatin(std::string_view utf8);

} // namespace torvena
