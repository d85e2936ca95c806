#include "output/listing_document.h"

namespace torvena {

std::string listingParagraph(std::string_view line)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(line.size() + line.size() / 2 + 4);
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20) {
            out += ' ';
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (b >= 0x80) {
            out += "\\'";
            out += Hex[b >> 4];
            out += Hex[b & 0xF];
        } else {
            out += c;
        }
    }
    out += "\\par";
    return out;
}

void ListingDocument::create(const std::string& path)
{
    file_.create(path);
    file_.writeLine(ListingDocumentOpening);
}

void ListingDocument::writeLine(std::string_view line) { file_.writeLine(listingParagraph(line)); }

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
