#include "sort/keys.h"

#include <algorithm>

#include "sort/collation.h"

namespace torvena {

namespace {

std::string coded(std::string_view text, std::size_t width)
{
    std::string s = fittedTo(text, width);
    RSort_bef(s);
    return s;
}

// Characters [offset, offset + width) of a key; a key too short yields what it has.
std::string_view part(std::string_view key, std::size_t offset, std::size_t width)
{
    return key.substr(std::min(offset, key.size()), width);
}

std::string decoded(std::string_view codedPart)
{
    std::string s(codedPart);
    RSort_aft(s);
    return s;
}

} // namespace

std::string fittedTo(std::string_view text, std::size_t width)
{
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

std::string clubListKey(std::string_view clubName, std::string_view clubCode)
{
    return coded(clubName, ClubNameWidth) + fittedTo(clubCode, ClubCodeWidth);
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
    return coded(athleteName, AthleteNameWidth) + fittedTo(athleteBorn, AthleteBornWidth);
}

std::string listingKey(std::string_view clubName, std::string_view athleteName, std::string_view athleteBorn)
{
    return coded(clubName, ClubNameWidth) + coded(athleteName, AthleteNameWidth) +
           fittedTo(athleteBorn, AthleteBornWidth);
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
