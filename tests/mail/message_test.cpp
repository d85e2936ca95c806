// The records of the message handed to the send call: recipients, address-book lookups,
// attachments and the sender, field by field.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "mail/mail_rig.h"

namespace torvena::test {
namespace {

using Calls = std::vector<std::string>;

// An entry that was not looked up: name and address are the same text, no entry identifier.
RecipSnapshot plain(mapi::ULONG recipClass, const std::string& text)
{
    // Both texts are set even when empty, so a line of "BCC:" expects two empty strings. A
    // std::nullopt in their place, as after a failed lookup, is a different result and would not
    // compare equal.
    return RecipSnapshot{0, recipClass, text, text, 0, std::nullopt};
}

TEST(MapiMessageRecipients, EachLineGivesItsClassAndText)
{
    // The prefix is matched without regard to case and cut off once, and the rest is kept byte for
    // byte: "cc:BCC:x" becomes class CC with the text "BCC:x". A line without a full prefix goes
    // whole to class TO. The literal "\xC8" "C:x" is in two pieces because C is a hex digit and
    // would otherwise be read as part of the escape.
    const struct {
        std::string line;
        mapi::ULONG recipClass;
        std::string text;
    } cases[] = {
        {"CC:anna", mapi::MAPI_CC, "anna"},
        {"cc:boris", mapi::MAPI_CC, "boris"},
        {"Cc:eva", mapi::MAPI_CC, "eva"},
        {"BCC:cyril", mapi::MAPI_BCC, "cyril"},
        {"bCc:fero", mapi::MAPI_BCC, "fero"},
        {"dana", mapi::MAPI_TO, "dana"},
        {"CC: anna", mapi::MAPI_CC, " anna"},  // only the prefix goes
        {"BCC:", mapi::MAPI_BCC, ""},          // empty name and address, not null
        {"CC:", mapi::MAPI_CC, ""},
        {"cc:BCC:x", mapi::MAPI_CC, "BCC:x"},  // one prefix only
        {"BCCx", mapi::MAPI_TO, "BCCx"},
        {"CC", mapi::MAPI_TO, "CC"},
        {"BC:x", mapi::MAPI_TO, "BC:x"},
        {" CC:x", mapi::MAPI_TO, " CC:x"},     // the prefix must stand at the start
        {"TO:x", mapi::MAPI_TO, "TO:x"},
        {"", mapi::MAPI_TO, ""},
        {"\xC8" "C:x", mapi::MAPI_TO, "\xC8" "C:x"}, // only a-z count as lower case
        {"CC:\xCF" "urovi\xE8", mapi::MAPI_CC, "\xCF" "urovi\xE8"},
        {"sem_napiste_mailovu_adresu", mapi::MAPI_TO, "sem_napiste_mailovu_adresu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line '" + c.line + "'");
        // A new rig for each row, since message() throws unless exactly one send was recorded.
        MailRig rig;
        rig.mail.Recipients().push_back(c.line);

        rig.mail.Send();

        const MessageSnapshot& m = rig.message();
        EXPECT_EQ(m.nRecipCount, 1u);
        EXPECT_EQ(m.recips, std::vector<RecipSnapshot>{plain(c.recipClass, c.text)});
    }
}

TEST(MapiMessageRecipients, AllLinesGoInOrderAndTheListStaysUnchanged)
{
    MailRig rig;
    const StringList lines{"CC:anna", "cc:boris", "BCC:cyril", "dana"};
    rig.mail.setRecipients(lines);

    rig.mail.Send();

    const MessageSnapshot& m = rig.message();
    EXPECT_EQ(m.nRecipCount, 4u);
    EXPECT_FALSE(m.recipsNull);
    // The classes appear as numbers here: 1 is TO, 2 is CC and 3 is BCC.
    EXPECT_EQ(m.recips, (std::vector<RecipSnapshot>{plain(2, "anna"), plain(2, "boris"), plain(3, "cyril"),
                                                    plain(1, "dana")}));
    // The prefixes are cut from the message's texts only; the component's own list still has them,
    // so a second Send would sort the lines into the same classes.
    EXPECT_EQ(rig.mail.Recipients(), lines);
    EXPECT_TRUE(rig.mapi.resolves.empty()) << "no lookups unless ResolveNames is set";
}

TEST(MapiMessageRecipients, LookupsRetryOnceWithTheDialogOnUnknownOrAmbiguous)
{
    // The length of 5 is needed because the bytes start with a zero; without it the string would
    // be empty.
    const std::string eid("\x00\x01\xFE\x00\x42", 5); // zero bytes inside: copied by size
    const RecipSnapshot resolved{0, mapi::MAPI_CC, "Anna Nov\xE1kov\xE1", "SMTP:anna@klub.sk", 5, eid};
    const RecipSnapshot unresolved{0, mapi::MAPI_CC, std::nullopt, std::nullopt, 0, std::nullopt};
    const Resolution found{0, "Anna Nov\xE1kov\xE1", "SMTP:anna@klub.sk", eid};
    // Each lookup takes the next entry of script. For "unknown, then picked in the dialog" the
    // first call, with flags 0, gets error 14; the second, with flags 8 (the MAPI dialog flag),
    // gets the record, so result is 0. Only codes 14 and 21 lead to a second call, and there is no
    // third, whatever the second returns.
    const struct {
        const char* name;
        std::vector<Resolution> script;
        std::vector<mapi::FLAGS> lookupFlags;
        mapi::ULONG result;
        RecipSnapshot entry;
    } cases[] = {
        {"found at once", {found}, {0}, 0, resolved},
        {"unknown, then picked in the dialog", {fails(14), found}, {0, 8}, 0, resolved},
        {"ambiguous, then picked in the dialog", {fails(21), found}, {0, 8}, 0, resolved},
        {"unknown twice", {fails(14), fails(14)}, {0, 8}, 14, unresolved},
        {"unknown, then ambiguous: no third try", {fails(14), fails(21)}, {0, 8}, 21, unresolved},
        {"ambiguous, then cancelled", {fails(21), fails(1)}, {0, 8}, 1, unresolved},
        {"another failure is not retried", {fails(2)}, {0}, 2, unresolved},
        {"cancelled is not retried", {fails(1)}, {0}, 1, unresolved},
        {"no resolved address: the name serves as address",
         {{0, "Boris", std::nullopt, std::nullopt}},
         {0},
         0,
         {0, mapi::MAPI_CC, "Boris", "Boris", 0, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailRig rig;
        rig.mapi.resolutions.assign(c.script.begin(), c.script.end());
        rig.mail.setResolveNames(true);
        // The space after the colon is kept on purpose: the lookup must be asked for " anna",
        // exactly the text left once the prefix is cut.
        rig.mail.Recipients().push_back("CC: anna");

        rig.mail.Send();

        // ASSERT, not EXPECT, because the loop below indexes the recorded lookups by the expected
        // count.
        ASSERT_EQ(rig.mapi.resolves.size(), c.lookupFlags.size());
        for (std::size_t i = 0; i < c.lookupFlags.size(); ++i) {
            const ResolveCall& lookup = rig.mapi.resolves[i];
            // The rig has no default profile, so Send does not log on and the lookup runs with
            // session 0. The window handle is not passed on either, which is why uiParam is 0.
            EXPECT_EQ(lookup.session, 0u);
            EXPECT_EQ(lookup.uiParam, 0u);
            EXPECT_EQ(lookup.name, " anna");
            EXPECT_EQ(lookup.flags, c.lookupFlags[i]);
            EXPECT_EQ(lookup.reserved, 0u);
        }
        // The entry keeps the class of its line, whatever class the resolved record carries,
        // and its entry identifier outlives the release of the resolved record.
        EXPECT_EQ(rig.message().recips, std::vector<RecipSnapshot>{c.entry});
        // 0xB is 1 + 2 + 8: the MAPI flags for a logon window, a new session and the dialog.
        EXPECT_EQ(rig.mapi.sends.at(0).flags, 0xBu);
        // The two counters cover both sides of ownership: a record that a lookup handed out must
        // be freed, and nothing else may be.
        EXPECT_EQ(rig.mapi.unreleasedRecords(), 0);
        EXPECT_EQ(rig.mapi.strayFrees(), 0);
        if (c.result == 0) {
            EXPECT_EQ(rig.mapi.calls.back(), "MAPISendMail") << "the record is released before the send";
        }

        // The same lookup on its own returns the final result.
        RecordingMapi again;
        // The script is loaded again because the send above has used up its own copy.
        // ResolveRecipient gets the name with the prefix already removed.
        again.resolutions.assign(c.script.begin(), c.script.end());
        MapiRecipDesc entry{};
        MapiSendMemory memory;
        // When two lookups are made, the second one's code counts: 14 followed by 21 gives 21.
        EXPECT_EQ(ResolveRecipient(again, " anna", entry, memory), c.result);
    }
}

// A recipient that can't be resolved does not stop the send. Its entry keeps its place and class,
// with no name or address, so the recipient count still matches the list.
TEST(MapiMessageRecipients, AFailedLookupLeavesAnEmptyEntryAndTheOthersGo)
{
    MailRig rig;
    // Four results for three recipients: "anna" takes the first, "nikto" the two failures for its
    // first try and its retry, and "dana" the last.
    rig.mapi.resolutions = {{0, "Anna", "anna@klub.sk", "\x07"}, fails(14), fails(14),
                             {0, "Dana", "dana@klub.sk", std::nullopt}};
    rig.mail.setResolveNames(true);
    rig.mail.setRecipients({"anna", "BCC:nikto", "dana"});

    EXPECT_TRUE(rig.mail.Send());

    EXPECT_EQ(rig.message().recips, (std::vector<RecipSnapshot>{
                                        {0, 1, "Anna", "anna@klub.sk", 1, "\x07"},
                                        {0, 3, std::nullopt, std::nullopt, 0, std::nullopt},
                                        {0, 1, "Dana", "dana@klub.sk", 0, std::nullopt},
                                    }));
    // A free follows only the two lookups that succeeded, since a failed one hands out no record.
    // Each record is released before the next lookup starts.
    EXPECT_EQ(rig.mapi.calls, (Calls{"MAPIResolveName", "MAPIFreeBuffer", "MAPIResolveName", "MAPIResolveName",
                                     "MAPIResolveName", "MAPIFreeBuffer", "MAPISendMail"}));
    EXPECT_EQ(rig.mapi.unreleasedRecords(), 0);
}

TEST(MapiMessageAttachments, EachPathGetsItsDisplayName)
{
    // The name at the same index is used when the list reaches that far, even if it is empty.
    // Otherwise the display name is what follows the last backslash, slash or colon: "a/b:c.dat"
    // gives "c.dat", and "C:" gives an empty name.
    const struct {
        const char* name;
        StringList paths;
        StringList names;
        std::vector<std::string> displayNames;
    } cases[] = {
        {"names where given, else the file-name part",
         {"C:\\data\\a.dat", "b.dat", "C:x.dat"},
         {"first"},
         {"first", "b.dat", "x.dat"}},
        {"the Linux path of the entries file", {"/home/klub/odd_torvena.dat"}, {}, {"odd_torvena.dat"}},
        {"the last of any separator counts",
         {"a\\b/c.dat", "a/b\\c.dat", "a/b:c.dat", "C:\\x/y:z.dat"},
         {},
         {"c.dat", "c.dat", "c.dat", "z.dat"}},
        {"a path ending in a separator", {"/home/klub/", "C:"}, {}, {"", ""}},
        {"an empty path", {""}, {}, {""}},
        {"a present but empty name stays empty", {"/a/one.dat", "/a/two.dat"}, {"", "druh\xFD"}, {"", "druh\xFD"}},
        {"names beyond the paths are not used", {"/a/one.dat"}, {"jeden", "dva"}, {"jeden"}},
        {"Slovak letters pass as they are", {"/\x9A" "k\xF4la/prihl\xE1\x9Aka.dat"}, {}, {"prihl\xE1\x9Aka.dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailRig rig;
        rig.mail.setAttachments(c.paths);
        rig.mail.setAttachmentNames(c.names);

        rig.mail.Send();

        const MessageSnapshot& m = rig.message();
        // The paths set the count: with one path and two names, one file is sent and the second
        // name is dropped.
        EXPECT_EQ(m.nFileCount, c.paths.size());
        EXPECT_FALSE(m.filesNull);
        std::vector<FileSnapshot> expected;
        for (std::size_t i = 0; i < c.paths.size(); ++i)
            expected.push_back(FileSnapshot{0, 0, 0xFFFFFFFFu, c.paths[i], c.displayNames[i], true});
        EXPECT_EQ(m.files, expected);
    }
}

TEST(MapiMessageSender, ThereIsASenderOnlyWithAnAddress)
{
    // The address decides: a name alone gives no originator, while an address alone fills both the
    // name and the address.
    const struct {
        std::string senderName;
        std::string senderAddress;
        std::optional<RecipSnapshot> originator;
    } cases[] = {
        {"", "", std::nullopt},
        {"Jana", "", std::nullopt},
        {"", "jana@klub.sk", RecipSnapshot{0, mapi::MAPI_ORIG, "jana@klub.sk", "jana@klub.sk", 0, std::nullopt}},
        {"Jana Kov\xE1\xE8ov\xE1", "jana@klub.sk",
         RecipSnapshot{0, mapi::MAPI_ORIG, "Jana Kov\xE1\xE8ov\xE1", "jana@klub.sk", 0, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("name '" + c.senderName + "', address '" + c.senderAddress + "'");
        MailRig rig;
        rig.mail.setSenderName(c.senderName);
        rig.mail.setSenderAddress(c.senderAddress);
        rig.mail.setResolveNames(true); // the sender is never looked up

        rig.mail.Send();

        EXPECT_EQ(rig.message().originator, c.originator);
        EXPECT_TRUE(rig.mapi.resolves.empty());
    }
}

// Quotes, ampersands, line breaks and bytes above 0x7F must reach the send call without escaping
// or conversion.
TEST(MapiMessage, SubjectAndBodyArePassedAsTheyAre)
{
    MailRig rig;
    rig.mail.setSubject("prihl\xE1\x9Aka \"ABC\" & spol.");
    rig.mail.setBody("Riadok 1\r\nRiadok 2\r\n");

    rig.mail.Send();

    EXPECT_EQ(rig.message().subject, "prihl\xE1\x9Aka \"ABC\" & spol.");
    EXPECT_EQ(rig.message().noteText, "Riadok 1\r\nRiadok 2\r\n");
}

// Calls SendMapiMessage directly, because only there can a list be a null pointer.
TEST(MapiMessage, AbsentListsCountAsEmpty)
{
    MailRig rig;
    const StringList attachments{"/a/x.dat"};
    const StringList empty;
    const struct {
        const char* name;
        const StringList* recipients;
        const StringList* attachments;
        const StringList* attachmentNames;
        mapi::ULONG files;
    } cases[] = {
        {"all null", nullptr, nullptr, nullptr, 0},
        {"all empty", &empty, &empty, &empty, 0},
        {"attachments without a names list", nullptr, &attachments, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rig is shared by the rows, and message() accepts exactly one recorded send.
        rig.mapi.sends.clear();
        mapi::LHANDLE session = 0;

        EXPECT_EQ(SendMapiMessage(rig.services(), "", "", "", "", c.recipients, c.attachments, c.attachmentNames,
                                  true, false, false, session),
                  0u);

        const MessageSnapshot& m = rig.message();
        EXPECT_EQ(m.nRecipCount, 0u);
        // An empty list is handed over as a null pointer with a count of 0, not as a pointer to no
        // entries.
        EXPECT_TRUE(m.recipsNull);
        EXPECT_EQ(m.nFileCount, c.files);
        EXPECT_EQ(m.filesNull, c.files == 0);
        if (c.files == 1) {
            // With no names list at all, the name falls back to the last part of "/a/x.dat".
            EXPECT_EQ(m.files.at(0).fileName, "x.dat");
        }
    }
}

// Texts longer than 256 characters are passed whole: each copy is sized to its text.
TEST(MapiMessage, LongTextsArePassedWhole)
{
    MailRig rig;
    const std::string recipient(300, 'r');
    const std::string path = "/" + std::string(1000, 'p') + "/odd_torvena.dat";
    const std::string displayName(400, 'n');
    const std::string resolvedName(600, 'm');
    const std::string resolvedAddress(700, 'a');
    // One result is scripted, for the first of the two recipients, so only that entry of the
    // second send is compared below.
    rig.mapi.resolutions = {{0, resolvedName, resolvedAddress, std::nullopt}};
    rig.mail.setRecipients({recipient, "BCC:" + recipient});
    rig.mail.setAttachments({path, path});
    rig.mail.setAttachmentNames({displayName});
    rig.mail.setSubject(std::string(5000, 's'));

    // The same texts are sent twice, first as they stand and then through the lookup, to cover
    // both ways a recipient's name and address are filled.
    rig.mail.Send();
    rig.mail.setResolveNames(true);
    rig.mail.Send();

    // The two sends are indexed directly below, so the test has to stop here if one is absent.
    ASSERT_EQ(rig.mapi.sends.size(), 2u);
    const MessageSnapshot& plainSend = *rig.mapi.sends[0].message;
    EXPECT_EQ(plainSend.recips, (std::vector<RecipSnapshot>{plain(1, recipient), plain(3, recipient)}));
    // The single display name goes to the first file; the second has the same path but no name, so
    // it shows the part after the last slash.
    EXPECT_EQ(plainSend.files, (std::vector<FileSnapshot>{{0, 0, 0xFFFFFFFFu, path, displayName, true},
                                                          {0, 0, 0xFFFFFFFFu, path, "odd_torvena.dat", true}}));
    EXPECT_EQ(plainSend.subject, std::string(5000, 's'));
    const MessageSnapshot& resolvedSend = *rig.mapi.sends[1].message;
    EXPECT_EQ(rig.mapi.resolves.at(0).name, recipient);
    EXPECT_EQ(resolvedSend.recips.at(0), (RecipSnapshot{0, 1, resolvedName, resolvedAddress, 0, std::nullopt}));
}

} // namespace
} // namespace torvena::test
