#pragma once
// Builds the raw bytes of one record independently of the record types, so that a test can say
// byte by byte what a file holds or should hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvena::test {

class RecordBytes {
public:
    explicit RecordBytes(std::size_t size, char fill = '\0') : bytes_(size, fill) {}

    // A short string field of `width` text bytes at `offset`: the length byte, then the text.
    // The bytes after the text keep what they held.
    RecordBytes& text(std::size_t offset, std::size_t width, std::string_view s);
    // The same with a length byte of its own choosing, which may disagree with the text given
    // (for example one larger than the field).
    RecordBytes& text(std::size_t offset, std::size_t width, std::uint8_t lengthByte, std::string_view s);
    RecordBytes& u8(std::size_t offset, std::uint8_t v);
    // A 32-bit signed number, little-endian.
    RecordBytes& i32(std::size_t offset, std::int32_t v);
    RecordBytes& raw(std::size_t offset, std::string_view bytes);
    // `count` copies of `c`.
    RecordBytes& fill(std::size_t offset, std::size_t count, char c);

    const std::string& str() const { return bytes_; }
    operator const std::string&() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    void check(std::size_t offset, std::size_t count) const;

    std::string bytes_;
};

// The fields an entry record of the entries file carries, the texts as they are to be stored
// (whoever wants them at full width pads them first; a longer text is cut to its field).
struct EntryFields {
    std::int32_t number = 0;
    std::string name, born, club, disc;
    std::uint8_t active = 1;
};
// The tests' one builder of entry records: the fields written over `record` (76 bytes), every
// other byte as it was: the number at 4, name (20) at 8, born text (8) at 29, club code (10) at 38,
// discipline code (3) at 49, the active flag at 53.
RecordBytes& putEntryFields(RecordBytes& record, const EntryFields& entry);
// A new entry record, every byte outside the fields `filler`.
RecordBytes entryRecordBytes(const EntryFields& entry, char filler = '\0');

// The bytes of any plain record object, to compare with RecordBytes.
template <typename T>
std::string bytesOf(const T& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof(T));
}

} // namespace torvena::test
