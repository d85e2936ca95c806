#include "output/listing.h"

#include <memory>
#include <optional>
#include <string_view>

#include "data/organiser_files.h"
#include "data/text_fields.h"
#include "editing/line_layouts.h"
#include "output/listing_document.h"
#include "sort/key_list.h"
#include "sort/keys.h"

namespace torvena {

namespace {

// The entry line: five spaces, the athlete's name, three spaces, the born text, three spaces, then,
// when the discipline is known, its name, two spaces and the first characters of its category.
constexpr LineField EntryName{5, AthleteNameWidth};
constexpr LineField EntryBorn{28, AthleteBornWidth};
constexpr LineField EntryDiscName{39, DisciplineValue::Name.width};
constexpr LineField EntryCategory{61, DisciplineValue::ListedCategory.width};
// The line under which a club's block begins is as long as a full entry line.
constexpr std::size_t SeparatorWidth = EntryCategory.end();

// "Opis prihlášky" in Windows-1250.
constexpr const char* ListingTitle = "Opis prihl\xE1\x9Aky";

std::string raceLine(const TEntryHeaderForm& header)
{
    std::string line(header.RaceName.view());
    line += ' ';
    line += header.RaceExtra.view();
    line += "  ";
    line += header.RaceFrom.view();
    return line;
}

// First pass: one key per active entry, in file order. The fields are brought to their widths in
// EntryBuffer itself, as every reader of the entries file does; nothing is written back.
// The value lists look a key up through an index of their own; remembering the answers here as
// well would build and tear down a second index as large as the club list at every listing.
void collectKeys(EntriesFile& entries, const IValueList& clubs, SortRecList& SortList)
{
    SortRec working;
    entries.enumerateEntries([&](std::int32_t recNo) {
        TEntryForm& e = entries.EntryBuffer.entry;
        if (e.EntryActive == 0)
            return;
        e.ClubCode.padRight();
        const std::string clubCode = e.ClubCode.str();
        const std::optional<std::string> clubName = clubs.valueOf(clubCode);
        e.AthleteName.padRight();
        e.AthleteBorn.padRight();
        working.Key = listingKey(clubName ? ClubValue::Name.in(*clubName) : std::string_view(clubCode),
                                 e.AthleteName.view(), e.AthleteBorn.view());
        working.RecNo = recNo;
        SortList.append(std::make_unique<SortRec>(std::move(working)));
    });
}

// Two keys whose characters [from, from + count) agree.
bool samePart(const std::string& a, const std::string& b, std::size_t from, std::size_t count)
{
    return part(a, from, count) == part(b, from, count);
}

// Second pass: the sorted entries, club block by club block.
void writeEntries(EntriesFile& entries, const IValueList& disciplines, SortRecList& SortList, ListingDocument& out)
{
    const std::string separator(SeparatorWidth, '-');
    std::string prevKey, prevName, prevBorn;
    std::string club, name; // decoded from the key of the item at hand
    LineBuilder line;

    for (std::size_t i = 0; i < SortList.size(); ++i) {
        // The item leaves the list here and is released at the end of this round.
        const std::unique_ptr<SortRec> item = SortList.replace(i, nullptr);
        entries.readRecord(item->RecNo);
        const std::string& key = item->Key;

        // A part coded as in the previous key decodes as it did; only a part that changed is
        // decoded again. Parts coded differently may still decode alike, so the texts decide.
        bool newClub = i == 0;
        if (i == 0 || !samePart(key, prevKey, 0, ClubNameWidth)) {
            std::string decodedClub = listingKeyClubName(key);
            newClub = newClub || decodedClub != club;
            club = std::move(decodedClub);
        }
        if (i == 0 || !samePart(key, prevKey, ClubNameWidth, AthleteNameWidth))
            name = listingKeyAthleteName(key);
        const std::string born = listingKeyBorn(key);

        if (newClub) {
            out.writeLine("");
            out.writeLine(separator);
            out.writeLine(club);
            prevName.clear();
        }

        // A further entry of the athlete just listed shows spaces for the name and the born text.
        line.clear();
        if (name != prevName || born != prevBorn)
            line.put(EntryName, name).put(EntryBorn, born);
        line.skipTo(EntryDiscName);
        const std::string discCode = entries.EntryBuffer.entry.DiscCode.str();
        if (!discCode.empty()) {
            if (const std::optional<std::string> disc = disciplines.valueOf(discCode)) {
                line.put(EntryDiscName, DisciplineValue::Name.in(*disc))
                    .put(EntryCategory, DisciplineValue::ListedCategory.in(*disc));
            }
        }
        out.writeLine(line.str());

        prevKey = key;
        prevName = name;
        prevBorn = born;
    }
}

} // namespace

bool writeEntriesListing(FileApi& api, const std::string& folder, EntriesFile& entries, const IValueList& VListOdd,
                         const IValueList& VListDisc)
{
    ListingDocument out(api);
    SortRecList SortList;
    try {
        out.create(pathIn(folder, ListingFileName));

        entries.readHeader();
        out.writeLine(raceLine(entries.EntryBuffer.header));
        out.writeLine("");
        out.writeLine(ListingTitle);

        collectKeys(entries, VListOdd, SortList);
        if (!SortList.empty()) {
            SortList.sort();
            writeEntries(entries, VListDisc, SortList, out);
        }

        SortList.clear();
        out.finish();
        return true;
    } catch (...) {
        out.closeUnfinished();
        SortList.clear();
        return false;
    }
}

} // namespace torvena
