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

// Appends the paragraph of `line` to `out`. Each byte's form is written whole into room made for
// the longest paragraph the line can give, and the end moves on by its size: a listing writes a
// hundred thousand lines.
void appendParagraph(std::string& out, std::string_view line)
{
    static constexpr std::string_view Par = "\\par";
    const std::size_t at = out.size();
    out.resize(at + 4 * line.size() + Par.size());
    char* p = out.data() + at;
    for (const char c : line) {
        const ByteForm& f = ByteForms[static_cast<unsigned char>(c)];
        std::memcpy(p, f.bytes, 4);
        p += f.size;
    }
    p = std::copy(Par.begin(), Par.end(), p);
    out.resize(std::size_t(p - out.data()));
}

} // namespace

std::string listingParagraph(std::string_view line)
{
    std::string out;
    appendParagraph(out, line);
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
    paragraph_.clear();
    appendParagraph(paragraph_, line);
    file_.writeLine(paragraph_);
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
