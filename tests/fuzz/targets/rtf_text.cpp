// The RTF reader over any bytes, and the listing's paragraphs read back through it.
//
// The input is taken twice. As a document: the reader either hands back its lines or refuses it
// with RtfError, nothing else; lines it hands back, written again as the listing writes its lines,
// read back the same, but for control characters, which are shown as spaces. As text: its lines
// ("\n" between them), written as a listing document, read back the same in the same way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "output/listing_document.h"
#include "rtf_text.h"

using namespace torvena;

namespace {

std::string document(const std::vector<std::string>& lines)
{
    std::string doc = std::string(ListingDocumentOpening) + "\r\n";
    for (const std::string& line : lines)
        doc += listingParagraph(line) + "\r\n";
    return doc + std::string(ListingDocumentClosing) + "\r\n";
}

std::vector<std::string> shown(std::vector<std::string> lines)
{
    for (std::string& line : lines)
        std::replace_if(line.begin(), line.end(), [](char c) { return std::uint8_t(c) < 0x20; }, ' ');
    return lines;
}

void expectRoundTrip(const std::vector<std::string>& lines)
{
    RtfText back;
    try {
        back = readRtfText(document(lines));
    } catch (const RtfError&) {
        FUZZ_CHECK(false, "the reader takes every listing document");
    }
    FUZZ_CHECK(back.codePage == 1250, "a listing document is in code page 1250");
    FUZZ_CHECK(back.lines == shown(lines), "every line reads back as written, control characters as spaces");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    bool read = false;
    RtfText text;
    try {
        text = readRtfText(input);
        read = true;
    } catch (const RtfError& e) {
        FUZZ_CHECK(e.offset() <= input.size(), "an error names a place inside the document");
    }
    if (read)
        expectRoundTrip(text.lines);

    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = input.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(input.substr(from, at - from));
    lines.push_back(input.substr(from));
    expectRoundTrip(lines);
    return 0;
}
