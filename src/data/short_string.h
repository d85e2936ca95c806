#pragma once
// A length-prefixed text field of fixed width: one length byte, then N bytes of Windows-1250 text.
// Only the first `length()` bytes count; the bytes after them are kept as they are, because the
// entries file carries them from one written record to the next.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/text_fields.h" // padded() and part(), which the users of short strings take from here

namespace torvena {

template <std::size_t N>
struct ShortString {
    static_assert(N >= 1 && N <= 255);
    static constexpr std::size_t capacity = N;

    std::uint8_t len;
    char text[N];

    // A length byte larger than the field is clamped to the field's width.
    std::size_t length() const { return std::min<std::size_t>(len, N); }
    std::string str() const { return std::string(text, length()); }
    std::string_view view() const { return std::string_view(text, length()); }

    // Sets the text, cut to N bytes. Bytes after the new length stay as they were.
    void assign(std::string_view s)
    {
        const std::size_t n = std::min(s.size(), N);
        if (n != 0)
            std::memmove(text, s.data(), n);
        len = static_cast<std::uint8_t>(n);
    }

    // Appends spaces until the text has `width` characters (at most N).
    void padRight(std::size_t width = N)
    {
        width = std::min(width, N);
        std::size_t n = length();
        while (n < width)
            text[n++] = ' ';
        if (n > len || len > N)
            len = static_cast<std::uint8_t>(n);
    }

    // Inserts spaces in front until the text has `width` characters: the text ends up right-aligned.
    void padLeft(std::size_t width = N)
    {
        width = std::min(width, N);
        const std::size_t n = length();
        if (n >= width) {
            len = static_cast<std::uint8_t>(n);
            return;
        }
        const std::size_t shift = width - n;
        std::memmove(text + shift, text, n);
        std::memset(text, ' ', shift);
        len = static_cast<std::uint8_t>(width);
    }
};

// A 32-bit signed number stored little-endian, whatever the host's byte order.
struct LeInt32 {
    std::uint8_t b[4];

    std::int32_t get() const
    {
        const std::uint32_t u = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                std::uint32_t(b[3]) << 24;
        return static_cast<std::int32_t>(u);
    }
    void set(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        b[0] = std::uint8_t(u);
        b[1] = std::uint8_t(u >> 8);
        b[2] = std::uint8_t(u >> 16);
        b[3] = std::uint8_t(u >> 24);
    }
};

} // namespace torvena
