#pragma once
// The three kinds of sort key. Each joins fixed-width fields without a separator: a text field is
// brought to its width (spaces appended, anything longer cut) and then either coded with RSort_bef
// or kept as its raw Windows-1250 bytes. A coded name therefore sorts by the collation, and an
// uncoded code or born text only decides between keys whose names are equal, byte by byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace torvena {

inline constexpr std::size_t ClubNameWidth = 40;
inline constexpr std::size_t ClubCodeWidth = 10;
inline constexpr std::size_t AthleteNameWidth = 20;
inline constexpr std::size_t AthleteBornWidth = 8;

inline constexpr std::size_t ClubListKeyLength = ClubNameWidth + ClubCodeWidth;                     // 50
inline constexpr std::size_t GridRowKeyLength = AthleteNameWidth + AthleteBornWidth;                 // 28
inline constexpr std::size_t ListingKeyLength = ClubNameWidth + AthleteNameWidth + AthleteBornWidth; // 68

// Club list: the club name (coded), then the club code (uncoded).
std::string clubListKey(std::string_view clubName, std::string_view clubCode);
// The same key appended to `key`.
void appendClubListKey(std::string& key, std::string_view clubName, std::string_view clubCode);
// The club name of a club list key as text: a character without a sort code shows as a space.
std::string clubListKeyName(std::string_view key);
// The club code of a club list key, as it went in (padded).
std::string clubListKeyCode(std::string_view key);

// Entry grid row: the athlete's name (coded), then the born text (uncoded).
std::string gridRowKey(std::string_view athleteName, std::string_view athleteBorn);

// Entries listing: the club name (coded), the athlete's name (coded), then the born text (uncoded).
std::string listingKey(std::string_view clubName, std::string_view athleteName, std::string_view athleteBorn);
// The same key written in two parts into the ListingKeyLength bytes at `key`, where a caller that
// keeps many keys side by side builds them: the club part, and the athlete's name and born text
// after it, so that the entries of one club share the club part coded once.
void putListingKeyClub(char* key, std::string_view clubName);
void putListingKeyAthlete(char* key, std::string_view athleteName, std::string_view athleteBorn);
// The parts of a listing key as text; the names show a space for a character without a sort code.
std::string listingKeyClubName(std::string_view key);
std::string listingKeyAthleteName(std::string_view key);
std::string listingKeyBorn(std::string_view key);

} // namespace torvena
