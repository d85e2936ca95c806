#pragma once
// Fields read straight out of a record's bytes by offset, independently of the record types, so
// that a fuzz target can say what a reader should have handed on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvena::fuzz {

// The text of a short string field of `width` bytes whose length byte is at `offset`; a length
// byte larger than the field counts as the field's width.
inline std::string rawText(std::string_view record, std::size_t offset, std::size_t width)
{
    const std::size_t len = std::min<std::size_t>(std::uint8_t(record[offset]), width);
    return std::string(record.substr(offset + 1, len));
}

inline std::int32_t rawInt32(std::string_view record, std::size_t offset)
{
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i)
        u |= std::uint32_t(std::uint8_t(record[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// `s` with spaces appended to `width`; never cut.
inline std::string padRight(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

// `s` with spaces put in front to `width`; never cut.
inline std::string padLeft(const std::string& s, std::size_t width)
{
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// Record `n` of a file of `size`-byte records.
inline std::string_view recordAt(std::string_view file, std::size_t n, std::size_t size)
{
    return file.substr(n * size, size);
}

} // namespace torvena::fuzz
