#pragma once
// torvena.rtf as the word processor gets it: an RTF document whose text is the listing, one
// paragraph per line. The texts stay the Windows-1250 bytes they are stored as; the document says
// so, so that the word processor shows every Slovak letter as it is.
//
// The file, line by line (each ended with CR LF, which RTF readers pass over):
//
//   ListingDocumentOpening
//   one paragraph per listing line: its text, then \par
//   }
//
// Within a paragraph the bytes 0x80-0xFF are written as \'hh (lower-case hex), "\", "{" and "}"
// with a backslash in front; every other byte stands for itself. A control character (0x00-0x1F)
// from an organiser's text would end or break the line, so it is written as a space.
#include <cstddef>
#include <string>
#include <string_view>

#include "data/file_api.h"
#include "data/text_file.h"

namespace torvena {

// RTF 1 in code page 1250, the one font of the document, the page and the characters:
//   \fonttbl   font 0 is Courier New with the Central European character set (238 = code page
//              1250), a monospaced face (\fmodern, fixed pitch) that every word processor on
//              Windows and Linux has or replaces by one of the same width, so the columns line up;
//   page       A4 (11906 x 16838 twips), 2 cm at the top and bottom, 1.5 cm at either side;
//   \fs20      10 point characters: a line of 79 (the separator and a full entry line) is
//              79 x 6 pt = 16.7 cm wide, within the 18 cm between the side margins.
inline constexpr std::string_view ListingDocumentOpening =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0"
    "{\\fonttbl{\\f0\\fmodern\\fcharset238\\fprq1 Courier New;}}"
    "\\paperw11906\\paperh16838\\margl851\\margr851\\margt1134\\margb1134"
    "\\pard\\plain\\f0\\fs20";
inline constexpr std::string_view ListingDocumentClosing = "}";

// One line of the listing as the text of its paragraph, \par included.
std::string listingParagraph(std::string_view line);

// Writes the document through a TextFile: the opening when the file is created, a paragraph per
// line, the closing brace at finish(). A document that fails half way is closed as it stands,
// without its closing brace: the file holds exactly what was written before the failure.
class ListingDocument {
public:
    // Every chunk's write first makes sure that the file is still the one at its name, a look-up
    // by name that costs some systems more than the write itself: a listing of a hundred thousand
    // entries (12 MB) goes out in a dozen chunks, not in two hundred.
    static constexpr std::size_t ChunkSize = 1024 * 1024;

    explicit ListingDocument(FileApi& api) : file_(api, ChunkSize) {}

    // Creates (or empties) the file and writes the opening. Throws IoError.
    void create(const std::string& path);
    // One line of the listing, as one paragraph. Throws IoError.
    void writeLine(std::string_view line);
    // Writes the closing brace and closes the file. Throws IoError.
    void finish();
    // Closes the file holding what was written so far; errors are swallowed.
    void closeUnfinished() noexcept;

private:
    TextFile file_;
};

} // namespace torvena
