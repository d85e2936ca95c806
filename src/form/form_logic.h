#pragma once
// The form's logic without any toolkit: the handlers of the program's one window, the
// program-wide state they share, the rule that the first activation runs once, and the one guard
// that reports a handler's failure in the standard error box. It works on the controls through
// their toolkit-free faces (ui/control_faces.h) and on the desktop through the platform's interfaces;
// the window of each system (Qt on Linux, Win32 on Windows) creates the controls, lays them out
// and routes their events here.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/entries_file.h"
#include "data/file_api.h"
#include "data/organiser_files.h"
#include "editing/entry_grid.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/mapi.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "ui/control_faces.h"

namespace torvena {

// What the form gets from outside: the file system, the dialogs, the shell, Simple MAPI and the
// registry, the working folder and the application title. The program's entry hands in the real
// ones; tests hand in doubles.
struct Services {
    FileApi& files;
    Dialogs& dialogs;
    Shell& shell;
    MapiLibrary& mapi;
    const Registry& registry;
    std::string folder;   // the working folder; empty: the folder the program was started in
    std::string appTitle; // the title of every error box, UTF-8
};

// The form's sixteen controls, in the form's own order.
struct FormControls {
    IControl& pnlTorvena;
    IStringGrid& strGrTorvena;
    IControl& btnZrus;
    IControl& btnTried;
    IControl& btnVypis;
    IControl& btnNavrat;
    IListBox& lbxSupiska;
    IListBox& lbxDisc;
    IListBox& lbxOddiely;
    ILabel& lbPreteky;
    ILabel& lbOddiel;
    IValueList& VListDisc;
    IControl& Bevel1;
    IValueList& VListOdd;
    IControl& btnMail;
    IRadioGroup& rgMail;
};

// What the logic needs of the window itself.
class FormWindow {
public:
    virtual ~FormWindow() = default;
    // Asks the application to end: the event loop stops once the running handler returns.
    virtual void endProgram() = 0;
    // The window's handle, for the mail client's compose window.
    virtual mapi::ULONG_PTR nativeHandle() const = 0;
    // While a change waits for another program to give the entries file back: lets at most `most`
    // pass with the window repainting and answering the window system, but taking no input (the
    // user's clicks and keys wait for the handler to end), so that no second handler starts.
    virtual void waitRepainting(std::chrono::milliseconds most) = 0;
};

// The text of the standard error box, in Windows-1250: the message, with a full stop added when its
// last character sorts after ".".
std::string errorBoxText(const std::string& message);

class FormLogic {
public:
    FormLogic(const FormControls& controls, Services services, const CodePage& codePage, FormWindow& window);

    // Program-wide state, alive as long as the window.
    OrganiserFiles files;
    EntriesFile entries;
    EntryGrid grid;
    // The grid's row list, by its program-wide name: null until the first activation makes it.
    std::unique_ptr<RowRecList>& RowList;
    std::string CurrentClubCode;

    // The window's life: creation, every activation (the first one alone runs FormActivate),
    // destruction. Each runs guarded.
    void created();
    void activatedOnce();
    void destroyed();
    bool activated() const { return activated_; }

    // The handlers, each guarded when called through run().
    void FormCreate();
    void FormDestroy();
    void lbxOddielyKeyDown(int key);
    void lbxOddielyDblClick();
    void FormActivate();
    void lbxSupiskaDblClick();
    void lbxSupiskaKeyDown(int key);
    void lbxDiscDblClick();
    void lbxDiscKeyDown(int key);
    void btnNavratClick();
    void btnTriedClick();
    void btnZrusClick();
    void Ponuka_oddielov();
    void PonukaSupisky();
    void Napln_grid();
    void btnVypisClick();
    void btnMailClick();
    // The mail client that took a Simple MAPI message ended with an error afterwards (exit status
    // -1: ended by a signal): the user is told, and the mail button is usable again. It comes from
    // outside any handler and shows its own box, so it neither waits for a running handler nor
    // needs the guard.
    void mailClientFailed(int exitStatus);

    // Runs one handler; a failure ends it and shows the standard error box. While a handler runs
    // (waiting for the entries file's lock, say), no other one starts: run() then does nothing.
    void run(const std::function<void()>& handler);
    bool handlerRunning() const { return running_; }

    // The entries file's full name, built from the working folder, in the file system's own bytes.
    std::string entriesFilePath() const;

    // The notice shown when a discipline is chosen while the grid has no athlete's row (UTF-8).
    static std::string noRowHint();

private:
    FormControls c_;
    Services services_;
    const CodePage& codePage_;
    FormWindow& window_;
    bool activated_ = false;
    bool destroyed_ = false;
    bool running_ = false;

    // The entries file's waits for another program's lock, in the window's own way.
    class WindowLockWait final : public LockWait {
    public:
        explicit WindowLockWait(FormWindow& window) : window_(window) {}
        void pause(std::chrono::milliseconds most) override { window_.waitRepainting(most); }

    private:
        FormWindow& window_;
    };
    WindowLockWait lockWait_;
};

} // namespace torvena
