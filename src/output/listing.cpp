#include "output/listing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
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
// number beside it. Made once per listing, with room for every record the file holds, and dropped
// whole after it: a few large blocks however many entries there are.
struct GatheredKeys {
    PackedKeys keys;
    std::vector<std::int32_t> recNos;
};

// A club code as the club list knows it: brought to its width with spaces.
struct PaddedCode {
    char bytes[ClubCodeWidth];
    std::string_view view() const { return {bytes, sizeof bytes}; }
    void set(std::string_view code)
    {
        const std::string_view text = part(code, 0, ClubCodeWidth);
        if (!text.empty()) // an empty view may point nowhere
            std::memcpy(bytes, text.data(), text.size());
        std::memset(bytes + text.size(), ' ', ClubCodeWidth - text.size());
    }
};

// First pass: one key per active entry, in file order, built where it is kept. A club's entries
// mostly follow each other in the file (a club enters in sittings), so the club part coded last
// is kept for as long as the code stays the same: one look-up per run of a club's entries, and
// nothing kept that the club list's own index already holds.
void collectKeys(EntriesFile& entries, const IValueList& clubs, GatheredKeys& gathered)
{
    const std::size_t records = std::size_t(std::max<std::int64_t>(entries.recordCount() - 1, 0));
    gathered.keys = PackedKeys(records);
    gathered.keys.reserveBytes(records * ListingKeyLength);
    gathered.recNos.reserve(records);

    PaddedCode code{}, lastCode{};
    char clubPart[ClubNameWidth]; // the club part of the keys of the club at hand
    bool looked = false;
    entries.enumerateEntries([&](std::int32_t recNo) {
        const TEntryForm& e = entries.EntryBuffer.entry;
        if (e.EntryActive == 0)
            return;
        code.set(e.ClubCode.view());
        if (!looked || code.view() != lastCode.view()) {
            const std::string clubCode(code.view());
            const std::optional<std::string> clubName = clubs.valueOf(clubCode);
            putListingKeyClub(clubPart, clubName ? ClubValue::Name.in(*clubName) : std::string_view(clubCode));
            lastCode = code;
            looked = true;
        }
        std::string& bytes = gathered.keys.open();
        bytes.append(clubPart, ClubNameWidth);
        bytes.resize(bytes.size() + AthleteNameWidth + AthleteBornWidth);
        putListingKeyAthlete(bytes.data() + bytes.size() - ListingKeyLength, e.AthleteName.view(),
                             e.AthleteBorn.view());
        gathered.keys.close();
        gathered.recNos.push_back(recNo);
    });
}

// What an entry line shows of its discipline after the born text, by the code as stored, made
// once per code the listing meets: the discipline's name, two spaces and the first characters of
// its category, each as much of it as the look-up list's value holds.
class DisciplineTexts {
public:
    explicit DisciplineTexts(const IValueList& disciplines) : disciplines_(disciplines) {}

    // The text of the code's discipline, or null when the list has none.
    const std::string* textOf(std::string_view code)
    {
        return known_.find(code, [this](std::string_view c) -> std::optional<std::string> {
            const std::optional<std::string> value = disciplines_.valueOf(std::string(c));
            if (!value)
                return std::nullopt;
            std::string text(DisciplineValue::Name.in(*value));
            text.append(EntryCategory.offset - EntryDiscName.end(), ' ');
            text += DisciplineValue::ListedCategory.in(*value);
            return text;
        });
    }

private:
    const IValueList& disciplines_;
    DisciplineCodes<std::string> known_;
};

// What the second pass takes of each listed entry's record: its discipline code as stored. The
// records are read again in file order, in the file's large reads, and only the codes are kept. A
// record that could not be read fails the listing when its entry's turn comes in the sorted order,
// as reading it by its number would have then.
struct Rereads {
    std::vector<decltype(TEntryForm::DiscCode)> discCodes; // as GatheredKeys::recNos
    std::size_t readUpTo = 0;                              // entries [0, readUpTo) were read again
    std::exception_ptr failure;                            // why the rest were not
};

