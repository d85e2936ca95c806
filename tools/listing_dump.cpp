/*
 * Prints the text of an RTF document as UTF-8. dumpListing loads the file into memory through the
 * FileApi, has readRtfText split it into lines of code page bytes, accepts code page 1250 only,
 * and converts each line with visibleText. The name and word checks look at strings alone and open
 * nothing.
 */
#include "listing_dump.h"

#include "data/errors.h"
#include "data/organiser_files.h"
#include "data_text.h"
#include "output/listing.h"
#include "rtf_text.h"

namespace torvena {

namespace {

std::string_view baseName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string wholeFile(FileApi& api, const std::string& path)
{
    FileApi::Handle h = FileApi::NoHandle;
    if (const int rc = api.openReadWrite(path, h, FileApi::Links::Follow))
        throw IoError(rc);
    std::string bytes;
    int rc = 0;
    std::uint64_t size = 0;
    if (!(rc = api.sizeOf(h, size))) {
        bytes.resize(std::size_t(size));
        for (std::size_t at = 0; !rc && at < bytes.size();) {
            std::size_t done = 0;
            rc = api.readAt(h, at, bytes.data() + at, bytes.size() - at, done);
            // A read that succeeds with no bytes would leave `at` unchanged and repeat the loop
            // for ever.
            if (!rc && done == 0)
                rc = io::ReadBeyondEnd; // the file got shorter
            at += done;
        }
    }
    // The handle is closed after a failed read too, so the throw waits until here; the read's code
    // wins over the close's.
    const int closed = api.close(h);
    if (rc || closed)
        throw IoError(rc ? rc : closed);
    return bytes;
}

} // namespace

bool isListingFileName(std::string_view path) { return equalIgnoringAsciiCase(baseName(path), ListingFileName); }

bool isListingKindWord(std::string_view word) { return equalIgnoringAsciiCase(word, "listing"); }

void dumpListing(FileApi& api, const CodePage& codePage, const std::string& path, std::ostream& out)
{
    const RtfText text = readRtfText(wholeFile(api, path));
    if (text.codePage != 1250)
        throw ListingCodePageError("the document is in code page " + std::to_string(text.codePage) +
                                   ", a listing is in 1250");
    // Collected in full first, so a conversion that throws leaves no partial text in `out`.
    std::string utf8;
    for (const std::string& line : text.lines) {
        utf8 += visibleText(codePage, line);
        utf8 += '\n';
    }
    out << utf8;
}

} // namespace torvena
