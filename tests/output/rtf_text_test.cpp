// The RTF reader behind the tools and the listing tests: the text of documents of the listing's
// form and of the RTF word processors write, the documents it refuses, and the listing's
// paragraphs read back for every byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/listing_document.h"
#include "rtf_text.h"

namespace torvena::output_test {
namespace {

using Lines = std::vector<std::string>;

TEST(RtfText, ReadsTheTextOfADocument)
{
    struct Case {
        const char* what;
        std::string document;
        Lines lines;
        int codePage;
    };
    const Case cases[] = {
        {"the listing's form",
         "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset238\\fprq1 Courier New;}}\\pard\\f0\\fs20\r\n"
         "Opis prihl\\'e1\\'9aky\\par\r\n\\par\r\n     Kov\\'C1\\'C8\\par\r\n}\r\n",
         {"Opis prihl\xE1\x9Aky", "", "     Kov\xC1\xC8"},
         1250},
        {"escaped braces and backslash", "{\\rtf1 a\\{b\\}c\\\\d\\par}", {"a{b}c\\d"}, 1252},
        {"one space after a control word belongs to it, a second is text",
         "{\\rtf1\\ansi \\b  x\\b0\\par}", {" x"}, 1252},
        {"a line end ends a control word and is no text", "{\\rtf1\\pard\r\n2009\\par\r\n  x\\par}", {"2009", "  x"}, 1252},
        {"negative parameters", "{\\rtf1\\fi-360\\li720 x\\par}", {"x"}, 1252},
        {"text after the last paragraph mark is a line of its own", "{\\rtf1 a\\par b}", {"a", "b"}, 1252},
        {"formatting groups keep their text", "{\\rtf1 a{\\b b{\\i c}}d\\par}", {"abcd"}, 1252},
        {"tables, information and destinations hold no text",
         "{\\rtf1\\mac{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}"
         "{\\info{\\title T}{\\author A}}{\\*\\generator W {x};}{\\header head\\par}{\\*\\unknown y}z\\par}",
         {"z"},
         10000},
        {"a picture's binary data may hold braces", "{\\rtf1{\\pict\\bin4 }{\\'}x\\par}", {"x"}, 1252},
        {"fields show their result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}\\par}", {"link"}, 1252},
        {"line breaks, tabs and special characters",
         "{\\rtf1\\pc a\\line b\\tab c\\~d\\_e\\-f\\\nG\\sect H}", {"a", "b\tc\xA0" "d-ef", "G", "H"}, 437},
        {"a Unicode character is read as its stand-in", "{\\rtf1\\ansicpg1250\\uc1\\u269\\'e8\\u8364 ?\\par}",
         {"\xE8?"}, 1250},
        {"upper-case hex digits", "{\\rtf1\\ansicpg1250 \\'8A\\'9a\\par}", {"\x8A\x9A"}, 1250},
        {"white space after the end", "{\\rtf1 x}\r\n \t", {"x"}, 1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RtfText text;
        // The result is assigned inside the macro, so text is declared before it. A throw here
        // ends the whole test, and the cases after it do not run.
        ASSERT_NO_THROW(text = readRtfText(c.document));
        EXPECT_EQ(text.lines, c.lines);
        EXPECT_EQ(text.codePage, c.codePage);
    }
}

TEST(RtfText, RefusesWhatIsNotAWholeRtfDocument)
{
    struct Case {
        const char* what;
        std::string document;
        std::size_t offset;
    };
    // Offsets count bytes from 0 and point at the backslash of the refused control word, at the
    // first byte that may not stand there, or at the document's length when it is cut short: 29
    // for the unfinished listing. 4294967296 has only ten digits, so it tests the range and not
    // the digit limit. The document with a NUL is built with an explicit length of 11, as it would
    // otherwise end at that byte.
    const Case cases[] = {
        {"plain text", "Opis prihl\xE1\x9Aky\r\n", 0},
        {"another version", "{\\rtf2 x}", 1},
        {"another word", "{\\rtfx x}", 1},
        {"cut inside its groups (an unfinished listing)", "{\\rtf1{\\fonttbl{\\f0 C;}}x\\par", 29},
        {"text after the end", "{\\rtf1 x}y", 9},
        {"an unbalanced closing brace", "{\\rtf1 x}}", 9},
        {"one hex digit", "{\\rtf1 \\'4x}", 7},
        {"no hex digit at the end", "{\\rtf1 \\'", 7},
        {"\\* inside a group", "{\\rtf1 {\\b x\\*\\y z}}", 12},
        {"a control character", std::string("{\\rtf1 a\0b}", 11), 8},
        {"a backslash at the end", "{\\rtf1 x\\", 8},
        {"a backslash before a digit", "{\\rtf1 \\1x}", 7},
        {"a control word of 33 letters", "{\\rtf1 \\" + std::string(33, 'a') + " x}", 7},
        {"a parameter of 11 digits", "{\\rtf1\\li12345678901 x}", 6},
        {"a parameter beyond 32 bits", "{\\rtf1\\li4294967296 x}", 6},
        {"\\bin longer than the rest", "{\\rtf1{\\pict\\bin99 x}}", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readRtfText(c.document);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run; an exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "read without an error";
        } catch (const RtfError& e) {
            EXPECT_EQ(e.offset(), c.offset) << e.what();
        }
    }
}

// Every byte in a line, also where a control word could swallow it: at the start (after the
// previous \par and its line end), and after a backslash, a brace and a digit.
TEST(ListingDocumentText, EveryLineReadsBackAsItWasWithControlCharactersAsSpaces)
{
    // Several of these look like RTF themselves; "\par" has to come back as four characters and
    // not as a paragraph end.
    std::vector<std::string> lines = {"", " ", "  two spaces first", "trailing   ", "1. line", "\\par", "{\\b x}",
                                      "\\'e1", "-"};
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    lines.push_back(all);
    // The "9" directly after the byte would be drawn into a control word's parameter if the
    // paragraph's escaping left one open.
    for (int b = 0; b < 256; ++b)
        lines.push_back(std::string(1, char(b)) + "9x");
    // Each byte at each place of a longer line, among letters, which eight at a time stand for
    // themselves.
    for (int b = 0; b < 256; ++b) {
        // The base line has 17 letters, so the byte visits each position of two full groups of
        // eight and the single place after them, 4352 lines in all.
        for (std::size_t at = 0; at < 17; ++at) {
            std::string line = "abcdefghijklmnopq";
            line[at] = char(b);
            lines.push_back(line);
        }
    }

    std::string document = std::string(ListingDocumentOpening) + "\r\n";
    // The CR LF after each paragraph only lays out the document; the reader must not turn it into
    // text or into extra lines.
    for (const std::string& line : lines)
        document += listingParagraph(line) + "\r\n";
    document += std::string(ListingDocumentClosing) + "\r\n";

    const RtfText text = readRtfText(document);
    EXPECT_EQ(text.codePage, 1250);
    // This has to be fatal because the loop below indexes text.lines by the positions of lines. It
    // also catches a CR or LF byte that split its line in two.
    ASSERT_EQ(text.lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string shown = lines[i];
        // The cast matters where char is signed: 0xE1 would be negative there, compare below 0x20
        // and be expected as a space. Tab, CR, LF and NUL do become spaces, while 0x7F stays as it
        // is.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        EXPECT_EQ(text.lines[i], shown) << "line " << i;
    }
}

} // namespace
} // namespace torvena::output_test
