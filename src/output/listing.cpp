#include "output/listing.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "data/organiser_files.h"
#include "data/text_file.h"
#include "sort/key_list.h"
#include "sort/keys.h"

namespace torvena {

namespace {

constexpr std::size_t IndentWidth = 5;
constexpr std::size_t GapWidth = 3;       // after the name and after the born text
constexpr std::size_t DiscNameWidth = 20; // value characters 1-20 of a discipline line
constexpr std::size_t CategoryOffset = 20;
constexpr std::size_t CategoryShown = 18; // value characters 21-38
constexpr std::size_t SeparatorWidth = 79;

// "Opis prihlášky" in Windows-1250.
constexpr const char* ListingTitle = "Opis prihl\xE1\x9Aky";

// Characters [from, from + count) of `s`, or as many of them as it has.
std::string_view slice(std::string_view s, std::size_t from, std::size_t count)
{
    return from >= s.size() ? std::string_view() : s.substr(from, count);
}

// Look-ups in a value list, remembered per key: an entries file has many entries per club and
// per discipline, and a list's look-up may cost as much as a walk over its lines.
class Lookup {
public:
    explicit Lookup(const IValueList& list) : list_(list) {}

    const std::optional<std::string>& valueOf(const std::string& key)
    {
        auto it = seen_.find(key);
        if (it == seen_.end())
            it = seen_.emplace(key, list_.valueOf(key)).first;
        return it->second;
    }

private:
    const IValueList& list_;
    std::unordered_map<std::string, std::optional<std::string>> seen_;
};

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
void collectKeys(EntriesFile& entries, Lookup& clubs, SortRecList& SortList)
{
    SortRec working;
    entries.enumerateEntries([&](std::int32_t recNo) {
        TEntryForm& e = entries.EntryBuffer.entry;
        if (e.EntryActive == 0)
            return;
        e.ClubCode.padRight();
        const std::string clubCode = e.ClubCode.str();
        const std::optional<std::string>& clubName = clubs.valueOf(clubCode);
        e.AthleteName.padRight();
        e.AthleteBorn.padRight();
        working.Key = listingKey(clubName ? *clubName : clubCode, e.AthleteName.view(), e.AthleteBorn.view());
        working.RecNo = recNo;
        SortList.append(std::make_unique<SortRec>(std::move(working)));
    });
}

// Second pass: the sorted entries, club block by club block.
void writeEntries(EntriesFile& entries, Lookup& disciplines, SortRecList& SortList, TextFile& out)
{
    const std::string separator(SeparatorWidth, '-');
    const std::string repeatedAthlete(AthleteNameWidth + GapWidth + AthleteBornWidth + GapWidth, ' ');
    std::string prevClub, prevName, prevBorn;
    std::string line;

    for (std::size_t i = 0; i < SortList.size(); ++i) {
        // The item leaves the list here and is released at the end of this round.
        const std::unique_ptr<SortRec> item = SortList.replace(i, nullptr);
        entries.readRecord(item->RecNo);

        std::string club = listingKeyClubName(item->Key);
        std::string name = listingKeyAthleteName(item->Key);
        std::string born = listingKeyBorn(item->Key);

        if (club != prevClub) {
            out.writeLine("");
            out.writeLine(separator);
            out.writeLine(club);
            prevName.clear();
        }

        line.assign(IndentWidth, ' ');
        if (name == prevName && born == prevBorn) {
            line += repeatedAthlete;
        } else {
            line += name;
            line.append(GapWidth, ' ');
            line += born;
            line.append(GapWidth, ' ');
        }
        const std::string discCode = entries.EntryBuffer.entry.DiscCode.str();
        if (!discCode.empty()) {
            if (const std::optional<std::string>& disc = disciplines.valueOf(discCode)) {
                line += slice(*disc, 0, DiscNameWidth);
                line += "  ";
                line += slice(*disc, CategoryOffset, CategoryShown);
            }
        }
        out.writeLine(line);

        prevClub = std::move(club);
        prevName = std::move(name);
        prevBorn = std::move(born);
    }
}

} // namespace

bool writeEntriesListing(FileApi& api, const std::string& folder, EntriesFile& entries, const IValueList& VListOdd,
                         const IValueList& VListDisc)
{
    TextFile out(api);
    SortRecList SortList;
    try {
        out.create(pathIn(folder, ListingFileName));

        entries.readHeader();
        out.writeLine(raceLine(entries.EntryBuffer.header));
        out.writeLine("");
        out.writeLine(ListingTitle);

        Lookup clubs(VListOdd);
        collectKeys(entries, clubs, SortList);
        if (!SortList.empty()) {
            SortList.sort();
            Lookup disciplines(VListDisc);
            writeEntries(entries, disciplines, SortList, out);
        }

        SortList.clear();
        out.close();
        return true;
    } catch (...) {
        try {
            if (out.isOpen())
                out.close();
        } catch (...) {
        }
        SortList.clear();
        return false;
    }
}

} // namespace torvena
