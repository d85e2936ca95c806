#include "output/listing_document.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace torvena {

namespace {

// What each byte becomes in a paragraph, up to four bytes, and how many of them count.
struct ByteForm {
    char bytes[4];
    std::uint8_t size;
};

constexpr std::array<ByteForm, 256> byteForms()
{
    constexpr char Hex[] = "0123456789abcdef";
    std::array<ByteForm, 256> forms{};
    for (unsigned b = 0; b < 256; ++b) {
        ByteForm& f = forms[b];
        if (b < 0x20) {
            f = {{' '}, 1};
        } else if (b == '\\' || b == '{' || b == '}') {
            f = {{'\\', char(b)}, 2};
        } else if (b >= 0x80) {
            f = {{'\\', '\'', Hex[b >> 4], Hex[b & 0xF]}, 4};
        } else {
            f = {{char(b)}, 1};
        }
    }
    return forms;
}
constexpr std::array<ByteForm, 256> ByteForms = byteForms();

constexpr std::string_view Par = "\\par";
// The room the longest paragraph of a line of `lineSize` bytes takes.
std::size_t paragraphLength(std::size_t lineSize) { return 4 * lineSize + Par.size(); }

// Writes the forms of the bytes [first, last) at `p` and returns the end. Each form is written
// whole and the end moves on by its size: a listing writes a hundred thousand lines.
char* writeForms(char* p, const char* first, const char* last)
{
    for (; first != last; ++first) {
        const ByteForm& f = ByteForms[static_cast<unsigned char>(*first)];
        std::memcpy(p, f.bytes, 4);
        p += f.size;
    }
    return p;
}

// The bytes of `w` (eight bytes of a line, the first in the lowest) that stand for something
// other than themselves, as the high bit of each: a control character, a byte from 0x80 on, "\\",
// "{" or "}". (Per byte: below 0x20 when subtracting 0x20 borrows into the high bit of a byte that
// had it clear; a byte equal to c when it is zero after an exclusive or with c.) A borrow may also
// mark a byte after a marked one, never the first marked byte itself: only that one is used.
std::uint64_t bytesToWrite(std::uint64_t w)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
    const auto zeroByte = [](std::uint64_t v) { return (v - Ones) & ~v & Highs; };
    const std::uint64_t below20 = (w - 0x20 * Ones) & ~w & Highs;
    return (w & Highs) | below20 | zeroByte(w ^ ('\\' * Ones)) | zeroByte(w ^ ('{' * Ones)) |
           zeroByte(w ^ ('}' * Ones));
}

// The paragraph of `line` written into `out`, which has room for it (paragraphLength); returns
// its size.
std::size_t writeParagraph(char* out, std::string_view line)
{
    static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
    char* p = out;
    std::size_t i = 0;
    // Most of a line is letters, digits and spaces, which stand for themselves: eight bytes are
    // copied at once, and the copy counts up to the first of them that needs its form.
    while (i + 8 <= line.size()) {
        std::uint64_t w;
        std::memcpy(&w, line.data() + i, 8);
        std::memcpy(p, &w, 8);
        const std::uint64_t marked = bytesToWrite(w);
        if (marked == 0) {
            p += 8;
            i += 8;
            continue;
        }
        const std::size_t plain = std::size_t(__builtin_ctzll(marked)) / 8;
        p = writeForms(p + plain, line.data() + i + plain, line.data() + i + plain + 1);
        i += plain + 1;
    }
    p = writeForms(p, line.data() + i, line.data() + line.size());
    p = std::copy(Par.begin(), Par.end(), p);
    return std::size_t(p - out);
}

} // namespace

std::string listingParagraph(std::string_view line)
{
    std::string out(paragraphLength(line.size()), '\0');
    out.resize(writeParagraph(out.data(), line));
    return out;
}

void ListingDocument::create(const std::string& path)
{
    file_.create(path);
    file_.writeLine(ListingDocumentOpening);
}

void ListingDocument::writeLine(std::string_view line)
{
    // The paragraph is made where the file gathers its lines.
    file_.endLine(writeParagraph(file_.lineRoom(paragraphLength(line.size())), line));
}

void ListingDocument::finish()
{
    file_.writeLine(ListingDocumentClosing);
    file_.close();
}

void ListingDocument::closeUnfinished() noexcept
{
    try {
        if (file_.isOpen())
            file_.close();
    } catch (...) {
    }
}

} // namespace torvena
