#include "sort/keys.h"

#include <cstring>

#include "data/text_fields.h"
#include "sort/collation.h"

namespace torvena {

namespace {

// Writes `text` brought to `width` at `at`, coded as RSort_bef codes it when `code` is set. Keys
// are built in place: the listing builds one per entry, and temporary parts would cost an
// allocation each.
void putField(char* at, std::string_view text, std::size_t width, bool code)
{
    std::string_view field = part(text, 0, width);
    // The fields come padded with spaces; a space's code is the padding's, so that only the text
    // before them needs coding.
    if (code)
        field = field.substr(0, field.find_last_not_of(' ') + 1);
    if (!field.empty())
        std::memcpy(at, field.data(), field.size());
    if (code)
        RSort_bef(at, at + field.size());
    // The padding is spaces, or their code.
    std::memset(at + field.size(), code ? SortCodeTable[' '] : ' ', width - field.size());
}

// The same field appended to a key.
void appendField(std::string& key, std::string_view text, std::size_t width, bool code)
{
    const std::size_t at = key.size();
    key.resize(at + width);
    putField(key.data() + at, text, width, code);
}

std::string decoded(std::string_view codedPart)
{
    std::string s(codedPart);
    RSort_aft(s);
    return s;
}

} // namespace

std::string clubListKey(std::string_view clubName, std::string_view clubCode)
{
    std::string key;
    key.reserve(ClubListKeyLength);
    appendClubListKey(key, clubName, clubCode);
    return key;
}

void appendClubListKey(std::string& key, std::string_view clubName, std::string_view clubCode)
{
    appendField(key, clubName, ClubNameWidth, true);
    appendField(key, clubCode, ClubCodeWidth, false);
}

std::string clubListKeyName(std::string_view key)
{
    return decoded(part(key, 0, ClubNameWidth));
}

std::string clubListKeyCode(std::string_view key)
{
    return std::string(part(key, ClubNameWidth, ClubCodeWidth));
}

std::string gridRowKey(std::string_view athleteName, std::string_view athleteBorn)
{
    std::string key;
    key.reserve(GridRowKeyLength);
    appendField(key, athleteName, AthleteNameWidth, true);
    appendField(key, athleteBorn, AthleteBornWidth, false);
    return key;
}

std::string listingKey(std::string_view clubName, std::string_view athleteName, std::string_view athleteBorn)
{
    std::string key(ListingKeyLength, '\0');
    putListingKeyClub(key.data(), clubName);
    putListingKeyAthlete(key.data(), athleteName, athleteBorn);
    return key;
}

void putListingKeyClub(char* key, std::string_view clubName) { putField(key, clubName, ClubNameWidth, true); }

void putListingKeyAthlete(char* key, std::string_view athleteName, std::string_view athleteBorn)
{
    putField(key + ClubNameWidth, athleteName, AthleteNameWidth, true);
    putField(key + ClubNameWidth + AthleteNameWidth, athleteBorn, AthleteBornWidth, false);
}

std::string listingKeyClubName(std::string_view key)
{
    return decoded(part(key, 0, ClubNameWidth));
}

std::string listingKeyAthleteName(std::string_view key)
{
    return decoded(part(key, ClubNameWidth, AthleteNameWidth));
}

std::string listingKeyBorn(std::string_view key)
{
    return std::string(part(key, ClubNameWidth + AthleteNameWidth, AthleteBornWidth));
}

} // namespace torvena
