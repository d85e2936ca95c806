#include "output/listing.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/errors.h"
#include "data/organiser_files.h"
#include "data/text_fields.h"
#include "output/listing_document.h"
#include "sort/collation.h"
#include "sort/packed_keys.h"
#include "sort/keys.h"
#include "ui/discipline_codes.h"
#include "ui/line_layouts.h"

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

// The entries one listing gathers: every key back to back in one buffer, each entry's record
// number beside it. Made once per listing and dropped whole after it, a few large blocks however
// many entries there are.
struct GatheredKeys {
    PackedKeys keys;
    std::vector<std::int32_t> recNos;
};

// First pass: one key per active entry, in file order. The fields are brought to their widths in
// EntryBuffer itself, as every reader of the entries file does; nothing is written back.
// A club's entries mostly follow each other in the file (a club enters in sittings), so the club
// name found last is kept for as long as the code stays the same: one look-up per run of a club's
// entries, and nothing kept that the club list's own index already holds.
void collectKeys(EntriesFile& entries, const IValueList& clubs, GatheredKeys& gathered)
{
    std::string key; // the entry's key, built in the same room each time
    std::string clubCode;
    std::optional<std::string> clubName;
    bool looked = false;
    entries.enumerateEntries([&](std::int32_t recNo) {
        TEntryForm& e = entries.EntryBuffer.entry;
        if (e.EntryActive == 0)
            return;
        e.ClubCode.padRight();
        e.AthleteName.padRight();
        e.AthleteBorn.padRight();
        if (!looked || e.ClubCode.view() != clubCode) {
            clubCode.assign(e.ClubCode.view());
            clubName = clubs.valueOf(clubCode);
            looked = true;
            listingKey(key, clubName ? ClubValue::Name.in(*clubName) : std::string_view(clubCode), e.AthleteName.view(),
                       e.AthleteBorn.view());
        } else {
            // The club part as coded for the entry before.
            listingKeyAthlete(key, e.AthleteName.view(), e.AthleteBorn.view());
        }
        gathered.keys.open().append(key);
        gathered.keys.close();
        gathered.recNos.push_back(recNo);
    });
}

// The disciplines the listing met so far, by the code as stored.
class DisciplineNames {
public:
    explicit DisciplineNames(const IValueList& disciplines) : disciplines_(disciplines) {}

    // The value of the code's discipline, or null when the list has none.
    const std::string* valueOf(std::string_view code)
    {
        return known_.find(code, [this](std::string_view c) { return disciplines_.valueOf(std::string(c)); });
    }

private:
    const IValueList& disciplines_;
    DisciplineCodes<std::string> known_;
};

// Two keys whose characters [from, from + count) agree.
bool samePart(std::string_view a, std::string_view b, std::size_t from, std::size_t count)
{
    return part(a, from, count) == part(b, from, count);
}

// Second pass: the entries in `order`, club block by club block.
void writeEntries(EntriesFile& entries, const IValueList& disciplines, const GatheredKeys& gathered,
                  const std::vector<std::uint32_t>& order, ListingDocument& out)
{
    const std::string separator(SeparatorWidth, '-');
    std::string prevKey, prevName, prevBorn;
    std::string club, name; // decoded from the key of the item at hand
    LineBuilder line;
    DisciplineNames discNames(disciplines);

    // Each entry's record is read anew; the records are read together, in file order.
    std::vector<std::int32_t> recNos;
    recNos.reserve(order.size());
    for (const std::uint32_t k : order)
        recNos.push_back(gathered.recNos[k]);
    const GatheredRecords records = entries.gatherRecords(recNos);
    recNos = {};

    for (std::size_t i = 0; i < order.size(); ++i) {
        entries.readGathered(records, i);
        const std::string_view key = gathered.keys[order[i]];

        // A part coded as in the previous key decodes as it did; only a part that changed is
        // decoded again. Parts coded differently may still decode alike, so the texts decide.
        bool newClub = i == 0;
        if (i == 0 || !samePart(key, prevKey, 0, ClubNameWidth)) {
            std::string decodedClub = listingKeyClubName(key);
            newClub = newClub || decodedClub != club;
            club = std::move(decodedClub);
        }
        if (i == 0 || !samePart(key, prevKey, ClubNameWidth, AthleteNameWidth)) {
            // Decoded in place, in a text that keeps its room from entry to entry.
            name.assign(part(key, ClubNameWidth, AthleteNameWidth));
            RSort_aft(name);
        }
        const std::string_view born = part(key, ClubNameWidth + AthleteNameWidth, AthleteBornWidth);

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
        const std::string_view discCode = entries.EntryBuffer.entry.DiscCode.view();
        if (!discCode.empty()) {
            if (const std::string* disc = discNames.valueOf(discCode)) {
                line.put(EntryDiscName, DisciplineValue::Name.in(*disc))
                    .put(EntryCategory, DisciplineValue::ListedCategory.in(*disc));
            }
        }
        out.writeLine(line.str());

        prevKey = key;
        prevName = name;
        prevBorn.assign(born);
    }
}

} // namespace

bool writeEntriesListing(FileApi& api, const std::string& folder, EntriesFile& entries, const IValueList& VListOdd,
                         const IValueList& VListDisc, ListingFailure* failure)
{
    ListingDocument out(api);
    const auto failed = [&](ListingFailure why) {
        out.closeUnfinished();
        if (failure)
            *failure = why;
        return false;
    };
    if (failure)
        *failure = ListingFailure::None;
    try {
        out.create(pathIn(folder, ListingFileName));

        entries.readHeader();
        out.writeLine(raceLine(entries.EntryBuffer.header));
        out.writeLine("");
        out.writeLine(ListingTitle);

        {
            GatheredKeys gathered;
            collectKeys(entries, VListOdd, gathered);
            if (gathered.keys.size() != 0) {
                // Equal keys keep their file order.
                const std::vector<std::uint32_t> order = orderOfKeys(gathered.keys);
                writeEntries(entries, VListDisc, gathered, order, out);
            }
        }
        out.finish();
        return true;
    } catch (const FileReplacedError&) {
        return failed(ListingFailure::FileReplaced);
    } catch (...) {
        return failed(ListingFailure::Other);
    }
}

} // namespace torvena
