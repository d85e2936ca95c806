// A word processor's lock file beside the listing: who has the listing open, as the lock says.
#include <gtest/gtest.h>

#include "output/office_lock.h"

namespace torvena {
namespace {

TEST(OfficeLock, TheLockNamesTheUserAndTheHost)
{
    const struct {
        const char* line;
        const char* user;
        const char* host;
    } cases[] = {
        {"Jana Nov\xC3\xA1kov\xC3\xA1,jana,klub-pc,01.01.2027 10:00,file:///home/jana/.config/libreoffice/4;",
         "Jana Nov\xC3\xA1kov\xC3\xA1", "klub-pc"},
        // No name in the word processor's settings: the system's user name.
        {",jana,klub-pc,01.01.2027 10:00,file:///home/jana/.config/libreoffice/4;", "jana", "klub-pc"},
        // A "\" escapes a separator; what follows the ";" is not read.
        {"Nov\\,\\;\\\\k,jana,pc\\,2,x,y;tail,evil", "Nov,;\\k", "pc,2"},
        // Control characters cannot break the message; the ends are trimmed.
        {" Jana\tNov\x01k ,jana,klub\r\npc,x,y;", "Jana Nov k", "klub"},
        {"", "", ""},
        {"garbage", "garbage", ""},
    };
    for (const auto& c : cases) {
        const OfficeLock lock = parseOfficeLock(c.line);
        EXPECT_EQ(lock.user, c.user) << c.line;
        EXPECT_EQ(lock.host, c.host) << c.line;
    }
    const std::string longName(200, 'x');
    EXPECT_EQ(parseOfficeLock(longName + ",u,h,t,p;").user.size(), 64u);
    EXPECT_EQ(officeLockName("torvena.rtf"), ".~lock.torvena.rtf#");
}

TEST(OfficeLock, TheQuestionSaysWhoHasTheListingAndWhatTheDefaultKeeps)
{
    const std::string withBoth = listingLockedQuestion({"Jana", "klub-pc"}, "torvena.rtf");
    EXPECT_NE(withBoth.find("(pou\xC5\xBE\xC3\xADvate\xC4\xBE \xE2\x80\x9EJana\xE2\x80\x9C na po\xC4\x8D\xC3\xADta\xC4\x8Di "
                            "\xE2\x80\x9Eklub-pc\xE2\x80\x9C)"),
              std::string::npos)
        << withBoth;
    EXPECT_NE(withBoth.find(".~lock.torvena.rtf#"), std::string::npos);
    const std::string unknown = listingLockedQuestion({}, "torvena.rtf");
    EXPECT_EQ(unknown.find("pou\xC5\xBE\xC3\xADvate\xC4\xBE"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("Zap\xC3\xADsa\xC5\xA5 v\xC3\xBDpis teraz?"), std::string::npos) << unknown;
}

} // namespace
} // namespace torvena