Rereads readAgain(EntriesFile& entries, const std::vector<std::int32_t>& recNos)
{
    Rereads r;
    r.discCodes.resize(recNos.size());
    try {
        // Up to the last listed entry: nothing after it is asked of the file.
        entries.enumerateEntries(recNos.back(), [&](std::int32_t recNo) {
            if (r.readUpTo < recNos.size() && recNo == recNos[r.readUpTo])
                r.discCodes[r.readUpTo++] = entries.EntryBuffer.entry.DiscCode;
        });
    } catch (const IoError&) {
        r.failure = std::current_exception();
    }
    // A file that another program cut short since the first pass no longer holds the rest.
    if (r.readUpTo < recNos.size() && !r.failure)
        r.failure = std::make_exception_ptr(IoError(io::ReadBeyondEnd));
    return r;
}

// Second pass: the entries in `order`, club block by club block. Each line is made in one room of
// fixed size, the fields at their places.
void writeEntries(EntriesFile& entries, const IValueList& disciplines, const GatheredKeys& gathered,
                  const std::vector<std::uint32_t>& order, ListingDocument& out)
{
    constexpr std::size_t NameAt = ClubNameWidth, BornAt = ClubNameWidth + AthleteNameWidth;
    const std::string separator(SeparatorWidth, '-');
    char club[ClubNameWidth], name[AthleteNameWidth]; // decoded from the keys met so far
    char line[SeparatorWidth + 64];
    const char* prevKey = nullptr;
    DisciplineTexts discTexts(disciplines);

    const Rereads records = readAgain(entries, gathered.recNos);

    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t k = order[i];
        if (k >= records.readUpTo)
            std::rethrow_exception(records.failure);
        const char* key = gathered.keys[k].data();

        // A part coded as in the previous key decodes as it did; only a part that changed is
        // decoded again. Parts coded differently may still decode alike, so the texts decide.
        bool newClub = prevKey == nullptr;
        if (newClub || std::memcmp(key, prevKey, ClubNameWidth) != 0) {
            char decoded[ClubNameWidth];
            std::memcpy(decoded, key, ClubNameWidth);
            RSort_aft(decoded, decoded + ClubNameWidth);
            if (newClub || std::memcmp(decoded, club, ClubNameWidth) != 0) {
                newClub = true;
                std::memcpy(club, decoded, ClubNameWidth);
            }
        }
        // A further entry of the athlete just listed (same name and born text in the same club
        // block) shows spaces for the name and the born text.
        bool sameAthlete = !newClub && std::memcmp(key + BornAt, prevKey + BornAt, AthleteBornWidth) == 0;
        if (newClub || std::memcmp(key + NameAt, prevKey + NameAt, AthleteNameWidth) != 0) {
            char decoded[AthleteNameWidth];
            std::memcpy(decoded, key + NameAt, AthleteNameWidth);
            RSort_aft(decoded, decoded + AthleteNameWidth);
            if (newClub || std::memcmp(decoded, name, AthleteNameWidth) != 0) {
                sameAthlete = false;
                std::memcpy(name, decoded, AthleteNameWidth);
            }
        }

        if (newClub) {
            out.writeLine("");
            out.writeLine(separator);
            out.writeLine(std::string_view(club, ClubNameWidth));
        }

        std::memset(line, ' ', EntryDiscName.offset);
        if (!sameAthlete) {
            std::memcpy(line + EntryName.offset, name, AthleteNameWidth);
            std::memcpy(line + EntryBorn.offset, key + BornAt, AthleteBornWidth);
        }
        std::size_t size = EntryDiscName.offset;
        const std::string_view discCode = records.discCodes[k].view();
        if (!discCode.empty()) {
            if (const std::string* disc = discTexts.textOf(discCode)) {
                std::memcpy(line + size, disc->data(), disc->size());
                size += disc->size();
            }
        }
        out.writeLine(std::string_view(line, size));
        prevKey = key;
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
