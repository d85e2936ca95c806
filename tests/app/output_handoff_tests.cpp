// The listing and the two mail routes, pressed through the window's access keys.
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <csignal>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "form_fixture.h"
#include "output/mail_handoff.h"
#include "rtf_text.h"
#include "qt/cp1250.h"
#include "qt/mapi_xdg_email.h"
#include "support/mailto_fields.h"
#include "qt/label.h"
#include "qt/radio_group.h"

namespace torvena::test {
namespace {

// An index into the sorted club list, not into the race file, so changing the clubs of smallRace()
// can move it. The subjects checked below show the code "ZIL" of the club on this line.
constexpr int ZIL = 2; // club list line of smallRace()

// A club with one entry in the discipline "skok do diaľky".
TfrmTorvena& clubWithAnEntry(FormFixture& fx, RaceDescription race = smallRace())
{
    // The race has to be on disk before the form is made. The keys then follow the user's path:
    // Return in the roster, and Down and Return in the discipline list. The returned form belongs
    // to fx and is valid only as long as fx keeps it.
    fx.writeRace(race);
    TfrmTorvena& f = fx.chooseClub(ZIL);
    press(f.lbxSupiska, Qt::Key_Return);
    press(f.lbxDisc, Qt::Key_Down);
    press(f.lbxDisc, Qt::Key_Return);
    return f;
}

// A snapshot of the grid's texts and of the record numbers behind them. The defaulted comparison
// covers both vectors, so a change in the records shows even when the visible cells stay the same.
struct GridState {
    std::vector<std::string> cells;
    std::vector<int> recNos;
    bool operator==(const GridState&) const = default;
};

// The text of a listing document, each line with CR LF after it.
std::string listingText(const std::string& document)
{
    const RtfText text = readRtfText(document);
    // Checked in the helper, so each listing that is read also has its code page checked. The text
    // is compared as CP1250 bytes, which would mean other letters under another page.
    EXPECT_EQ(text.codePage, 1250);
    return text.joined("\r\n");
}

// Goes through the cells row by row, header row included. RowList is used without a check, so the
// form must have been activated. An empty slot is noted as -1 and not left out, which keeps the
// positions of the records in the comparison.
GridState gridState(TfrmTorvena& f)
{
    GridState s;
    for (int r = 0; r < f.strGrTorvena->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            s.cells.push_back(f.strGrTorvena->cell(c, r));
    for (std::size_t i = 0; i < f.logic().RowList->size(); ++i)
        s.recNos.push_back((*f.logic().RowList)[i] ? (*f.logic().RowList)[i]->RecNo : -1);
    return s;
}

TEST(Listing, AltVWritesTheListingAndAsksTheDesktopToOpenIt)
{
    FormFixture fx;
    TfrmTorvena& f = clubWithAnEntry(fx);
    // Taken before the key is pressed and compared at the end: writing the listing must change
    // neither the entries file nor the grid.
    const std::string entries = fx.entriesBytes();
    const GridState grid = gridState(f);

    pressAccessKey(f.btnVypis, Qt::Key_V);
    // The heading differs from the window's title line: a single space stands between the first
    // two texts, and only the first date appears. The club is converted before it is padded, so
    // its 40 places are counted in characters and not in UTF-8 bytes.
    const std::string expected = cp("Jarná cena Žilina  12.05.2027\r\n"
                                    "\r\n"
                                    "Opis prihlášky\r\n"
                                    "\r\n") +
                                 std::string(79, '-') + "\r\n" + padded(cp("ŠK Žilina"), 40) + "\r\n" +
                                 cp("     Ďurica Ján             2011       skok do diaľky        staršie žiačky    \r\n");
    EXPECT_EQ(listingText(readFile(fx.folder.file("torvena.rtf"))), expected);
    EXPECT_EQ(fx.shell.opened, std::vector<std::string>{fx.folder.file("torvena.rtf")});
    EXPECT_TRUE(fx.dialogs.shown.empty());
    EXPECT_EQ(fx.entriesBytes(), entries);
    EXPECT_EQ(gridState(f), grid);
}

TEST(Listing, ALockedListingShowsTheListingsOwnMessageAndOpensNothing)
{
    FormFixture fx;
    TfrmTorvena& f = clubWithAnEntry(fx);
    const std::string path = fx.folder.file("torvena.rtf");
    writeFile(path, "the listing the word processor still holds");
    // Takes away the right to write, which stands in for a file held by another program. It works
    // only for an ordinary user, since root may write regardless of these bits.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    pressAccessKey(f.btnVypis, Qt::Key_V);
    ASSERT_EQ(fx.dialogs.shown.size(), 1u);
    EXPECT_EQ(fx.dialogs.shown[0].kind, "message");
    EXPECT_EQ(fx.dialogs.shown[0].title, "Error");
    EXPECT_EQ(fx.dialogs.shown[0].text, QStringLiteral("Nemôžem pokračovať, zrejme je spustený opis prihlášok vo Worde"));
    // The old listing has to survive the failed attempt whole, so the file must not be emptied
    // before it is known to be writable.
    EXPECT_EQ(readFile(path), "the listing the word processor still holds");
    EXPECT_TRUE(fx.shell.opened.empty());
}

TEST(MailTexts, TheClubSubjectLosesOnlyItsTrailingSpaces)
{
    // Only the padding of the club code is cut. A space inside the code stays, and so do the
    // spaces at the end of the race title. A blank code vanishes together with its separator,
    // leaving one space before "na".
    EXPECT_EQ(mailSubject("ABC       ", "Memorial 2005"), cp("prihláška ABC na Memorial 2005"));
    EXPECT_EQ(mailSubject("AB C      ", "Memorial  "), cp("prihláška AB C na Memorial  "));
    EXPECT_EQ(mailSubject("          ", "X"), cp("prihláška na X"));
    EXPECT_EQ(clubMailSubject(""), cp("prihláška"));
    // A control character of the race texts (NUL, CR, LF, tab) is a space, on both routes alike.
    EXPECT_EQ(mailSubject("ABC", std::string("a\0b\r\nc\td", 8)), cp("prihláška ABC na a b  c d"));
    EXPECT_EQ(mailBody("/r/odd_torvena.dat"), "K správe pripojte súbor /r/odd_torvena.dat a správu odošlite.");
}

// The subject and body the mail client gets from a link, and the link's parameter names.
struct Link {
    QString recipient;
    QStringList keys;
    QString subject;
    QString body;
};

// A link that cannot be parsed is recorded as a failure and gives an empty Link, so the caller's
// checks go on without touching an empty optional.
Link parseLink(const std::string& link)
{
    const std::optional<MailtoLink> parsed = parseMailto(link);
    EXPECT_TRUE(parsed) << link;
    Link l;
    if (!parsed)
        return l;
    l.recipient = QString::fromStdString(parsed->recipient);
    for (const auto& [key, value] : parsed->fields) {
        // Every name is kept, in the link's order and with repeats, so an added parameter shows up
        // when the names are compared. The two texts are matched with exact case, "subject" and
        // "Body"; another spelling would leave them empty.
        l.keys << QString::fromStdString(key);
        if (key == "subject")
            l.subject = QString::fromStdString(value);
        if (key == "Body")
            l.body = QString::fromStdString(value);
    }
    return l;
}

TEST(MailtoRoute, EachAltEOpensANewMessageWithSubjectAndBody)
{
    FormFixture fx;
    TfrmTorvena& f = clubWithAnEntry(fx);
    EXPECT_EQ(f.rgMail->itemIndex(), 1);
    // Pressed twice on purpose: this route leaves the button enabled, and the second press has to
    // produce the same link as the first.
    pressAccessKey(f.btnMail, Qt::Key_E);
    pressAccessKey(f.btnMail, Qt::Key_E);
    ASSERT_EQ(fx.shell.opened.size(), 2u);
    EXPECT_EQ(fx.shell.opened[0], fx.shell.opened[1]);
    EXPECT_EQ(fx.shell.opened[0].rfind("mailto:sem_napiste_mailovu_adresu?subject=", 0), 0u);
    const Link link = parseLink(fx.shell.opened[0]);
    EXPECT_EQ(link.recipient, "sem_napiste_mailovu_adresu");
    EXPECT_EQ(link.keys, (QStringList{"subject", "Body"}));
    EXPECT_EQ(link.subject, QStringLiteral("prihláška ZIL na Jarná cena  Žilina  12.05.2027 - 13.05.2027"));
    EXPECT_EQ(link.body, QStringLiteral("K správe pripojte súbor ") + QString::fromStdString(fx.folder.file("odd_torvena.dat")) +
                             QStringLiteral(" a správu odošlite."));
    EXPECT_TRUE(f.btnNavrat->hasFocus());
    EXPECT_TRUE(f.btnMail->isEnabled());
    EXPECT_TRUE(fx.mapi.calls.empty());
}

TEST(MailtoRoute, ARaceTitleCannotAddAParameterToTheLink)
{
    // Each title carries characters with a meaning in a link or a mail header: a separator, a
    // query mark, a fragment mark, a ready-made percent code, a line break. They have to arrive as
    // text of the subject, with the names still just "subject" and "Body".
    for (const char* title : {"A&cc=x@y.sk", "B?body=zlé", "C#kotva", "D%26bcc=z", "E\r\nBcc: z@y.sk", "F&&G"}) {
        FormFixture fx;
        RaceDescription race = smallRace();
        race.race = {title, "", "", ""};
        fx.writeRace(race);
        TfrmTorvena& f = fx.chooseClub(ZIL);
        pressAccessKey(f.btnMail, Qt::Key_E);
        ASSERT_EQ(fx.shell.opened.size(), 1u) << title;
        const Link link = parseLink(fx.shell.opened[0]);
        EXPECT_EQ(link.keys, (QStringList{"subject", "Body"})) << title;
        // A line break of the title is a space in the subject, on both routes.
        EXPECT_EQ(link.subject, QStringLiteral("prihláška ZIL na ") + fromCp1250(f.lbPreteky->caption()).replace(
                                                                              QRegularExpression("[\\r\\n]"), " "))
            << title;
        // The window's title keeps the line break as it is; only the subject replaces it. The four
        // spaces are the two separators around the empty second text and date.
        EXPECT_EQ(f.lbPreteky->caption(), cp(title) + "    ");
    }
}

TEST(MapiRoute, AltEHandsOneMessageWithTheEntriesFileAttached)
{
    FormFixture fx;
    TfrmTorvena& f = clubWithAnEntry(fx);
    QTest::mouseClick(f.rgMail->item(0), Qt::LeftButton);
    EXPECT_EQ(f.rgMail->itemIndex(), 0);
    pressAccessKey(f.btnMail, Qt::Key_E);

    // No messaging profile: no logon, and the send call asks for one itself.
    EXPECT_TRUE(fx.mapi.logons.empty());
    ASSERT_EQ(fx.mapi.sends.size(), 1u);
    const SendCall& send = fx.mapi.sends[0];
    EXPECT_EQ(send.flags, 0xBu);
    EXPECT_EQ(send.session, 0u);
    EXPECT_EQ(send.uiParam, mapi::ULONG_PTR(f.winId())); // the window the compose window belongs to
    // The snapshot is optional, so its presence is checked before it is used.
    ASSERT_TRUE(send.message);
    const MessageSnapshot& m = *send.message;
    EXPECT_EQ(m.subject, cp("prihláška ZIL na Jarná cena  Žilina  12.05.2027 - 13.05.2027"));
    // The body text of the other route asks the user to attach the file. Here the file is attached
    // already, so the text stays empty.
    EXPECT_EQ(m.noteText, std::string());
    EXPECT_FALSE(m.originator);
    ASSERT_EQ(m.recips.size(), 1u);
    EXPECT_EQ(m.recips[0].ulRecipClass, 1u);
    EXPECT_EQ(m.recips[0].name, "sem_napiste_mailovu_adresu");
    EXPECT_EQ(m.recips[0].address, "sem_napiste_mailovu_adresu");
    ASSERT_EQ(m.files.size(), 1u);
    EXPECT_EQ(m.files[0].pathName, fx.folder.file("odd_torvena.dat"));
    EXPECT_EQ(m.files[0].fileName, "odd_torvena.dat");

    EXPECT_FALSE(f.btnMail->isEnabled());
    EXPECT_TRUE(f.btnNavrat->hasFocus());
    // Disabled for the rest of the run, whichever route is chosen.
    QTest::mouseClick(f.rgMail->item(1), Qt::LeftButton);
    // The key goes to the window this time, with the other route selected. Neither the count of
    // sends nor the list of opened links may change, so the disabled button blocks both routes.
    QTest::keyClick(&f, Qt::Key_E, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(fx.mapi.sends.size(), 1u);
    EXPECT_TRUE(fx.shell.opened.empty());
}

TEST(MapiRoute, AFailedLogonShowsTheMapiErrorAndLeavesTheFocus)
{
    FormFixture fx;
    // A default profile in the registry is what makes the route log on first; without one, as in
    // the test above, no logon takes place.
    fx.registry.setString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles",
                          "DefaultProfile", "Outlook");
    fx.mapi.logonResult = 3;
    TfrmTorvena& f = clubWithAnEntry(fx);
    QTest::mouseClick(f.rgMail->item(0), Qt::LeftButton);
    // Puts the focus somewhere else, and click() does not move it. After a message is handed over
    // the focus goes to the return button, so finding it still here shows that the failed route
    // stopped before that step.
    f.lbxSupiska->setFocus();
    f.btnMail->click();
    EXPECT_EQ(fx.dialogs.texts(), QStringList{"MAPI Error 3: Logon failure."});
    EXPECT_EQ(fx.dialogs.shown[0].kind, "error box");
    EXPECT_TRUE(fx.mapi.sends.empty());
    // Nothing was handed over: the user may try again, on either route.
    EXPECT_TRUE(f.btnMail->isEnabled());
    EXPECT_TRUE(f.lbxSupiska->hasFocus());
    // The failing path has to give back what it obtained from the provider, just as a successful
    // one does.
    EXPECT_EQ(fx.mapi.unreleasedRecords(), 0);
}

TEST(MapiRoute, AHandOffThatDidNotHappenLeavesTheButtonForAnotherTry)
{
    FormFixture fx;
    // The first send fails and the second succeeds on the same form. The count of two shows that
    // the second press really reached the provider and was not just accepted by the button.
    fx.mapi.sendResult = 2;
    TfrmTorvena& f = clubWithAnEntry(fx);
    QTest::mouseClick(f.rgMail->item(0), Qt::LeftButton);
    pressAccessKey(f.btnMail, Qt::Key_E);
    EXPECT_TRUE(f.btnMail->isEnabled());
    fx.mapi.sendResult = 0;
    pressAccessKey(f.btnMail, Qt::Key_E);
    EXPECT_FALSE(f.btnMail->isEnabled());
    EXPECT_EQ(fx.mapi.sends.size(), 2u);
}

// The form with the real xdg-email provider, its xdg-email a script in a folder of the test's.
class MailClientHandOff : public ::testing::Test {
protected:
    // Runs before a test makes its form, so the provider is connected in time. The failure
    // callback asks for the form when it is called and not now, because no form exists yet.
    void SetUp() override
    {
        // As the program wires it: the texts to the message boxes, a mail client's later failure to
        // the form.
        provider_.setReports({[this](const std::string& t) { fx.dialogs.showError("Torvena", t); },
                              [this](const std::string& t) { fx.dialogs.showInformation("Torvena", t); },
                              [this](int status) { fx.form().logic().mailClientFailed(status); }});
        fx.mapiLibrary = &table_;
    }
    // Writes the script and makes it executable. A test may call it again to replace the program
    // between two attempts, since the path stays the same.
    void xdgEmail(const std::string& script)
    {
        writeFile(program_, "#!/bin/sh\n" + script + "\n");
        ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);
    }
    // Has to come after the script is written if the key is pressed right away. Item 0 selects the
    // route that goes through the provider; the form starts on the other one.
    TfrmTorvena& chooseOutlook()
    {
        TfrmTorvena& f = clubWithAnEntry(fx);
        QTest::mouseClick(f.rgMail->item(0), Qt::LeftButton);
        return f;
    }

    FormFixture fx;
    TempFolder bin_;
    // The order of these members matters: the path needs the folder, the provider needs the path,
    // and the table's function hands out the provider's entry points.
    std::string program_ = bin_.file("xdg-email");
    XdgEmailMapi provider_{program_};
    LoadedMapiLibrary table_{[this] { return std::optional<MapiEntryPoints>(entryPointsOf(provider_)); }};
};

TEST_F(MailClientHandOff, WithoutAMailClientTheUserIsToldAndTheButtonStaysUsable)
{
    xdgEmail("exit 3"); // what xdg-email says when the desktop has no mailto handler
    TfrmTorvena& f = chooseOutlook();
    pressAccessKey(f.btnMail, Qt::Key_E);
    ASSERT_EQ(fx.dialogs.shown.size(), 1u);
    EXPECT_EQ(fx.dialogs.shown[0].kind, "error box");
    EXPECT_TRUE(fx.dialogs.shown[0].text.startsWith(QStringLiteral("Nie je nastavený poštový program")))
        << fx.dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(f.btnMail->isEnabled());
}

TEST_F(MailClientHandOff, AMailClientThatStaysRunningLeavesTheWindowPaintingAndClosable)
{
    // The script writes its own process number here and then replaces itself with sleep by exec,
    // which keeps the number. The file therefore names the process that stays running.
    const std::string pid = bin_.file("pid");
    // Thunderbird started in the foreground: it says so, and runs until the user quits it.
    xdgEmail("echo $$ > '" + pid + "'\necho 'Running thunderbird -compose \"x\"' >&2\nexec sleep 10");
    TfrmTorvena& f = chooseOutlook();
    int ticks = 0;
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, &f, [&] {
        ++ticks;
        f.repaint();
    });
    painter.start(100);
    QElapsedTimer clock;
    clock.start();
    pressAccessKey(f.btnMail, Qt::Key_E);
    const qint64 handOff = clock.elapsed();
    // The script runs for ten seconds, so a hand-off under four means the form did not wait for it
    // to end.
    EXPECT_LT(handOff, 4000);
    // The timer fires every 100 ms and only while events are processed. Five ticks during the key
    // press mean the window went on handling events for about half a second.
    EXPECT_GE(ticks, 5) << "the window did not paint while the mail client started";
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
    EXPECT_FALSE(f.btnMail->isEnabled()); // handed over

