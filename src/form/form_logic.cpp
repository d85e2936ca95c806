#include "form/form_logic.h"

#include <exception>
#include <optional>

#include "editing/club_choice.h"
#include "editing/club_list.h"
#include "editing/list_lines.h"
#include "output/listing.h"
#include "output/office_lock.h"
#include "output/mail_handoff.h"
#include "output/mailto.h"

namespace torvena {

namespace {

constexpr int EnterKey = 13;

// The window's controls as they are at design time, in Windows-1250.
constexpr const char* RaceDesignCaption = "n\xE1zov pretekov"; // názov pretekov
constexpr const char* ClubDesignCaption = "oddiel";

} // namespace

std::string errorBoxText(const std::string& message)
{
    std::string text = message;
    // Compared as unsigned bytes: "Disk full" ends in "l" (108), above "." (46), and gets a full
    // stop, while "Failed!" ends in "!" (33) and stays as it is. Without the casts an accented
    // Windows-1250 letter, above 127, could compare as negative.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

FormLogic::FormLogic(const FormControls& controls, Services services, const CodePage& codePage, FormWindow& window)
    : files(services.files), entries(services.files, pathIn(services.folder, EntriesFileName), files.raceHeader),
      grid(controls.strGrTorvena, entries, controls.VListDisc), RowList(grid.RowList), c_(controls),
      services_(std::move(services)), codePage_(codePage), window_(window), lockWait_(window)
{
    entries.setLockWait(lockWait_);
    c_.lbPreteky.setCaption(RaceDesignCaption);
    c_.lbOddiel.setCaption(ClubDesignCaption);
}

void FormLogic::run(const std::function<void()>& handler)
{
    if (running_)
        return;
    running_ = true;
    struct Ended {
        bool& running;
        ~Ended() { running = false; }
    } ended{running_};
    try {
        handler();
    } catch (const std::exception& e) {
        services_.dialogs.showError(services_.appTitle, codePage_.utf8FromCp1250(errorBoxText(e.what())));
    }
}

void FormLogic::created()
{
    run([this] { FormCreate(); });
}

void FormLogic::activatedOnce()
{
    // An activation while another handler runs leaves the first activation for a later one.
    if (activated_ || running_)
        return;
    activated_ = true;
    run([this] { FormActivate(); });
}

void FormLogic::destroyed()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    run([this] { FormDestroy(); });
}

void FormLogic::FormCreate()
{
    readRaceHeader(files, services_.folder);
    c_.lbPreteky.setCaption(raceTitleLine(files.raceHeader));
    c_.lbOddiel.setCaption({});
    c_.lbxOddiely.setShown(false);
    c_.lbxSupiska.setShown(false);
    c_.lbxDisc.setShown(false);
    c_.pnlTorvena.setShown(false);
    grid.setHeaderRow();
    // The discipline lines come together, in one update of the list.
    const UpdateScope<IListBox> update(c_.lbxDisc);
    readDisciplines(files, services_.folder, [this](const TDisciplineRec& disc) {
        c_.VListDisc.appendLine(disciplineValueLine(disc));
        c_.lbxDisc.addLine(disciplineListLine(disc));
    });
}

void FormLogic::FormActivate()
{
    c_.lbxOddiely.setBounds({1, 25, 400, 410});
    c_.lbxOddiely.setShown(true);
    Ponuka_oddielov();
    c_.lbxOddiely.takeFocus();
    c_.lbxOddiely.setItemIndex(0);
    grid.makeRowList();
    entries.createIfMissing();
    entries.open();
}

void FormLogic::FormDestroy()
{
    entries.close();
    grid.releaseRowList();
}

void FormLogic::lbxOddielyKeyDown(int key)
{
    if (key == EnterKey)
        lbxOddielyDblClick();
}

void FormLogic::lbxOddielyDblClick()
{
    c_.lbxOddiely.setShown(false);
    c_.pnlTorvena.setShown(true);
    const std::string line = c_.lbxOddiely.selectedLine();
    // The code has to be stored before PonukaSupisky and Napln_grid run, because both read the
    // club from CurrentClubCode and not from the list.
    CurrentClubCode = clubCodeOfLine(line);
    c_.lbOddiel.setCaption(clubCaptionOfLine(line));
    PonukaSupisky();
    Bounds disc = c_.lbxDisc.bounds();
    disc.height = 196;
    c_.lbxDisc.setBounds(disc);
    c_.lbxDisc.setItemIndex(0);
    c_.lbxDisc.setShown(true);
    Napln_grid();
    btnTriedClick();
}

void FormLogic::PonukaSupisky()
{
    c_.lbxSupiska.setShown(true);
    fillRoster(files, services_.folder, CurrentClubCode, c_.lbxSupiska);
    c_.lbxSupiska.takeFocus();
    c_.lbxSupiska.setItemIndex(0);
}

void FormLogic::Napln_grid() { grid.load(CurrentClubCode); }

void FormLogic::lbxSupiskaDblClick()
{
    // A club without athletes leaves the roster empty, and then there is no selected line to add.
    if (c_.lbxSupiska.lineCount() == 0)
        return;
    grid.addAthlete(c_.lbxSupiska.selectedLine(), CurrentClubCode);
    // The focus goes to the discipline list, whose handler sends it back to the roster, so rows
    // can be entered with the keyboard alone.
    c_.lbxDisc.takeFocus();
}

void FormLogic::lbxSupiskaKeyDown(int key)
{
    if (key == EnterKey)
        lbxSupiskaDblClick();
}

std::string FormLogic::noRowHint()
{
    return "Disciplínu nie je komu priradiť: najprv pridajte pretekára zo súpisky.";
}

void FormLogic::lbxDiscDblClick()
{
    const std::string line = c_.lbxDisc.selectedLine();
    // The empty row has no entry to take the discipline: nothing changes, and the user is told
    // what to do first.
    if (!grid.setDiscipline(line))
        services_.dialogs.showInformation(services_.appTitle, noRowHint());
    c_.lbxSupiska.takeFocus();
}

void FormLogic::lbxDiscKeyDown(int key)
{
    if (key == EnterKey)
        lbxDiscDblClick();
}

void FormLogic::btnNavratClick() { window_.endProgram(); }

void FormLogic::btnTriedClick() { grid.sortRows(); }

void FormLogic::btnZrusClick() { grid.deleteCurrentRow(); }

void FormLogic::btnVypisClick()
{
    // A word processor that has the listing open keeps showing what it read: the old listing stays
    // unless the user asks for the new one all the same.
    if (const std::optional<OfficeLock> lock = officeLockBeside(services_.files, services_.folder, ListingFileName))
        if (!services_.dialogs.askWhetherTo(services_.appTitle, listingLockedQuestion(*lock, ListingFileName)))
            return;
    // The listing reports its own failure, whatever it was, and then opens nothing.
    ListingFailure failure = ListingFailure::None;
    if (writeEntriesListing(services_.files, services_.folder, entries, c_.VListOdd, c_.VListDisc, &failure))
        services_.shell.open(pathIn(services_.folder, ListingFileName));
    else
        services_.dialogs.showErrorMessage(ListingFailedCaption,
                                           codePage_.utf8FromCp1250(failure == ListingFailure::FileReplaced
                                                                        ? ListingReplacedText
                                                                        : ListingFailedText));
}

std::string FormLogic::entriesFilePath() const { return services_.files.fullPath(entries.path()); }

void FormLogic::btnMailClick()
{
    const std::string subject = mailSubject(CurrentClubCode, c_.lbPreteky.caption());
    const std::string path = entriesFilePath();
    if (c_.rgMail.itemIndex() == 0) {
        // Simple MAPI: one message with the entries file attached, in the compose window. While
        // the hand-off runs the button is disabled; afterwards it is usable again unless the mail
        // client took the message (afterMapiSend); a failed logon hands nothing over either.
        c_.btnMail.setUsable(false);
        bool usable = true;
        struct UsableAfter {
            IControl& button;
            const bool& usable;
            ~UsableAfter() { button.setUsable(usable); }
        } restore{c_.btnMail, usable};
        usable = afterMapiSend(handOverByMapi(services_.mapi, services_.registry, window_.nativeHandle(), subject, path))
                     .mailButtonUsable;
        c_.btnNavrat.takeFocus();
        return;
    }
    services_.shell.open(mailtoLink(MailPlaceholderRecipient, codePage_.utf8FromCp1250(subject), mailBody(path)));
    c_.btnNavrat.takeFocus();
}

void FormLogic::mailClientFailed(int exitStatus)
{
    const AfterHandOff after = afterMailClientFailed(exitStatus);
    c_.btnMail.setUsable(after.mailButtonUsable);
    services_.dialogs.showError(services_.appTitle, after.message);
}

void FormLogic::Ponuka_oddielov() { fillClubList(files, services_.folder, c_.lbxOddiely, c_.VListOdd); }

} // namespace torvena
