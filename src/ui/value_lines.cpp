#include "ui/value_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "data/errors.h"

namespace torvena {

namespace {

constexpr std::uint8_t upperOf(std::uint8_t b)
{
    if (b >= 'a' && b <= 'z')
        return std::uint8_t(b - 0x20);
    // The accented small letters of 0xE0-0xFE lie 0x20 above their capitals (0xF7 is the
    // division sign); the others have capitals of their own places.
    if (b >= 0xE0 && b != 0xF7 && b != 0xFF)
        return std::uint8_t(b - 0x20);
    switch (b) {
    case 0x9A: return 0x8A; // š Š
    case 0x9C: return 0x8C; // ś Ś
    case 0x9D: return 0x8D; // ť Ť
    case 0x9E: return 0x8E; // ž Ž
    case 0x9F: return 0x8F; // ź Ź
    case 0xB3: return 0xA3; // ł Ł
    case 0xB9: return 0xA5; // ą Ą
    case 0xBA: return 0xAA; // ş Ş
    case 0xBE: return 0xBC; // ľ Ľ
    case 0xBF: return 0xAF; // ż Ż
    default: return b;
    }
}

// Every key of a value list is hashed and compared in upper case: one look-up a byte.
constexpr std::array<std::uint8_t, 256> Upper = [] {
    std::array<std::uint8_t, 256> upper{};
    for (unsigned b = 0; b < 256; ++b)
        upper[b] = upperOf(std::uint8_t(b));
    return upper;
}();

} // namespace

std::uint8_t upperCp1250(std::uint8_t b) { return Upper[b]; }

std::string upperCp1250(std::string text)
{
    for (char& c : text)
        c = char(upperCp1250(static_cast<std::uint8_t>(c)));
    return text;
}

namespace {

// The key of a line: the text before its first "=", the whole line when it has none.
std::string_view keyOf(std::string_view line) { return line.substr(0, line.find('=')); }

// FNV-1a over the upper-case form of the key's bytes.
std::size_t hashOf(std::string_view key)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : key)
        h = (h ^ Upper[static_cast<std::uint8_t>(c)]) * 1099511628211ull;
    return std::size_t(h ^ (h >> 29));
}

// Two keys alike but for letter case.
bool sameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper[static_cast<std::uint8_t>(a[i])] != Upper[static_cast<std::uint8_t>(b[i])])
            return false;
    return true;
}

} // namespace

std::string_view ValueLines::at(std::size_t index) const
{
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
}

std::string_view ValueLines::KeyedLines::textOf(std::uint32_t item) const { return keyOf(lines.at(item - 1)); }

std::size_t ValueLines::KeyedLines::hash(std::string_view key) const { return hashOf(key); }

bool ValueLines::KeyedLines::same(std::string_view a, std::string_view b) const { return sameKey(a, b); }

void ValueLines::append(std::string_view line)
{
    if (bytes_.size() + line.size() > UINT32_MAX || ends_.size() + 1 >= UINT32_MAX)
        throw std::length_error("value list too long");
    bytes_.append(line);
    ends_.push_back(std::uint32_t(bytes_.size()));
}

std::string_view ValueLines::line(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
    return at(std::size_t(index));
}

std::optional<std::string> ValueLines::valueOf(const std::string& key) const
{
    if (indexed_ < ends_.size()) {
        // In the order the lines came: a key's first line stays the one found.
        firstByKey_.reserve(ends_.size(), KeyedLines{*this});
        for (; indexed_ < ends_.size(); ++indexed_)
            firstByKey_.insert(indexed_ + 1, KeyedLines{*this});
    }
    const std::uint32_t held = firstByKey_.find(key, KeyedLines{*this});
    if (held == 0)
        return std::nullopt;
    const std::string_view line = at(held - 1);
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string() : std::string(line.substr(eq + 1));
}

} // namespace torvena
