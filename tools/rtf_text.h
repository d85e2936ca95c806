#pragma once
// The text of an RTF document read back, line by line, as bytes of the document's code page:
// what a word processor shows of the listing, for the tools and the tests.
//
// The reader is strict about the document's form and lenient, as RTF asks of every reader, about
// words it does not know:
//   - the document begins with {\rtf1 and ends where that group closes (only white space may
//     follow); groups are balanced; \'hh has two hex digits; a control word has at most 32
//     letters and a parameter within 32 bits; \* stands only at the start of a group; the text
//     holds no control character but tab, CR and LF; a backslash stands only before a letter, a
//     line end or one of \ { } ' ~ - _ * : |. Anything else is an RtfError;
//   - a control word it does not know is passed over, and so is every group that holds no text
//     of the document: a group that begins with \*, and the font, colour and style tables, the
//     information group, pictures, objects, headers, footers, footnotes, annotations and field
//     instructions; \binN skips its N bytes.
//
// Text: every byte outside a control word (CR and LF are not text); \'hh is the byte hh; \\, \{
// and \} are the characters themselves; \~ is the no-break space 0xA0, \_ a hyphen, \tab a tab;
// \- (an optional hyphen) is nothing. \par, \sect, \line and a backslash before a line end end a
// line; text after the last of them, if there is any, is a last line. \uN is passed over and the
// characters after it that stand in for it in the code page are read, as a reader of the code page
// alone does.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace torvena {

// A document that is not RTF of the form above; `offset` is where the reader stopped.
class RtfError : public std::runtime_error {
public:
    RtfError(std::size_t offset, const std::string& what);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

struct RtfText {
    // \ansicpgN; without it the character set's: \ansi 1252, \mac 10000, \pc 437, \pca 850.
    int codePage = 1252;
    std::vector<std::string> lines;

    // Every line followed by `lineEnd`.
    std::string joined(std::string_view lineEnd) const;
};

// Throws RtfError.
RtfText readRtfText(std::string_view document);

} // namespace torvena
