#pragma once
// The entries listing torvena.rtf: every active entry of every club in the entries file, grouped
// by club and sorted by club name, athlete's name and born text in the program's collation. The
// file is an RTF document whose text is the listing, one paragraph a line, in Windows-1250
// (output/listing_document.h); its lines are:
//
//   race line            RaceName + " " + RaceExtra + "  " + RaceFrom, each at its stored length
//   (empty)
//   Opis prihlášky
//   then per club:       (empty), 79 "-", the club name (40 characters)
//     per entry:         5 spaces, name (20), 3 spaces, born (8), 3 spaces,
//                        and when the discipline code is known: discipline name (20), 2 spaces,
//                        the first 18 characters of the category
//
// A further entry of the athlete just listed (same name and born text, same club block) shows 34
// spaces instead of name and born text. Names are printed from the sort keys, so a character the
// collation does not know is printed as a space. A club code that the club list does not know
// stands, padded to 40, for the club's name. A control character (CR, LF, NUL, ...) that an
// organiser's text brings into a line is shown as a space, so that every line stays one line.
// There is no limit on the number of entries listed.
#include <string>

#include "data/entries_file.h"
#include "data/file_api.h"
#include "ui/control_faces.h"

namespace torvena {

inline constexpr const char* ListingFileName = "torvena.rtf";

// What the user is told when a listing fails, most often because the word processor still holds
// the previous one open (Windows-1250 bytes): "Nemôžem pokračovať, zrejme je spustený opis
// prihlášok vo Worde", in a message dialog with this caption.
inline constexpr const char* ListingFailedText =
    "Nem\xF4\x9E" "em pokra\xE8ova\x9D, zrejme je spusten\xFD opis prihl\xE1\x9Aok vo Worde";
inline constexpr const char* ListingFailedCaption = "Error";
// What the user is told instead when another program moved, deleted or replaced torvena.rtf while
// the listing was written into it: "Iný program presunul alebo nahradil súbor torvena.rtf, kým doň
// Torvena písala opis prihlášok. Opis sa neotvoril; vypíšte ho znova."
inline constexpr const char* ListingReplacedText = "In\xFD program presunul alebo nahradil s\xFA"
                                                   "bor torvena.rtf, k\xFDm do\xF2 Torvena p\xEDsala opis "
                                                   "prihl\xE1\x9Aok. Opis sa neotvoril; vyp\xED\x9Ate ho znova.";

// Why a listing failed.
enum class ListingFailure { None, Other, FileReplaced };

// Writes torvena.rtf in `folder` from the entries file, reading it through its EntryBuffer: once
// in file order to collect the sort keys, then, after the sorting, once more for every listed
// entry's discipline code, again in file order and in large reads. `VListOdd` maps a 10-character
// club code to the club name, `VListDisc` a 3-character discipline code to the discipline name
// (20) and category (30). The entries file is only read; EntryBuffer is left holding one of the
// records read.
//
// Returns true when the listing is complete. On any failure of whatever kind the listing stops at
// once: the file is closed holding what was written so far, the document's opening and the
// paragraphs before the failure, without the closing brace (a listing file that could not be
// created stays as it was), and false is returned; the caller then tells the user
// ListingFailedText, or ListingReplacedText when `failure` says FileReplaced, and does not open the
// file. `failure`, when given, says why the listing failed (None when it did not).
bool writeEntriesListing(FileApi& api, const std::string& folder, EntriesFile& entries, const IValueList& VListOdd,
                         const IValueList& VListDisc, ListingFailure* failure = nullptr);

} // namespace torvena
