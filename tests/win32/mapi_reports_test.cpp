// The "Outlook" route on a system without a Simple MAPI mail client says so at every attempt; with
// one, nothing is added to what the mail client answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/recording_mapi.h"
#include "win32/mapi_reports.h"

namespace torvena::win32 {
namespace {

TEST(ReportingMapi, AMissingProviderIsReportedAtEverySendAndAPresentOneNever)
{
    struct Case {
        const char* name;
        bool provider;
        bool withSend;
        std::size_t reports;
    } cases[] = {{"no DLL", false, false, 2}, {"no send entry point", true, false, 2}, {"a provider", true, true, 0}};
    for (const Case& c : cases) {
        test::RecordingMapi provider;
        provider.sendResult = 1; // the user closed the compose window: no word from the program
        std::vector<std::string> reports;
        ReportingMapi mapi(
            [&]() -> std::optional<MapiEntryPoints> {
                if (!c.provider)
                    return std::nullopt;
                MapiEntryPoints points = entryPointsOf(provider);
                if (!c.withSend)
                    points.MAPISendMail = nullptr;
                return points;
            },
            [&](const std::string& text) { reports.push_back(text); });
        MapiMessage message{};
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(mapi.MAPISendMail(0, 0, &message, 0x9, 0), 1u) << c.name;
        EXPECT_EQ(reports.size(), c.reports) << c.name;
        for (const std::string& r : reports)
            EXPECT_EQ(r, missingMapiText());
        EXPECT_EQ(provider.sends.size(), c.withSend ? 2u : 0u) << c.name;
    }
}

} // namespace
} // namespace torvena::win32
