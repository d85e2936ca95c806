// The send as a whole: logon and logoff, the flags of the send call, results, exceptions, and what
// a component starts with.
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "mail/mail_rig.h"

namespace torvena::test {
namespace {

using Calls = std::vector<std::string>;

TEST(MapiSend, AFreshComponentSendsAnEmptyMessageWithTheComposeWindow)
{
    MailRig rig;

    EXPECT_TRUE(rig.mail.Send());

    // The single entry also shows that without a default profile there is no logon, lookup or
    // logoff.
    EXPECT_EQ(rig.mapi.calls, Calls{"MAPISendMail"});
    const SendCall& send = rig.mapi.sends.at(0);
    EXPECT_EQ(send.session, 0u);
    EXPECT_EQ(send.uiParam, AppWindow);
    EXPECT_EQ(send.flags, 0xBu); // EditDialog starts True; no logon
    EXPECT_EQ(send.reserved, 0u);
    const MessageSnapshot& m = rig.message();
    EXPECT_EQ(m.ulReserved, 0u);
    EXPECT_EQ(m.subject, "");  // empty, not null
    EXPECT_EQ(m.noteText, ""); // empty, not null
    EXPECT_EQ(m.messageType, std::nullopt);
    EXPECT_EQ(m.dateReceived, std::nullopt);
    EXPECT_EQ(m.conversationID, std::nullopt);
    EXPECT_EQ(m.flFlags, 0u);
    EXPECT_EQ(m.originator, std::nullopt);
    EXPECT_EQ(m.nRecipCount, 0u);
    EXPECT_TRUE(m.recipsNull);
    EXPECT_EQ(m.nFileCount, 0u);
    EXPECT_TRUE(m.filesNull);
    EXPECT_EQ(rig.mail.LastResult(), 0);
}

TEST(MapiSend, FlagsFollowEditDialogReceiptAndLogon)
{
    // All eight combinations. Bit 0x1 is in each of them and 0x8 follows EditDialog. Bit 0x2 has
    // two causes, a requested receipt or a missing logon, and must be merged and not added: with
    // EditDialog and both causes the value is 0x1 | 0x2 | 0x8 = 0xB, where adding 0x2 twice would
    // give 0xD.
    const struct {
        bool editDialog;
        bool requestReceipt;
        bool logon;
        mapi::FLAGS flags;
    } rows[] = {
        {false, false, true, 0x1}, {false, false, false, 0x3}, {false, true, true, 0x3}, {false, true, false, 0x3},
        {true, false, true, 0x9},  {true, false, false, 0xB},  {true, true, true, 0xB},  {true, true, false, 0xB},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "EditDialog " << row.editDialog << ", RequestReceipt "
                                        << row.requestReceipt << ", logon " << row.logon);
        // ResolveNames must not change the flags, so each row runs with both settings.
        for (bool resolveNames : {false, true}) {
            // A new rig for each run, so that sends.at(0) and the logon and logoff counts belong
            // to this run alone.
            MailRig rig;
            if (row.logon)
                rig.withDefaultProfile();
            rig.mail.setEditDialog(row.editDialog);
            rig.mail.setRequestReceipt(row.requestReceipt);
            rig.mail.setResolveNames(resolveNames);

            rig.mail.Send();

            const SendCall& send = rig.mapi.sends.at(0);
            EXPECT_EQ(send.flags, row.flags) << "ResolveNames " << resolveNames;
            EXPECT_EQ(send.session, 0u) << "the send call never gets the session";
            EXPECT_EQ(rig.message().flFlags, 0u) << "the message's own flags stay 0";
            EXPECT_EQ(rig.mapi.logons.size(), row.logon ? 1u : 0u);
            EXPECT_EQ(rig.mapi.logoffs.size(), row.logon ? 1u : 0u);
        }
    }
}

TEST(MapiSend, LogsOnWithTheDefaultProfileAndOffAfterTheSend)
{
    MailRig rig;
    rig.withDefaultProfile("Po\x9A" "ta klubu");
    // Differs from the recorder's default handle, so finding it in the logoff shows that the
    // handle came from this logon.
    rig.mapi.sessionToHandOut = 0x7777;

    EXPECT_TRUE(rig.mail.Send());

    EXPECT_EQ(rig.mapi.calls, (Calls{"MAPILogon", "MAPISendMail", "MAPILogoff"}));
    const LogonCall& logon = rig.mapi.logons.at(0);
    EXPECT_EQ(logon.uiParam, 0u);
    EXPECT_EQ(logon.profileName, "Po\x9A" "ta klubu");
    // The password is passed as null, not as an empty text.
    EXPECT_EQ(logon.password, std::nullopt);
    EXPECT_EQ(logon.flags, 0x2u);
    EXPECT_EQ(logon.reserved, 0u);
    EXPECT_TRUE(logon.sessionOutGiven);
    EXPECT_EQ(rig.mapi.logoffs, (std::vector<LogoffCall>{{0x7777, 0, 0, 0}}));
}

// The presence of the profile value decides about the logon, not its text.
TEST(MapiSend, AnEmptyDefaultProfileStillLogsOnWithAnEmptyName)
{
    MailRig rig;
    rig.withDefaultProfile("");

    rig.mail.Send();

    ASSERT_EQ(rig.mapi.logons.size(), 1u);
    EXPECT_EQ(rig.mapi.logons[0].profileName, ""); // empty, not null
    // 0x9 lacks the 0x2 that a send without a logon carries, so the send took the path of a
    // session that was opened.
    EXPECT_EQ(rig.mapi.sends.at(0).flags, 0x9u);
}

TEST(MapiSend, SendMapiMessageLeavesTheNewSessionInItsHandleArgument)
{
    MailRig rig;
    rig.withDefaultProfile();
    rig.mapi.sessionToHandOut = 0x4242;
    mapi::LHANDLE session = 0;

    // Called directly, because the handle argument itself is under test. By the time the call
    // returns the session has been logged off, yet the argument still holds its number.
    SendMapiMessage(rig.services(), "", "", "", "", nullptr, nullptr, nullptr, true, false, false, session);

    EXPECT_EQ(session, 0x4242u);
    EXPECT_EQ(rig.mapi.logoffs.at(0).session, 0x4242u);
}

TEST(MapiSend, AFailedLogonThrowsBeforeAnythingElseAndKeepsLastResult)
{
    // Codes with a text of their own and codes without one. The code is kept as a signed 32-bit
    // number, so 0xFFFFFFFF appears as -1 in the message and in code().
    const struct {
        mapi::ULONG code;
        const char* what;
    } cases[] = {
        {3, "MAPI Error 3: Logon failure"},
        {1, "MAPI Error 1: User cancelled request"},
        {18, "MAPI Error 18: Text too large."},
        {27, "MAPI Error 27: Unknown Error Code: 27"},
        {0xFFFFFFFFu, "MAPI Error -1: Unknown Error Code: -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MailRig rig;
        // A first send puts 26 into LastResult. Against the starting value 0, a failed logon that
        // reset the result could not be told from one that left it alone.
        rig.mapi.sendResult = 26;
        rig.mail.Send(); // no profile yet: LastResult becomes 26
        rig.withDefaultProfile();
        // Drops the first send's entry, so that the list below holds the calls of the failing send
        // alone.
        rig.mapi.calls.clear();
        rig.mapi.logonResult = c.code;
        // Gives the steps after the logon something to do: a lookup made in spite of the failure
        // would show up in calls.
        rig.mail.setResolveNames(true);
        rig.mail.Recipients().push_back("anna");
        rig.mail.Attachments().push_back("/tmp/a.dat");

        try {
            rig.mail.Send();
            // ADD_FAILURE notes the failure without leaving the test, so the checks after the try
            // block still run.
            ADD_FAILURE() << "no exception";
        } catch (const MapiError& e) {
            EXPECT_STREQ(e.what(), c.what);
            EXPECT_EQ(e.code(), std::int32_t(c.code));
        }

        EXPECT_EQ(rig.mapi.calls, Calls{"MAPILogon"}) << "nothing after the logon, no logoff";
        EXPECT_EQ(rig.mail.LastResult(), 26);
    }
}

TEST(MapiSend, AFailedLogonClearsTheHandleArgument)
{
    MailRig rig;
    rig.withDefaultProfile();
    rig.mapi.logonResult = 3;
    rig.mapi.sessionToHandOut = 0x5555; // the provider wrote a handle before failing
    // The recorder writes 0x5555 even though the logon fails; that number must not be what the
    // caller finds afterwards.
    mapi::LHANDLE session = 0;

    EXPECT_THROW(
        SendMapiMessage(rig.services(), "", "", "", "", nullptr, nullptr, nullptr, true, false, false, session),
        MapiError);

    EXPECT_EQ(session, 0u);
}

TEST(MapiSend, TheSendResultDecidesAndIsKept)
{
    // The result is kept as a signed number, so 0x80000000 becomes INT32_MIN. That row also
    // catches a success test that looks at the sign: the value is below zero and still a failure.
    const struct {
        mapi::ULONG result;
        bool sent;
        std::int32_t lastResult;
    } cases[] = {{0, true, 0}, {1, false, 1}, {11, false, 11}, {0x80000000u, false, INT32_MIN}};
    for (const auto& c : cases) {
        MailRig rig;
        rig.mapi.sendResult = c.result;

        EXPECT_EQ(rig.mail.Send(), c.sent) << "result " << c.result;
        EXPECT_EQ(rig.mail.LastResult(), c.lastResult);
    }
}

TEST(MapiSend, TheLogoffResultAndItsExceptionsAreIgnored)
{
    for (bool throws : {false, true}) {
        MailRig rig;
        rig.withDefaultProfile();
        // A result other than 0, which must not turn the successful send into a false return. In
        // the round where the logoff throws, this result is never reached.
        rig.mapi.logoffResult = 2;
        rig.mapi.logoffThrows = throws;
        rig.mapi.sendResult = 0;

        EXPECT_TRUE(rig.mail.Send()) << "logoff throws " << throws;
        // The recorder notes the call before it throws, so the count is 1 in both rounds.
        EXPECT_EQ(rig.mapi.logoffs.size(), 1u);
    }
}

// A provider that throws out of a later step: the exception passes, and the session is still
// closed. (The test binary runs under the leak checker, which also sees every copy released.)
TEST(MapiSend, AnExceptionFromALaterStepStillLogsOff)
{
    // The call that throws is itself in the expected list, because the recorder notes it first. No
    // MAPIFreeBuffer follows the second lookup when it throws, as it handed out no record. The
    // order also fixes that a found record is released before the next lookup, so its texts must
    // be copied by then.
    const struct {
        const char* name;
        bool sendThrows;
        int resolveThrowsAtCall;
        Calls calls;
    } cases[] = {
        {"send call", true, -1,
         {"MAPILogon", "MAPIResolveName", "MAPIFreeBuffer", "MAPIResolveName", "MAPIFreeBuffer", "MAPISendMail",
          "MAPILogoff"}},
        {"second lookup", false, 1, {"MAPILogon", "MAPIResolveName", "MAPIFreeBuffer", "MAPIResolveName",
                                     "MAPILogoff"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailRig rig;
        rig.withDefaultProfile();
        rig.mapi.sendThrows = c.sendThrows;
        rig.mapi.resolveThrowsAtCall = c.resolveThrowsAtCall;
        // One entry for each recipient, with result 0, since a record is handed out for no other
        // result. The identifiers are two bytes and one byte long.
        rig.mapi.resolutions = {{0, "Anna", "anna@klub.sk", "\x01\x02"}, {0, "Boris", "boris@klub.sk", "\x03"}};
        rig.mail.setResolveNames(true);
        rig.mail.setRecipients({"anna", "CC:boris"});
        rig.mail.setAttachments({"/tmp/a.dat", "/tmp/b.dat"});

        EXPECT_THROW(rig.mail.Send(), std::runtime_error);

        EXPECT_EQ(rig.mapi.calls, c.calls);
        EXPECT_EQ(rig.mapi.logoffs, (std::vector<LogoffCall>{{rig.mapi.sessionToHandOut, 0, 0, 0}}));
        // The record from the first lookup has been released even where the second lookup threw.
        EXPECT_EQ(rig.mapi.unreleasedRecords(), 0);
        // A call that throws yields no result to keep, so LastResult still reads 0 as in a fresh
        // component.
        EXPECT_EQ(rig.mail.LastResult(), 0);
    }
}

TEST(MapiSend, ASecondSendBuildsTheSameMessageAnewAndLeavesTheListsAlone)
{
    MailRig rig;
    rig.mail.setSubject("S\xFA\x9Ainy");
    // The prefixes make the check on the lists matter: if a send stripped them from the stored
    // list, the second send would see plain names and address them differently.
    rig.mail.setRecipients({"cc:anna", "BCC:boris"});
    rig.mail.setAttachments({"/klub/odd_torvena.dat"});
    rig.mail.setAttachmentNames({"prihl\xE1\x9Aka.dat"});

    rig.mail.Send();
    rig.mail.Send();

    // ASSERT, because the lines below index both sends.
    ASSERT_EQ(rig.mapi.sends.size(), 2u);
    const MessageSnapshot& first = *rig.mapi.sends[0].message;
    const MessageSnapshot& second = *rig.mapi.sends[1].message;
    // MessageSnapshot has no comparison of its own, so the parts are compared one by one.
    EXPECT_EQ(first.recips, second.recips);
    EXPECT_EQ(first.files, second.files);
    EXPECT_EQ(second.subject, "S\xFA\x9Ainy");
    EXPECT_EQ(rig.mail.Recipients(), (StringList{"cc:anna", "BCC:boris"}));
    EXPECT_EQ(rig.mail.Attachments(), StringList{"/klub/odd_torvena.dat"});
    EXPECT_EQ(rig.mail.AttachmentNames(), StringList{"prihl\xE1\x9Aka.dat"});
}

// The entry table with no provider behind it: every entry point yields 1.
TEST(MapiSend, WithoutSimpleMapiEveryEntryPointYieldsOne)
{
    for (bool profile : {false, true}) {
        SCOPED_TRACE(testing::Message() << "default profile " << profile);
        LoadedMapiLibrary absent([] { return std::optional<MapiEntryPoints>(); });
        MemoryRegistry registry;
        if (profile)
            registry.setString(RegistryRoot::CurrentUser, FirstProfileKey, "DefaultProfile", "Outlook");
        TMAPIMail mail(0, absent, registry);
        mail.Recipients().push_back("anna");

        // The same answer 1 surfaces in two ways. With a profile the logon comes first and its 1
        // is thrown as a MapiError, which leaves LastResult at 0. Without one the send call is the
        // first to be answered, so Send returns false and LastResult becomes 1.
        if (profile) {
            try {
                mail.Send();
                ADD_FAILURE() << "no exception";
            } catch (const MapiError& e) {
                EXPECT_STREQ(e.what(), "MAPI Error 1: User cancelled request");
            }
            EXPECT_EQ(mail.LastResult(), 0);
        } else {
            EXPECT_FALSE(mail.Send());
            EXPECT_EQ(mail.LastResult(), 1);
        }
    }
}

// The entries file as the main form sends it.
TEST(MapiSend, TheEntriesFileGoesAsOneAttachmentToThePlaceholderRecipient)
{
    for (bool profile : {false, true}) {
        SCOPED_TRACE(testing::Message() << "default profile " << profile);
        MailRig rig;
        if (profile)
            rig.withDefaultProfile();
        rig.mail.setSubject("prihl\xE1\x9Aka ABC na Memorial 2005");
        rig.mail.setBody("");
        rig.mail.Recipients().push_back("sem_napiste_mailovu_adresu");
        rig.mail.Attachments().push_back("/home/klub/preteky/odd_torvena.dat");
        rig.mail.setEditDialog(true);

        rig.mail.Send();

        const MessageSnapshot& m = rig.message();
        EXPECT_EQ(m.subject, "prihl\xE1\x9Aka ABC na Memorial 2005");
        EXPECT_EQ(m.noteText, "");
        EXPECT_EQ(m.originator, std::nullopt);
        // A recipient without a prefix becomes a MAPI_TO entry. With no lookup made, the same text
        // serves as name and address, and there is no entry identifier.
        EXPECT_EQ(m.recips, (std::vector<RecipSnapshot>{{0, mapi::MAPI_TO, "sem_napiste_mailovu_adresu",
                                                          "sem_napiste_mailovu_adresu", 0, std::nullopt}}));
        // No attachment name was set, so the file name is the last part of the path.
        EXPECT_EQ(m.files, (std::vector<FileSnapshot>{{0, 0, 0xFFFFFFFFu, "/home/klub/preteky/odd_torvena.dat",
                                                        "odd_torvena.dat", true}}));
        // Both values are from the rows with EditDialog on and no receipt: 0x9 after a logon, 0xB
        // without one.
        EXPECT_EQ(rig.mapi.sends[0].flags, profile ? 0x9u : 0xBu);
        // ResolveNames was not touched here, so this also shows that it starts switched off.
        EXPECT_TRUE(rig.mapi.resolves.empty());
    }
}

} // namespace
} // namespace torvena::test
