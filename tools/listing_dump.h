#pragma once
// Printing the listing torvena.rtf as the word processor shows its text: read with the program's
// own RTF reader (rtf_text.h), converted from Windows-1250 to UTF-8, one line of the
// listing a line of output, each ended with "\n". Control characters, which the program never
// writes into a listing, are shown as \xHH, as the data files' dump shows them.
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/file_api.h"
#include "platform/code_page.h"

namespace torvena {

// torvena.rtf in any folder (after a "/" or a "\"), ASCII letter case aside.
bool isListingFileName(std::string_view path);
// The word of the --kind option: "listing", ASCII letter case aside.
bool isListingKindWord(std::string_view word);

// A document in a code page other than the listing's 1250.
class ListingCodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the whole file first, then writes its text to `out`, converted through `codePage`, so that
// a file that cannot be read writes nothing. Throws IoError when the file cannot be opened or
// read, RtfError when it is not an RTF document, ListingCodePageError when it is not in code page
// 1250.
void dumpListing(FileApi& api, const CodePage& codePage, const std::string& path, std::ostream& out);

} // namespace torvena
