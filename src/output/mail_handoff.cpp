#include "output/mail_handoff.h"

namespace torvena {

std::string clubMailSubject(const std::string& clubCode)
{
    std::string subject = "prihl\xE1\x9Aka " + clubCode;
    while (!subject.empty() && subject.back() == ' ')
        subject.pop_back();
    return subject;
}

std::string mailSubject(const std::string& clubCode, const std::string& raceTitle)
{
    return clubMailSubject(clubCode) + " na " + raceTitle;
}

std::string mailBody(const std::string& entriesPath)
{
    return "K spr\xC3\xA1ve pripojte s\xC3\xBA" "bor " + entriesPath + " a spr\xC3\xA1vu odo\xC5\xA1lite.";
}

} // namespace torvena
