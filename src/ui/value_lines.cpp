#include "ui/value_lines.h"

#include "data/errors.h"

namespace torvena {

std::uint8_t upperCp1250(std::uint8_t b)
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

std::string upperCp1250(std::string text)
{
    for (char& c : text)
        c = char(upperCp1250(static_cast<std::uint8_t>(c)));
    return text;
}

namespace {
std::string keyOf(const std::string& line) { return line.substr(0, line.find('=')); }
} // namespace

void ValueLines::append(const std::string& line)
{
    firstByKey_.emplace(upperCp1250(keyOf(line)), lines_.size());
    lines_.push_back(line);
}

const std::string& ValueLines::line(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
    return lines_[std::size_t(index)];
}

std::optional<std::string> ValueLines::valueOf(const std::string& key) const
{
    const auto it = firstByKey_.find(upperCp1250(key));
    if (it == firstByKey_.end())
        return std::nullopt;
    const std::string& line = lines_[it->second];
    const auto eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

} // namespace torvena
