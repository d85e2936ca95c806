// The form's logic on its own: no toolkit, no display. The controls are held in memory, the files
// in a file system in memory, the desktop's services are recorders. What the window adds (widgets,
// layout, real input) is tested with the Qt window in tests/app.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/records.h"
#include "form/form_logic.h"
#include "form/race_fixture.h"
#include "support/memory_controls.h"
#include "support/memory_file_api.h"
#include "mail/recording_mapi.h"
#include "support/memory_control.h"
#include "support/memory_registry.h"
#include "support/record_bytes.h"

namespace torvena {
namespace {

using test::MemoryFileApi;
using test::MemoryListBox;
using test::MemoryStringGrid;
using test::MemoryValueList;
using test::FocusOwner;
using test::MemoryControl;
using test::RecordBytes;

// Windows-1250 as the tests write it: ASCII as it is, every other byte as <hh>.
class VisibleCodePage final : public CodePage {
public:
    // Writing byte E1 as "<e1>" keeps each converted byte readable in the expected texts and shows
    // whether a text went through the conversion at all.
    std::string utf8FromCp1250(std::string_view bytes) const override
    {
        std::string text;
        for (const char c : bytes) {
            // A plain char may be signed; without the cast, bytes above 127 could be negative,
            // pass the ASCII test and never reach the hex branch.
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                text += c;
            } else {
                static const char hex[] = "0123456789abcdef";
                text += {'<', hex[b >> 4], hex[b & 0xF], '>'};
            }
        }
        return text;
    }
    // This is not the inverse of the function above: "<e1>" stays four characters.
    std::string cp1250FromUtf8(std::string_view utf8) const override { return std::string(utf8); }
};

// The default comparison lets a test check the whole list of boxes at once, including their order
// and number.
struct Shown {
    std::string kind, title, text;
    bool operator==(const Shown&) const = default;
};

class RecordingDialogs final : public Dialogs {
public:
    std::vector<Shown> shown;
    void showError(const std::string& t, const std::string& x) override { shown.push_back({"error", t, x}); }
    void showErrorMessage(const std::string& t, const std::string& x) override { shown.push_back({"message", t, x}); }
    void showInformation(const std::string& t, const std::string& x) override { shown.push_back({"information", t, x}); }
    // The answer every question gets.
    bool answer = false;
    bool askWhetherTo(const std::string& t, const std::string& x) override
    {
        shown.push_back({"question", t, x});
        return answer;
    }
};

// Keeps the targets in call order and opens nothing.
class RecordingShell final : public Shell {
public:
    std::vector<std::string> opened;
    void open(const std::string& target) override { opened.push_back(target); }
};

class MemoryLabel final : public MemoryControl<ILabel> {
public:
    using MemoryControl::MemoryControl;
    const std::string& caption() const override { return caption_; }
    void setCaption(const std::string& caption) override { caption_ = caption; }

private:
    std::string caption_;
};

class MemoryRadioGroup final : public MemoryControl<IRadioGroup> {
public:
    using MemoryControl::MemoryControl;
    int itemIndex() const override { return index; }
    // Index 1 is the choice that sends mail through the shell's mailto link; a test that wants the
    // MAPI route sets 0.
    int index = 1;
};

class MemoryWindow final : public FormWindow {
public:
    int ended = 0;
    void endProgram() override { ++ended; }
    mapi::ULONG_PTR nativeHandle() const override { return 0x5150; }
    // Lets the time pass, as the real windows do; `duringWait`, when set, acts meanwhile.
    void waitRepainting(std::chrono::milliseconds most) override
    {
        waits.push_back(most);
        if (duringWait)
            duringWait();
        std::this_thread::sleep_for(most);
    }
    std::vector<std::chrono::milliseconds> waits;
    std::function<void()> duringWait;
};

// The form's logic over its sixteen controls in memory.
struct LogicRig {
    MemoryFileApi files;
    RecordingDialogs dialogs;
    RecordingShell shell;
    test::RecordingMapi mapi;
    MemoryRegistry registry;
    VisibleCodePage codePage;
    MemoryWindow window;
    // Declared before the controls because they are given its address when they are constructed.
    FocusOwner focus;
    MemoryControl<IControl> pnlTorvena{&focus}, btnZrus{&focus}, btnTried{&focus}, btnVypis{&focus},
        btnNavrat{&focus}, Bevel1{&focus}, btnMail{&focus};
    MemoryStringGrid strGrTorvena;
    MemoryListBox lbxSupiska, lbxDisc, lbxOddiely;
    MemoryLabel lbPreteky{&focus}, lbOddiel{&focus};
    MemoryValueList VListDisc, VListOdd;
    MemoryRadioGroup rgMail{&focus};
    // Declared last and so destroyed first, while the controls and services handed to it still
    // exist.
    std::unique_ptr<FormLogic> logic;

