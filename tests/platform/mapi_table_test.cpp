// The entry-point table: loaded at its first use, forwarding to the provider, 1 for what is missing.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "mail/recording_mapi.h"
#include "platform/mapi.h"

namespace torvena {
namespace {

using test::RecordingMapi;

// Calls all five entry points once; their results in call order.
std::vector<mapi::ULONG> callEveryEntryPoint(MapiLibrary& table, mapi::LHANDLE& session,
                                             MapiRecipDesc*& resolved)
{
    // The text arguments are writable arrays because Simple MAPI takes them as non-const char
    // pointers. The braced list below is evaluated from left to right, so MAPIResolveName has set
    // `resolved` before MAPIFreeBuffer reads it; plain function arguments would not promise that
    // order.
    char profile[] = "Profil";
    char password[] = "heslo";
    char name[] = "anna";
    MapiMessage message{};
    return {
        table.MAPILogon(0x11, profile, password, 0x2, 0x12, &session),
        table.MAPIResolveName(0x21, 0x22, name, 0x8, 0x23, &resolved),
        table.MAPIFreeBuffer(resolved),
        table.MAPISendMail(0x31, 0x32, &message, 0xB, 0x33),
        table.MAPILogoff(0x41, 0x42, 0x4, 0x43),
    };
}

TEST(LoadedMapiLibrary, LoadsAtTheFirstCallOnlyAndForwardsEveryArgument)
{
    RecordingMapi provider;
    // The provider's answers differ from 1, the table's own result for a missing entry point, so a
    // forwarded result cannot be mistaken for it.
    provider.sessionToHandOut = 0x77;
    provider.resolutions = {{0, "Anna", "anna@klub.sk", std::nullopt}};
    provider.sendResult = 26;
    provider.logoffResult = 19;
    int loads = 0;
    LoadedMapiLibrary table([&] {
        ++loads;
        // Runs inside the first table call, not at construction, so `provider` and `loads` are
        // declared before the table that refers to them.
        return std::optional<MapiEntryPoints>(entryPointsOf(provider));
    });
    EXPECT_EQ(loads, 0) << "nothing is loaded before the first call";

    mapi::LHANDLE session = 0;
    MapiRecipDesc* resolved = nullptr;
    const std::vector<mapi::ULONG> results = callEveryEntryPoint(table, session, resolved);
    // Kept aside because the second round passes the same variable to MAPIResolveName again, while
    // `freed.at(0)` below belongs to the first round.
    const MapiRecipDesc* handedOut = resolved;
    // A second full round shows that the loaded entry points are reused: `loads` stays 1 while the
    // provider counts two logons.
    callEveryEntryPoint(table, session, resolved);

    EXPECT_EQ(loads, 1);
    EXPECT_EQ(results, (std::vector<mapi::ULONG>{0, 0, 0, 26, 19}));
    EXPECT_EQ(session, 0x77u);
    ASSERT_EQ(provider.logons.size(), 2u);
    const test::LogonCall& logon = provider.logons[0];
    EXPECT_EQ(logon.uiParam, 0x11u);
    EXPECT_EQ(logon.profileName, "Profil");
    EXPECT_EQ(logon.password, "heslo");
    EXPECT_EQ(logon.flags, 0x2u);
    EXPECT_EQ(logon.reserved, 0x12u);
    const test::ResolveCall& lookup = provider.resolves.at(0);
    // The helper passes fixed numbers instead of the session from the logon, so 0x21 here, not
    // 0x77, shows that the handle travels unchanged.
    EXPECT_EQ(lookup.session, 0x21u);
    EXPECT_EQ(lookup.uiParam, 0x22u);
    EXPECT_EQ(lookup.name, "anna");
    EXPECT_EQ(lookup.flags, 0x8u);
    EXPECT_EQ(lookup.reserved, 0x23u);
    ASSERT_NE(handedOut, nullptr);
    EXPECT_EQ(provider.freed.at(0), handedOut) << "the handed-out record came back through the table";
    const test::SendCall& send = provider.sends.at(0);
    EXPECT_EQ(send.session, 0x31u);
    EXPECT_EQ(send.uiParam, 0x32u);
    EXPECT_TRUE(send.message.has_value());
    EXPECT_EQ(send.flags, 0xBu);
    EXPECT_EQ(send.reserved, 0x33u);
    EXPECT_EQ(provider.logoffs.at(0), (test::LogoffCall{0x41, 0x42, 0x4, 0x43}));
}

TEST(LoadedMapiLibrary, WithoutAProviderEveryEntryPointYieldsOne)
{
    int loads = 0;
    LoadedMapiLibrary table([&] {
        ++loads;
        return std::optional<MapiEntryPoints>();
    });
    // A nonzero start value makes an unwanted write visible, even a write of 0.
    mapi::LHANDLE session = 0x99;
    MapiRecipDesc* resolved = nullptr;

    EXPECT_EQ(callEveryEntryPoint(table, session, resolved), (std::vector<mapi::ULONG>{1, 1, 1, 1, 1}));
    // Five more calls after the failed load, so the count below covers ten calls in all.
    callEveryEntryPoint(table, session, resolved);

    EXPECT_EQ(loads, 1) << "a provider that did not load is not tried again";
    EXPECT_EQ(session, 0x99u) << "an entry point that is not there writes nothing";
    EXPECT_EQ(resolved, nullptr);
}

TEST(LoadedMapiLibrary, AnEntryPointTheProviderLacksYieldsOne)
{
    RecordingMapi provider;
    // Success for the one entry point present, so its 0 stands out among the 1s of the four absent
    // ones.
    provider.sendResult = 0;
    LoadedMapiLibrary table([&] {
        MapiEntryPoints partial;
        // The other four members keep their defaults, which the table must treat as missing one by
        // one.
        partial.MAPISendMail = entryPointsOf(provider).MAPISendMail;
        return std::optional<MapiEntryPoints>(partial);
    });
    mapi::LHANDLE session = 0;
    MapiRecipDesc* resolved = nullptr;

    EXPECT_EQ(callEveryEntryPoint(table, session, resolved), (std::vector<mapi::ULONG>{1, 1, 1, 0, 1}));
    EXPECT_EQ(provider.calls, std::vector<std::string>{"MAPISendMail"});
}

} // namespace
} // namespace torvena
