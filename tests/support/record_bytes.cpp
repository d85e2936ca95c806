/*
 * Writes fields at fixed offsets into a byte string whose size is set on construction. Each writer
 * goes through check() before it changes anything and returns the record, so calls can be chained;
 * where ranges overlap, the later write wins.
 */
#include "support/record_bytes.h"

#include <stdexcept>

namespace torvena::test {

void RecordBytes::check(std::size_t offset, std::size_t count) const
{
    // Testing the offset first keeps the subtraction from wrapping, and no sum is formed that
    // could overflow. In 76 bytes, 4 bytes at 74 fail because only 2 remain.
    if (offset > bytes_.size() || count > bytes_.size() - offset)
        throw std::out_of_range("record bytes: " + std::to_string(count) + " bytes at " + std::to_string(offset) +
                                " do not fit into " + std::to_string(bytes_.size()));
}

RecordBytes& RecordBytes::text(std::size_t offset, std::size_t width, std::string_view s)
{
    if (s.size() > width || width > 255)
        throw std::invalid_argument("record bytes: text longer than its field");
    return text(offset, width, std::uint8_t(s.size()), s);
}

RecordBytes& RecordBytes::text(std::size_t offset, std::size_t width, std::uint8_t lengthByte, std::string_view s)
{
    check(offset, width + 1);
    if (s.size() > width)
        throw std::invalid_argument("record bytes: text longer than its field");
    bytes_[offset] = char(lengthByte);
    bytes_.replace(offset + 1, s.size(), s);
    return *this;
}

RecordBytes& RecordBytes::u8(std::size_t offset, std::uint8_t v)
{
    check(offset, 1);
    bytes_[offset] = char(v);
    return *this;
}

RecordBytes& RecordBytes::i32(std::size_t offset, std::int32_t v)
{
    check(offset, 4);
    // Shifting the unsigned form gives the two's complement bytes, lowest first: -2 becomes FE FF
    // FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        bytes_[offset + std::size_t(i)] = char(std::uint8_t(u >> (8 * i)));
    return *this;
}

RecordBytes& RecordBytes::raw(std::size_t offset, std::string_view bytes)
{
    check(offset, bytes.size());
    bytes_.replace(offset, bytes.size(), bytes);
    return *this;
}

RecordBytes& RecordBytes::fill(std::size_t offset, std::size_t count, char c)
{
    check(offset, count);
    bytes_.replace(offset, count, count, c);
    return *this;
}

RecordBytes& putEntryFields(RecordBytes& record, const EntryFields& e)
{
    // The views point into the caller's strings, which outlive the chain below. A text field takes
    // one byte more than its width, so the name at 8 fills 21 bytes and ends just before 29.
    const auto cut = [](const std::string& text, std::size_t width) { return std::string_view(text).substr(0, width); };
    return record.i32(4, e.number)
        .text(8, 20, cut(e.name, 20))
        .text(29, 8, cut(e.born, 8))
        .text(38, 10, cut(e.club, 10))
        .text(49, 3, cut(e.disc, 3))
        .u8(53, e.active);
}

RecordBytes entryRecordBytes(const EntryFields& entry, char filler)
{
    RecordBytes record(76, filler);
    return putEntryFields(record, entry);
}

} // namespace torvena::test