    LogicRig()
    {
        // The lists and the grid are made without a focus owner and get it here. Without it they
        // would not share the focus with the other controls. The casts bring the three lists to
        // one pointer type, which the braced list needs.
        for (auto* c : {static_cast<MemoryControl<IListBox>*>(&lbxSupiska), static_cast<MemoryControl<IListBox>*>(&lbxDisc),
                        static_cast<MemoryControl<IListBox>*>(&lbxOddiely)})
            c->useFocus(focus);
        strGrTorvena.useFocus(focus);
    }
    FormLogic& create()
    {
        // The race folder and the title of the boxes are fixed here: files are looked up under
        // "race/" and errors appear as "Torvena".
        logic = std::make_unique<FormLogic>(
            FormControls{pnlTorvena, strGrTorvena, btnZrus, btnTried, btnVypis, btnNavrat, lbxSupiska, lbxDisc,
                         lbxOddiely, lbPreteky, lbOddiel, VListDisc, Bevel1, VListOdd, btnMail, rgMail},
            Services{files, dialogs, shell, mapi, registry, "race", "Torvena"}, codePage, window);
        logic->created();
        return *logic;
    }
    // Brings the form to the entry stage. The order matters: the first activation fills and shows
    // the club list, and only then can a line be selected and confirmed with Enter (13). The line
    // counts from 0 in the sorted list, not in file order.
    FormLogic& chooseClub(int line)
    {
        create();
        logic->activatedOnce();
        lbxOddiely.setItemIndex(line);
        logic->run([this] { logic->lbxOddielyKeyDown(13); });
        return *logic;
    }
    // A missing file and an empty one both give an empty string.
    std::string entries() const { return files.bytes("race/odd_torvena.dat").value_or(""); }
};

TEST(FormLogic, CreationAndTheFirstActivationBringTheWindowToTheClubChoice)
{
    LogicRig rig;
    // The files must be there before create(), which already reads the race header and the
    // disciplines.
    writeRace(rig.files);
    FormLogic& f = rig.create();
    EXPECT_EQ(rig.lbPreteky.caption(), "Beh  Zilina  1.5. - 2.5.");
    EXPECT_EQ(rig.lbOddiel.caption(), "");
    for (const IControl* hidden : std::initializer_list<const IControl*>{&rig.lbxOddiely, &rig.lbxSupiska, &rig.lbxDisc, &rig.pnlTorvena})
        EXPECT_FALSE(hidden->isShown());
    EXPECT_EQ(rig.strGrTorvena.cell(0, 0), "        meno");
    EXPECT_EQ(rig.strGrTorvena.cell(3, 0), "kateg\xF3ria");
    // Codes are aligned to the right in three characters, so "1" becomes "  1" and "LJ" becomes "
    // LJ". Name and category follow in fixed columns.
    EXPECT_EQ(rig.lbxDisc.lines(), (std::vector<std::string>{"  1  100 m        ziaci        ", " LJ  dialka       ziacky       "}));
    EXPECT_EQ(rig.VListDisc.lineCount(), 2);
    // The row list does not exist until the first activation, so code that runs before it must not
    // rely on it.
    EXPECT_EQ(f.RowList, nullptr);

    // Only the first activation does its work, however often the window is activated.
    for (int i = 0; i < 3; ++i)
        f.activatedOnce();
    EXPECT_TRUE(rig.lbxOddiely.isShown());
    EXPECT_EQ(rig.lbxOddiely.bounds(), (Bounds{1, 25, 400, 410}));
    EXPECT_EQ(rig.lbxOddiely.lineCount(), 2);
    EXPECT_EQ(rig.lbxOddiely.itemIndex(), 0);
    EXPECT_TRUE(rig.lbxOddiely.hasFocus());
    ASSERT_NE(f.RowList, nullptr);
    // Activation creates the entry file with a single header record of 76 bytes. It carries the
    // name, the place and the first day; the last day, "2.5.", is not stored.
    EXPECT_EQ(rig.entries(), std::string(RecordBytes(76).text(1, 40, "Beh").text(42, 20, "Zilina").text(63, 10, "1.5.")));
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST(FormLogic, TheEntryRhythmMovesTheFocusBetweenTheLists)
{
    LogicRig rig;
    writeRace(rig.files);
    FormLogic& f = rig.chooseClub(1); // "SK Zilina", after "AK Bratislava"
    // The code is kept at its full width of ten, as in the records, and not trimmed.
    EXPECT_EQ(f.CurrentClubCode, "ZIL       ");
    EXPECT_FALSE(rig.lbxOddiely.isShown());
    EXPECT_TRUE(rig.pnlTorvena.isShown());
    EXPECT_EQ(rig.lbOddiel.caption(), "SK Zilina ");
    EXPECT_EQ(rig.lbxDisc.bounds().height, 196);
    EXPECT_TRUE(rig.lbxSupiska.hasFocus());
    // Of the three athletes' clubs in the lists only the chosen one counts, so a single athlete
    // remains. The test stops here otherwise, as the next step acts on that line.
    ASSERT_EQ(rig.lbxSupiska.lineCount(), 1);

    // Enter on an athlete only moves on to the disciplines. The entry is written when a discipline
    // is picked, and the focus then returns for the next athlete.
    f.run([&] { f.lbxSupiskaKeyDown(13); });
    EXPECT_TRUE(rig.lbxDisc.hasFocus());
    f.run([&] { f.lbxDiscDblClick(); });
    EXPECT_TRUE(rig.lbxSupiska.hasFocus());
    EXPECT_TRUE(rig.dialogs.shown.empty());
    const std::string entries = rig.entries();
    ASSERT_EQ(entries.size(), 2u * 76);
    // The second record starts at 76, after the header, and its discipline code at 49 within it.
    // The five bytes are the length 3, the text "  1" and the active flag 1.
    EXPECT_EQ(entries.substr(76 + 49, 5), std::string("\x03  1\x01"));
    // Row 0 holds the headings, so the first entry is in row 1.
    EXPECT_EQ(rig.strGrTorvena.cell(0, 1), "Novak Peter         ");
    EXPECT_EQ(rig.strGrTorvena.cell(2, 1), "100 m       ");
}

TEST(FormLogic, TheGuardShowsTheStandardErrorBoxAndTheRunGoesOn)
{
    LogicRig rig; // no race files at all
    FormLogic& f = rig.create();
    f.activatedOnce();
    f.destroyed();
    f.destroyed(); // once only
    // The list is compared as a whole, so a fourth box, for example from the second destroyed(),
    // would fail the test.
    EXPECT_EQ(rig.dialogs.shown, (std::vector<Shown>{{"error", "Torvena", "File not found."},
                                                     {"error", "Torvena", "File not found."},
                                                     {"error", "Torvena", "I/O error 103."}}));
    // The design texts stay when the race header is missing.
    EXPECT_EQ(rig.lbPreteky.caption(), "n\xE1zov pretekov");
    EXPECT_EQ(rig.lbOddiel.caption(), "oddiel");
}

// With no club to choose there is no row list to delete from: each deletion fails at the row's
// item and the grid keeps its rows.
TEST(FormLogic, AFailedDeletionLeavesTheGridItsRows)
{
    LogicRig rig;
    writeRace(rig.files);
    rig.files.put("race/vd04.dat", "");
    rig.chooseClub(0); // the club list is empty: nothing is chosen
    rig.dialogs.shown.clear();
    const int rows = rig.strGrTorvena.rowCount();
    for (int i = 0; i < 2; ++i) {
        rig.logic->run([&rig] { rig.logic->btnZrusClick(); });
        EXPECT_EQ(rig.strGrTorvena.rowCount(), rows) << "deletion " << i + 1;
    }
    EXPECT_EQ(rig.dialogs.shown, (std::vector<Shown>{{"error", "Torvena", "List index out of bounds (1)"},
                                                     {"error", "Torvena", "List index out of bounds (1)"}}));
}

TEST(FormLogic, TheMailButtonStaysUsableUntilAHandOffSucceeds)
{
    // 2 stands for a failed hand-off and 0 for MAPI success. Each result gets a new rig, because a
    // success leaves the button disabled.
    for (const mapi::ULONG result : {2u, 0u}) {
        SCOPED_TRACE(result);
        LogicRig rig;
        writeRace(rig.files);
        FormLogic& f = rig.chooseClub(1);
        rig.rgMail.index = 0; // "Outlook"
        rig.mapi.sendResult = result;
        f.run([&] { f.btnMailClick(); });
        // Asserted, since the next line reads the first element.
        ASSERT_EQ(rig.mapi.sends.size(), 1u);
        EXPECT_EQ(rig.mapi.sends[0].uiParam, 0x5150u); // the window's handle
        EXPECT_EQ(rig.btnMail.isUsable(), result != 0);
        // The focus moves to this button after a failure as well as after a success.
        EXPECT_TRUE(rig.btnNavrat.hasFocus());
    }
}

// However a Simple MAPI hand-off ends, the mail button and what the user reads agree: a text that
// asks to prepare the message again finds the button usable, and the button is disabled only
// while the mail client has the message.
TEST(FormLogic, AfterEveryHandOffTheMailButtonAgreesWithWhatTheUserIsTold)
{
    const std::string again = "; ak sa spr\xC3\xA1va neodoslala, pripravte ju znova.";
    const struct {
        const char* name;
        mapi::ULONG logonResult;
        mapi::ULONG sendResult;
        std::optional<int> clientEnded; // the exit status of a mail client that failed after taking the message
        bool usable;
        std::vector<Shown> shown;
    } cases[] = {
        {"taken", 0, 0, std::nullopt, false, {}},
        {"compose window closed", 0, 1, std::nullopt, true, {}},
        {"mail client failed", 0, 2, std::nullopt, true, {}},
        {"attachment refused", 0, 11, std::nullopt, true, {}},
        {"logon refused", 3, 0, std::nullopt, true, {{"error", "Torvena", "MAPI Error 3: Logon failure."}}},
        {"taken, then the client ended with 1", 0, 0, 1, true,
         {{"error", "Torvena", "Po\xC5\xA1tov\xC3\xBD program skon\xC4\x8Dil s chybou (k\xC3\xB3" "d 1)" + again}}},
        {"taken, then the client was killed", 0, 0, -1, true,
         {{"error", "Torvena", "Po\xC5\xA1tov\xC3\xBD program bol neo\xC4\x8D" "ak\xC3\xA1vane ukon\xC4\x8D" "en\xC3\xBD" + again}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogicRig rig;
        writeRace(rig.files);
        FormLogic& f = rig.chooseClub(1);
        rig.rgMail.index = 0; // "Outlook"
        if (c.logonResult != 0)
            rig.registry.setString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles",
                                   "DefaultProfile", "Outlook");
        rig.mapi.logonResult = c.logonResult;
        rig.mapi.sendResult = c.sendResult;
        rig.dialogs.shown.clear();
        f.run([&] { f.btnMailClick(); });
        if (c.clientEnded)
            f.mailClientFailed(*c.clientEnded);
        EXPECT_EQ(rig.btnMail.isUsable(), c.usable);
        EXPECT_EQ(rig.dialogs.shown, c.shown);
        // Usable again, the button hands the message over once more.
        if (c.usable) {
            rig.mapi.logonResult = 0;
            rig.mapi.sendResult = 0;
            f.run([&] { f.btnMailClick(); });
            EXPECT_FALSE(rig.btnMail.isUsable());
        }
    }
}

TEST(FormLogic, TheMailtoRouteAndTheListingGoThroughTheShell)
{
    LogicRig rig;
    writeRace(rig.files);
    FormLogic& f = rig.chooseClub(1);
    f.run([&] { f.btnMailClick(); }); // "Outlook Express"
    ASSERT_EQ(rig.shell.opened.size(), 1u);
    // Byte E1 becomes "<e1>" in the test code page and then "%3Ce1%3E" in the link. The club code
    // appears without its padding. Only the start is compared, so the body may follow.
    EXPECT_EQ(rig.shell.opened[0].rfind("mailto:sem_napiste_mailovu_adresu?subject=prihl%3Ce1%3E%3C9a%3Eka%20ZIL%20na%20Beh", 0), 0u)
        << rig.shell.opened[0];
    f.run([&] { f.btnVypisClick(); });
    EXPECT_EQ(rig.shell.opened.back(), "race/torvena.rtf");
    // The last argument marks the file as held, so the listing cannot be rewritten. The user gets
    // a message and the shell is not called: the count stays at 2, the mail link and the first
    // listing.
    rig.files.put("race/torvena.rtf", "held by the word processor", true);
    f.run([&] { f.btnVypisClick(); });
    EXPECT_EQ(rig.dialogs.shown.back(), (Shown{"message", "Error", "Nem<f4><9e>em pokra<e8>ova<9d>, zrejme je spusten<fd> opis prihl<e1><9a>ok vo Worde"}));
    EXPECT_EQ(rig.shell.opened.size(), 2u);
    f.run([&] { f.btnNavratClick(); });
    EXPECT_EQ(rig.window.ended, 1);
}

// Another program moved or replaced an own file under the open handle: the entries file takes no
// change and the grid keeps what it shows; the listing is not opened. Each says why.
TEST(FormLogic, AnOwnFileReplacedBehindTheHandleTakesNothingAndTheUserIsTold)
{
    LogicRig rig;
    writeRace(rig.files);
    FormLogic& f = rig.chooseClub(1);
    rig.lbxSupiska.setItemIndex(0);
    f.run([&] { f.lbxSupiskaKeyDown(13); });
    ASSERT_TRUE(rig.dialogs.shown.empty());
    const std::string entries = rig.entries();
    const std::vector<std::string> row = {rig.strGrTorvena.cell(0, 1), rig.strGrTorvena.cell(1, 1),
                                          rig.strGrTorvena.cell(2, 1), rig.strGrTorvena.cell(3, 1)};
    rig.files.replaceBehindHandles("race/odd_torvena.dat");

    const Shown told{"error", "Torvena",
                     "In<fd> program presunul alebo nahradil s<fa>bor odd_torvena.dat. Zmena sa nikam nezap<ed>sala. "
                     "Torvenu treba ukon<e8>i<9d> a spusti<9d> znova."};
    rig.lbxDisc.setItemIndex(0);
    f.run([&] { f.lbxDiscKeyDown(13); });
    f.run([&] { f.lbxSupiskaKeyDown(13); });
    f.run([&] { f.btnZrusClick(); });
    EXPECT_EQ(rig.dialogs.shown, (std::vector<Shown>{told, told, told}));
    EXPECT_EQ(rig.entries(), entries);
    EXPECT_EQ(rig.strGrTorvena.rowCount(), 2);
    EXPECT_EQ((std::vector<std::string>{rig.strGrTorvena.cell(0, 1), rig.strGrTorvena.cell(1, 1),
                                        rig.strGrTorvena.cell(2, 1), rig.strGrTorvena.cell(3, 1)}),
              row);

    rig.dialogs.shown.clear();
    rig.files.replaceBehindHandles("race/torvena.rtf");
    f.run([&] { f.btnVypisClick(); });
    EXPECT_EQ(rig.dialogs.shown,
              (std::vector<Shown>{{"message", "Error",
                                   "In<fd> program presunul alebo nahradil s<fa>bor torvena.rtf, k<fd>m do<f2> Torvena "
                                   "p<ed>sala opis prihl<e1><9a>ok. Opis sa neotvoril; vyp<ed><9a>te ho znova."}}));
    EXPECT_TRUE(rig.shell.opened.empty());
}

// While a word processor's lock stands beside the listing, the user is asked first; the default
// answer leaves the old listing as it is and opens nothing, Yes writes and opens it all the same.
TEST(FormLogic, AListingOpenInTheWordProcessorIsLeftAloneUnlessTheUserAsks)
{
    for (const bool writeAnyway : {false, true}) {
        SCOPED_TRACE(writeAnyway);
        LogicRig rig;
        writeRace(rig.files);
        FormLogic& f = rig.chooseClub(1);
        rig.files.put("race/torvena.rtf", "the listing the word processor shows");
        rig.files.put("race/.~lock.torvena.rtf#", "Jana Nov\xC3\xA1kov\xC3\xA1,jana,klub-pc,01.01.2027 10:00,file:///home/jana/.config/libreoffice/4;");
        rig.dialogs.shown.clear();
        rig.dialogs.answer = writeAnyway;
        f.run([&] { f.btnVypisClick(); });
        ASSERT_EQ(rig.dialogs.shown.size(), 1u);
        EXPECT_EQ(rig.dialogs.shown[0].kind, "question");
        EXPECT_EQ(rig.dialogs.shown[0].title, "Torvena");
        EXPECT_NE(rig.dialogs.shown[0].text.find("\xE2\x80\x9EJana Nov\xC3\xA1kov\xC3\xA1\xE2\x80\x9C na po\xC4\x8D\xC3\xADta\xC4\x8Di \xE2\x80\x9Eklub-pc\xE2\x80\x9C"),
                  std::string::npos)
            << rig.dialogs.shown[0].text;
        const std::string listing = rig.files.bytes("race/torvena.rtf").value_or("");
        if (writeAnyway) {
            EXPECT_EQ(listing.rfind("{\\rtf1", 0), 0u) << "the new listing";
            EXPECT_EQ(rig.shell.opened, std::vector<std::string>{"race/torvena.rtf"});
        } else {
            EXPECT_EQ(listing, "the listing the word processor shows");
            EXPECT_TRUE(rig.shell.opened.empty());
        }
    }
}

} // namespace
} // namespace torvena
