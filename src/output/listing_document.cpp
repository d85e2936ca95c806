#include "output/listing_document.h"

#include <algorithm>
#include <array>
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

// The paragraph of `line` written into `out`, which has room for the longest paragraph the line
// can give; returns its size. Each byte's form is written whole and the end moves on by its size: a
// listing writes a hundred thousand lines.
constexpr std::string_view Par = "\\par";
std::size_t paragraphLength(std::size_t lineSize) { return 4 * lineSize + Par.size(); }

std::size_t writeParagraph(char* out, std::string_view line)
{
    char* p = out;
    for (const char c : line) {
        const ByteForm& f = ByteForms[static_cast<unsigned char>(c)];
        std::memcpy(p, f.bytes, 4);
        p += f.size;
    }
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
    // One buffer for every paragraph: it keeps its room from line to line.
    if (paragraph_.size() < paragraphLength(line.size()))
        paragraph_.resize(paragraphLength(line.size()));
    file_.writeLine(std::string_view(paragraph_.data(), writeParagraph(paragraph_.data(), line)));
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