    // Alt+N ends the program at once, with the mail client still running.
    clock.restart();
    // Queued so that it runs inside the event loop. The result 0 comes from the return button,
    // while 99 would come from the time limit below.
    QTimer::singleShot(0, &f, [&] { pressAccessKey(f.btnNavrat, Qt::Key_N); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_LT(clock.elapsed(), 1000);
    const std::string running = readFile(pid);
    // stoi throws on an empty text, so a script that did not start is reported here.
    ASSERT_FALSE(running.empty());
    // kill returns 0 only if the process still exists, which proves that ending the program left
    // the mail client alone. The signal also ends the sleep, so it does not outlast the test.
    EXPECT_EQ(::kill(::pid_t(std::stoi(running)), SIGTERM), 0) << "the mail client was still running";
}

TEST_F(MailClientHandOff, AMailClientThatFailsAfterTakingTheMessageGivesTheButtonBack)
{
    // Thunderbird takes the message in the foreground, and ends with an error once the test lets it.
    const std::string go = bin_.file("go");
    // Opening a named pipe for reading blocks until someone opens it for writing, so the script
    // waits at its read for as long as the test wants, without any guessed delay.
    ASSERT_EQ(::mkfifo(go.c_str(), 0600), 0);
    xdgEmail("echo 'Running thunderbird -compose \"x\"' >&2\nread line < '" + go + "'\nexit 4");
    TfrmTorvena& f = chooseOutlook();
    pressAccessKey(f.btnMail, Qt::Key_E);
    EXPECT_TRUE(fx.dialogs.shown.empty()) << fx.dialogs.texts().join(" | ").toStdString();
    EXPECT_FALSE(f.btnMail->isEnabled()); // handed over

    // Opens the other end of the pipe and lets the script go on to its exit with code 4.
    writeFile(go, "end\n");
    QElapsedTimer clock;
    clock.start();
    // The failure is reported through the event loop, so events have to be processed while
    // waiting. The ten seconds keep the test from hanging if no report comes.
    while (fx.dialogs.shown.empty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(fx.dialogs.shown.size(), 1u);
    EXPECT_EQ(fx.dialogs.shown[0].kind, "error box");
    EXPECT_EQ(fx.dialogs.shown[0].text,
              QStringLiteral("Poštový program skončil s chybou (kód 4); ak sa správa neodoslala, pripravte ju znova."));
    // The text asks for another try, and the button is there for it.
    EXPECT_TRUE(f.btnMail->isEnabled());
    // The new script gives the same message and ends with 0. The count of dialogs must stay at
    // one, so a normal end after the hand-over is not reported as a failure.
    xdgEmail("echo 'Running thunderbird -compose \"x\"' >&2");
    pressAccessKey(f.btnMail, Qt::Key_E);
    EXPECT_FALSE(f.btnMail->isEnabled());
    EXPECT_EQ(fx.dialogs.shown.size(), 1u) << fx.dialogs.texts().join(" | ").toStdString();
}

} // namespace
} // namespace torvena::test
