// The benchmark of the Windows program, run under Wine: the real window MainWindow with its
// native controls over the race folders of the Linux benchmark (bench_races.h, written by
// torvena_bench_races), and the real Torvena.exe's start to an idle window. The cases, their floors
// and their targets are the Linux benchmark's (bench/README.md), judged by the same rules
// (bench_verdict.h); every case times one user action, given as the window's messages, up to the
// moment the window has handled and painted everything the action caused.
//
// Each kind of case runs in a process of its own, once per round; within it the repetitions of
// the case and of its floor at both sizes run in random order, so that a burst of load on the
// machine spreads over all four instead of skewing their ratios.
//
//   torvena_bench_windows --races=DIR [--rounds=N] [--filter=TEXT]
//       DIR: the folders of torvena_bench_races (as a Windows path, e.g. Z:/tmp/races);
//       TEXT: only the kinds of case whose name contains it.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_floor.h"
#include "floor_window.h"
#include "bench_races.h"
#include "bench_targets.h"
#include "bench_verdict.h"
#include "data/entries_file.h"
#include "data/organiser_files.h"
#include "data/text_fields.h"
#include "editing/club_choice.h"
#include "platform/dialogs.h"
#include "platform/mapi.h"
#include "platform/shell.h"
#include "support/memory_registry.h"
#include "win32/main_window.h"
#include "win32/native_controls.h"
#include "win32/string_grid.h"
#include "win32/win32_text.h"

namespace torvena::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// ---------------------------------------------------------------------------------------------
// The folders

std::string racesRoot;
const RaceSize* const Sizes[] = {&Large, &Double};

std::string folderOf(const RaceSize& size) { return racesRoot + "/" + size.name; }
std::string startFolderOf(const RaceSize& size) { return racesRoot + "/" + size.name + "-start"; }

// A folder of its own for a case that changes the entries file: the organiser's files and the
// entries file as generated in the given order. Made afresh at every call.
std::string workFolder(const RaceSize& size, const std::string& purpose, EntryOrder order = EntryOrder::Sittings)
{
    const fs::path from = folderOf(size);
    const fs::path to = folderOf(size) + "-win-" + purpose;
    fs::remove_all(to);
    fs::create_directories(to);
    for (const char* name : {RaceHeaderFileName, DisciplineFileName, ClubFileName, RosterFileName})
        fs::copy_file(from / name, to / name);
    fs::copy_file(from / (order == EntryOrder::Sittings ? "odd_torvena.generated" : "odd_torvena.scrambled"),
                  to / EntriesFileName);
    return to.generic_string();
}

// Every message waiting, through `window`'s dialog manager when it has one (`preTranslate`), and
// every repaint they caused: the thread's windows are idle again.
void settleWindows(HWND window, const std::function<bool(MSG&)>& preTranslate)
{
    for (int round = 0; round < 3; ++round) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            if (preTranslate && preTranslate(msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (window)
            ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

// ---------------------------------------------------------------------------------------------
// The window over a folder, with doubles for what would open a window of its own or reach the
// desktop: message boxes are counted, the shell records what it was asked to open, Simple MAPI has
// no provider, the registry is empty.

class CountingDialogs final : public Dialogs {
public:
    int shown = 0;
    std::string lastText;
    void showError(const std::string&, const std::string& text) override { note(text); }
    void showErrorMessage(const std::string&, const std::string& text) override { note(text); }
    void showInformation(const std::string&, const std::string& text) override { note(text); }
    bool askWhetherTo(const std::string&, const std::string& text) override
    {
        note(text);
        return false;
    }

private:
    void note(const std::string& text)
    {
        ++shown;
        lastText = text;
    }
};

class RecordingShell final : public Shell {
public:
    std::size_t opened = 0;
    void open(const std::string&) override { ++opened; }
};

void registerClassesOnce()
{
    static const bool registered = [] {
        HINSTANCE instance = ::GetModuleHandleW(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        win32::registerControlClasses(instance);
        win32::StringGrid::registerClass(instance);
        win32::MainWindow::registerClass(instance);
        return true;
    }();
    (void)registered;
}

// A key pressed and released on a control, posted as the keyboard posts it to the focused window:
// the case and its floor take their keys alike.
void postKeyPress(HWND control, WPARAM vk)
{
    ::PostMessageW(control, WM_KEYDOWN, vk, 1);
    ::PostMessageW(control, WM_KEYUP, vk, LPARAM(0xC0000001));
}

class BenchWindow {
public:
    explicit BenchWindow(std::string folder)
        : folder_(std::move(folder)),
          mapi_([] { return std::optional<MapiEntryPoints>(); })
    {
        registerClassesOnce();
    }
    ~BenchWindow()
    {
        if (window_) {
            window_->close();
            settle();
        }
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // Creates the window: its controls, and the form's creation.
    void create()
    {
        window_ = std::make_unique<win32::MainWindow>(
            ::GetModuleHandleW(nullptr), Services{systemFileApi(), dialogs, shell, mapi_, registry_, folder_, "Torvena"});
    }
    // Shows the window and handles its messages until its first activation has been handled.
    void activate()
    {
        window_->show(SW_SHOWNORMAL);
        const Clock::time_point start = Clock::now();
        while (!window_->logic().activated()) {
            pump();
            if (!window_->logic().activated())
                ::MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            if (msSince(start) > 10'000)
                throw std::runtime_error("the window was never activated");
        }
        settle();
    }
    // Every message waiting, through the dialog manager as the program's loop routes them, and
    // every repaint they caused: the window is idle again.
    void settle()
    {
        settleWindows(window_ ? window_->handle() : nullptr,
                      [this](MSG& msg) { return window_ && window_->preTranslate(msg); });
    }

    win32::MainWindow& window() { return *window_; }
    FormLogic& logic() { return window_->logic(); }
    std::size_t gridRows() { return logic().RowList ? logic().RowList->size() - 1 : 0; }

    // A key pressed and released on a control, as the keyboard gives it to the focused one.
    void key(HWND control, WPARAM vk)
    {
        postKeyPress(control, vk);
        settle();
    }
    void focus(HWND control)
    {
        ::SetFocus(control);
        settle();
    }
    // A click on a button of the layout.
    void click(layout::Control button)
    {
        ::SendMessageW(window_->handleOf(button), BM_CLICK, 0, 0);
        settle();
    }

    // The club list's line of the club.
    int clubLine(const std::string& clubCode)
    {
        const std::string code = clubCodeOfLine(std::string(41, ' ') + clubCode);
        win32::ListBox& clubs = window_->lbxOddiely();
        for (int i = 0; i < clubs.lineCount(); ++i)
            if (clubCodeOfLine(clubs.line(i)) == code)
                return i;
        return -1;
    }
    void prepareClubChoice(int line)
    {
        window_->lbxOddiely().setItemIndex(line);
        focus(window_->lbxOddiely().handle());
    }
    // Enter on the club list's current line: the club is chosen, the grid filled and sorted.
    void chooseClub() { key(window_->lbxOddiely().handle(), VK_RETURN); }

    CountingDialogs dialogs;
    RecordingShell shell;

private:
    void pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            if (window_ && window_->preTranslate(msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    std::string folder_;
    LoadedMapiLibrary mapi_;
    MemoryRegistry registry_;
    std::unique_ptr<win32::MainWindow> window_;
};

// ---------------------------------------------------------------------------------------------
// A case at one size: each call is one repetition of `iterations` user actions and returns their
// mean time in ms, or throws what went wrong.

struct Timed {
    std::string name; // "<case>/<size>" or "<case>/<size>/floor"
    int iterations;
    std::function<double(int iterations)> repetition;
};

void check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

void checkNoBox(const BenchWindow& w)
{
    check(w.dialogs.shown == 0, "a message box appeared: " + w.dialogs.lastText);
}

// The windows that the cases of one size share, made at their first use and kept from repetition
// to repetition, which run interleaved.
struct Sessions {
    std::map<std::string, std::unique_ptr<BenchWindow>> windows;

    BenchWindow& clubChosen(const std::string& purpose, const RaceSize& size, EntryOrder order = EntryOrder::Sittings)
    {
        std::unique_ptr<BenchWindow>& w = windows[purpose + "/" + size.name];
        if (!w) {
            w = std::make_unique<BenchWindow>(workFolder(size, purpose, order));
            w->create();
            w->activate();
            w->prepareClubChoice(w->clubLine(ChosenClubCode));
            w->chooseClub();
            checkNoBox(*w);
            check(w->gridRows() == size.clubEntries, "the grid is incomplete");
        }
        return *w;
    }
};
Sessions sessions;

// A window over `folder`, not yet created, that stays open until the case's process ends: under
// Wine without a window manager, hiding or destroying a shown window waits about two seconds for
// the X server, which would make most of a round's time.
BenchWindow* keptOpen(const std::string& folder)
{
    static std::vector<std::unique_ptr<BenchWindow>> kept;
    return kept.emplace_back(std::make_unique<BenchWindow>(folder)).get();
}

// The time of each of `iterations` runs of `action` alone, `prepare` before each untimed.
double meanOf(int iterations, const std::function<void(int)>& prepare, const std::function<void(int)>& action)
{
    double total = 0;
    for (int i = 0; i < iterations; ++i) {
        prepare(i);
        const Clock::time_point start = Clock::now();
        action(i);
        total += msSince(start);
    }
    return total / iterations;
}

std::vector<Timed> windowStartCases(const RaceSize& size)
{
    // The window created (race header, disciplines) and activated for the first time (club list,
    // entries file opened).
    return {{std::string("start/") + size.name, 1, [&size](int n) {
                 const std::string folder = folderOf(size);
                 double total = 0;
                 for (int i = 0; i < n; ++i) {
                     BenchWindow* w = keptOpen(folder);
                     const Clock::time_point start = Clock::now();
                     w->create();
                     w->activate();
                     total += msSince(start);
                     checkNoBox(*w);
                     check(w->window().lbxOddiely().lineCount() == int(size.clubs), "the club list is incomplete");
                     check(w->window().lbxDisc().lineCount() == int(size.disciplines),
                           "the discipline list is incomplete");
                 }
                 return total / n;
             }},
            {std::string("start/") + size.name + "/floor", 1, [&size](int n) {
                 std::size_t clubs = 0;
                 const double ms = meanOf(n, [](int) {}, [&](int) { clubs = floorStart(folderOf(size)); });
                 check(clubs == size.clubs, "the floor's club list is incomplete");
                 return ms;
             }}};
}

std::vector<Timed> clubChoiceCases(const RaceSize& size)
{
    // Enter on the club: the roster read and filled, the grid loaded from the entries file and
    // sorted.
    return {{std::string("club_choice/") + size.name, 1, [&size](int n) {
                 double total = 0;
                 for (int i = 0; i < n; ++i) {
                     BenchWindow* w = keptOpen(folderOf(size));
                     w->create();
                     w->activate();
                     w->prepareClubChoice(w->clubLine(ChosenClubCode));
                     const Clock::time_point start = Clock::now();
                     w->chooseClub();
                     total += msSince(start);
                     checkNoBox(*w);
                     check(w->window().lbxSupiska().lineCount() == int(size.clubAthletes), "the roster is incomplete");
                     check(w->gridRows() == size.clubEntries, "the grid is incomplete");
                 }
                 return total / n;
             }},
            {std::string("club_choice/") + size.name + "/floor", 1, [&size](int n) {
                 static std::map<std::string, FloorNames> names;
                 const std::string folder = folderOf(size);
                 if (!names.count(folder))
                     names.emplace(folder, floorNames(folder));
                 const std::string code = padded(ChosenClubCode, 10);
                 std::size_t rows = 0;
                 const double ms =
                     meanOf(n, [](int) {}, [&](int) { rows = floorClubChoice(folder, code, names.at(folder)); });
                 check(rows == size.clubEntries, "the floor's grid is incomplete");
                 return ms;
             }}};
}

// The one-entry actions' floor works on an entries file of its own and a grid as large as the
// case's, and shows what the action changes in a bare window of its own (floor_window.h), painted
// before the step ends as the case's window is. Its actions come as the case's do: Enter posted to
// a list and handed on by the message loop, the click sent to the button; the list or button then
// changes the file and shows the change, moving the keyboard focus where the program's does.
struct FloorShown {
    FloorEntries entries;
    FloorWindow window;
    std::size_t nextRow = 0; // the row the next discipline goes to
    FloorShown(const std::string& path, std::size_t rows, bool atTheRight)
        : entries(path, rows), window(int(rows), atTheRight)
    {
        window.onRosterEnter = [this] {
            entries.add();
            window.rowAdded();
        };
        window.onDisciplinesEnter = [this] {
            entries.setDiscipline(nextRow);
            window.rowChanged(int(nextRow % entries.rows()));
        };
        window.onButtonClick = [this] {
            entries.deleteFirstRow();
            window.firstRowDeleted();
        };
    }
    void settle() { settleWindows(window.handle(), {}); }
    // What the case's BenchWindow does with the case's window, without a dialog manager.
    void key(HWND control, WPARAM vk)
    {
        postKeyPress(control, vk);
        settle();
    }
    void focus(HWND control)
    {
        ::SetFocus(control);
        settle();
    }
    void click(HWND button)
    {
        ::SendMessageW(button, BM_CLICK, 0, 0);
        settle();
    }
};

// The case's and the floor's windows take turns; each step finds its own window active, as the
// step before it left it, and not the other's (activating it would be the other's doing).
void keepActive(HWND window)
{
    if (::GetActiveWindow() != window) {
        ::SetActiveWindow(window);
        settleWindows(window, {});
    }
}

FloorShown& floorEntries(const RaceSize& size)
{
    static std::map<std::string, std::unique_ptr<FloorShown>> kept;
    std::unique_ptr<FloorShown>& f = kept[size.name];
    if (!f) {
        f = std::make_unique<FloorShown>(workFolder(size, "floor") + "/" + EntriesFileName, size.clubEntries,
                                         &size != Sizes[0]);
        f->settle();
    }
    return *f;
}

std::vector<Timed> editingCases(const std::string& kind, const RaceSize& size)
{
    const std::string name = kind + "/" + size.name;
    if (kind == "add_athlete")
        // Enter on an athlete of the roster: one entry appended, one row added.
        return {{name, 40, [&size](int n) {
                     BenchWindow& w = sessions.clubChosen("editing", size);
                     win32::ListBox& roster = w.window().lbxSupiska();
                     static std::size_t added = 0;
                     const std::size_t before = w.gridRows();
                     const double ms = meanOf(
                         n,
                         [&](int) {
                             roster.setItemIndex(int((added * 7919) % std::size_t(roster.lineCount())));
                             w.focus(roster.handle());
                         },
                         [&](int) {
                             w.key(roster.handle(), VK_RETURN);
                             ++added;
                         });
                     checkNoBox(w);
                     check(w.gridRows() == before + std::size_t(n), "an athlete was not added");
                     return ms;
                 }},
                {name + "/floor", 40, [&size](int n) {
                     FloorShown& f = floorEntries(size);
                     return meanOf(
                         n, [&](int) { f.focus(f.window.roster()); },
                         [&](int) { f.key(f.window.roster(), VK_RETURN); });
                 }}};
    if (kind == "set_discipline")
        // Enter on a discipline: the current row's entry read and written back with the
        // discipline.
        return {{name, 40, [&size](int n) {
                     BenchWindow& w = sessions.clubChosen("editing", size);
                     win32::ListBox& discs = w.window().lbxDisc();
                     static std::size_t set = 0;
                     const double ms = meanOf(
                         n,
                         [&](int) {
                             const int rows = w.window().strGrTorvena().rowCount();
                             w.window().strGrTorvena().setCurrentCell(0, 1 + int((set * 104729) % std::size_t(rows - 1)));
                             discs.setItemIndex(int(set % std::size_t(discs.lineCount())));
                             w.focus(discs.handle());
                         },
                         [&](int) {
                             w.key(discs.handle(), VK_RETURN);
                             ++set;
                         });
                     checkNoBox(w);
                     return ms;
                 }},
                {name + "/floor", 40, [&size](int n) {
                     FloorShown& f = floorEntries(size);
                     static std::size_t set = 0;
                     return meanOf(
                         n,
                         [&](int) {
                             f.nextRow = set++ * 104729;
                             f.focus(f.window.disciplines());
                         },
                         [&](int) { f.key(f.window.disciplines(), VK_RETURN); });
                 }}};
    if (kind == "delete_first_row")
        // The delete button with the first row current: the rows below move up, the entry is
        // withdrawn.
        return {{name, 40, [&size](int n) {
                     BenchWindow& w = sessions.clubChosen("editing", size);
                     const std::size_t before = w.gridRows();
                     const double ms = meanOf(
                         n,
                         [&](int) {
                             keepActive(w.window().handle());
                             w.window().strGrTorvena().setCurrentCell(0, 1);
                         },
                         [&](int) { w.click(layout::Control::btnZrus); });
                     checkNoBox(w);
                     check(w.gridRows() == before - std::size_t(n), "a row was not deleted");
                     return ms;
                 }},
                {name + "/floor", 40, [&size](int n) {
                     FloorShown& f = floorEntries(size);
                     return meanOf(
                         n, [&](int) { keepActive(f.window.handle()); }, [&](int) { f.click(f.window.button()); });
                 }}};
    // The sort button over rows in no order: the row list sorted, every row refilled from the file.
    return {{name, 3, [&size](int n) {
                 BenchWindow& w = sessions.clubChosen("editing", size);
                 RowRecList& rows = *w.logic().RowList;
                 static std::uint64_t seed = 88172645463325252ull;
                 const double ms = meanOf(
                     n,
                     [&](int) {
                         // Undo the previous sort, so every click sorts as after loading in file order.
                         for (std::size_t i = rows.size() - 1; i > 1; --i) {
                             seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
                             const std::size_t j = 1 + seed % (i - 1); // another row above row i
                             rows.replace(i, rows.replace(j, rows.replace(i, nullptr)));
                         }
                     },
                     [&](int) { w.click(layout::Control::btnTried); });
                 checkNoBox(w);
                 for (std::size_t i = 2; i < rows.size(); ++i)
                     check(rows[i - 1]->Key <= rows[i]->Key, "the rows are not in order");
                 return ms;
             }},
            {name + "/floor", 3, [&size](int n) {
                 static std::map<std::string, std::pair<FloorNames, FloorRows>> kept;
                 const std::string folder = folderOf(size);
                 if (!kept.count(folder))
                     kept.emplace(folder, std::pair{floorNames(folder),
                                                    floorRowsOf(folder, padded(ChosenClubCode, 10), 88172645463325252ull)});
                 const auto& [names, unsorted] = kept.at(folder);
                 std::size_t sorted = 0;
                 const double ms = meanOf(n, [](int) {}, [&](int) { sorted = floorSortRows(folder, unsorted, names); });
                 check(sorted == size.clubEntries, "the floor sorted the wrong rows");
                 return ms;
             }}};
}

std::vector<Timed> listingCases(const RaceSize& size, EntryOrder order)
{
    // The listing button: every active entry of every club sorted and written to torvena.rtf,
    // which the (recording) shell is asked to open.
    const std::string kind = order == EntryOrder::Sittings ? "listing" : "listing_scrambled";
    const std::string name = kind + "/" + size.name;
    return {{name, 2, [&size, kind, order](int n) {
                 BenchWindow& w = sessions.clubChosen(kind, size, order);
                 const std::size_t before = w.shell.opened;
                 const double ms = meanOf(n, [](int) {}, [&](int) { w.click(layout::Control::btnVypis); });
                 checkNoBox(w);
                 check(w.shell.opened == before + std::size_t(n), "the listing was not opened");
                 return ms;
             }},
            {name + "/floor", 2, [&size, kind, order, name](int n) {
                 static std::map<std::string, std::pair<std::string, FloorNames>> kept;
                 if (!kept.count(name))
                     kept.emplace(name, std::pair{workFolder(size, "floor-" + kind, order), floorNames(folderOf(size))});
                 const auto& [folder, names] = kept.at(name);
                 std::size_t listed = 0;
                 const double ms =
                     meanOf(n, [](int) {}, [&](int) { listed = floorListing(folder, names, folder + "/floor.rtf"); });
                 check(listed == size.entries, "the floor listed the wrong entries");
                 return ms;
             }}};
}

// ---------------------------------------------------------------------------------------------
// The real program's start, in a process of its own

std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring windowsPath(const std::string& path)
{
    std::wstring wide = win32::wideFromUtf8(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

// Starts `program` in `folder`, which holds no entries file, and returns the ms from the start of
// the process until its first activation has been handled: the entries file is then there with its
// 76-byte header. The process is then ended and the entries file removed.
double timeProgramStart(const std::wstring& program, const std::string& folder)
{
    const std::wstring where = windowsPath(folder);
    const std::wstring entries = where + L"\\" + win32::wideFromUtf8(EntriesFileName);
    ::DeleteFileW(entries.c_str());
    const HANDLE change = ::FindFirstChangeNotificationW(
        where.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    check(change != INVALID_HANDLE_VALUE, "cannot watch " + folder);
    const auto written = [&entries] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return ::GetFileAttributesExW(entries.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeHigh == 0 &&
               data.nFileSizeLow == sizeof(TEntryRec);
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program + L"\"";
    const Clock::time_point start = Clock::now();
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, where.c_str(),
                          &startup, &process)) {
        ::FindCloseChangeNotification(change);
        throw std::runtime_error("cannot start " + win32::utf8FromWide(program));
    }
    std::string failure;
    double ms = 0;
    for (;;) {
        if (written()) {
            ms = msSince(start);
            break;
        }
        if (msSince(start) > 30'000) {
            failure = "the program was not idle within 30 s";
            break;
        }
        // The folder's change wakes the wait; the bound only keeps a change that was missed from
        // costing more than a few ms of precision.
        const HANDLE waits[] = {change, process.hProcess};
        const DWORD got = ::WaitForMultipleObjects(2, waits, FALSE, 5);
        if (got == WAIT_OBJECT_0 + 1 && !written()) {
            failure = "the program ended before its first activation";
            break;
        }
        if (got == WAIT_OBJECT_0)
            ::FindNextChangeNotification(change);
    }
    ::TerminateProcess(process.hProcess, 0);
    ::WaitForSingleObject(process.hProcess, 10'000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::FindCloseChangeNotification(change);
    ::DeleteFileW(entries.c_str());
    check(failure.empty(), failure);
    return ms;
}

std::vector<Timed> programStartCases(const RaceSize* size)
{
    const std::wstring program = programFolder() + L"Torvena.exe";
    if (!size)
        return {{"program_start/sample", 1, [program](int n) {
                     double total = 0;
                     for (int i = 0; i < n; ++i)
                         total += timeProgramStart(program, racesRoot + "/sample");
                     return total / n;
                 }}};
    const std::string name = std::string("program_start/") + size->name;
    const std::string folder = startFolderOf(*size);
    // The floor: a bare window with one list box started to its first activation, which reads no
    // file, and the start's reading in this process (floorStart); their sum is the least a start
    // that shows the folder can take.
    const std::wstring bare = programFolder() + L"torvena_bare_window.exe";
    return {{name, 1, [program, folder](int n) {
                 double total = 0;
                 for (int i = 0; i < n; ++i)
                     total += timeProgramStart(program, folder);
                 return total / n;
             }},
            {name + "/floor", 1, [bare, folder, size](int n) {
                 double total = 0;
                 std::size_t clubs = 0;
                 for (int i = 0; i < n; ++i) {
                     total += timeProgramStart(bare, folder);
                     const Clock::time_point start = Clock::now();
                     clubs = floorStart(folder);
                     total += msSince(start);
                 }
                 check(clubs == size->clubs, "the floor's club list is incomplete");
                 return total / n;
             }}};
}

// ---------------------------------------------------------------------------------------------
// The kinds of case, their targets (those of the Linux benchmark), and the rounds

constexpr const char* Kinds[] = {"start",          "club_choice",      "add_athlete", "set_discipline",
                                 "delete_first_row", "sort_rows",      "listing",     "listing_scrambled",
                                 "program_start"};

std::vector<CaseTarget> targets() { return programTargets(); }

std::vector<Timed> casesOf(const std::string& kind)
{
    std::vector<Timed> cases;
    for (const RaceSize* size : Sizes) {
        std::vector<Timed> more;
        if (kind == "start")
            more = windowStartCases(*size);
        else if (kind == "club_choice")
            more = clubChoiceCases(*size);
        else if (kind == "listing")
            more = listingCases(*size, EntryOrder::Sittings);
        else if (kind == "listing_scrambled")
            more = listingCases(*size, EntryOrder::Scrambled);
        else if (kind == "program_start")
            more = programStartCases(size);
        else
            more = editingCases(kind, *size);
        cases.insert(cases.end(), more.begin(), more.end());
    }
    if (kind == "program_start") {
        std::vector<Timed> sample = programStartCases(nullptr);
        cases.insert(cases.end(), sample.begin(), sample.end());
    }
    return cases;
}

// Enough repetitions for a median that a few disturbed ones do not move.
constexpr int Repetitions = 9;

// In the case's process: every repetition of the kind's cases in random order; writes one line a
// case to `out`, its name and its repetitions' times in ms, or its name, FAILED and why.
// The process's working set now and at its peak, in MB.
std::pair<double, double> workingSet()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return {double(counters.WorkingSetSize) / 1e6, double(counters.PeakWorkingSetSize) / 1e6};
}

// In a process of its own: the working set of the club choice at the large size (its peak), and
// around two listings after it. Printed, not judged.
void measureMemory()
{
    BenchWindow* w = keptOpen(folderOf(Large));
    w->create();
    w->activate();
    w->prepareClubChoice(w->clubLine(ChosenClubCode));
    const auto [beforeChoice, peakBeforeChoice] = workingSet();
    w->chooseClub();
    checkNoBox(*w);
    const auto [chosen, peakChosen] = workingSet();
    std::printf("memory, large: working set %.1f MB before the club choice (peak %.1f), %.1f MB after it (peak %.1f)\n",
                beforeChoice, peakBeforeChoice, chosen, peakChosen);
    const std::string folder = workFolder(Large, "memory");
    w = keptOpen(folder);
    w->create();
    w->activate();
    w->prepareClubChoice(w->clubLine(ChosenClubCode));
    w->chooseClub();
    const auto [beforeListing, peakBeforeListing] = workingSet();
    w->click(layout::Control::btnVypis);
    const auto [first, peakFirst] = workingSet();
    w->click(layout::Control::btnVypis);
    const auto [second, peakSecond] = workingSet();
    checkNoBox(*w);
    std::printf("memory, large listing: working set %.1f MB before, %.1f after the first (peak %.1f), %.1f after the "
                "second (peak %.1f)\n",
                beforeListing, first, peakFirst, second, peakSecond);
    (void)peakBeforeListing;
    std::fflush(stdout);
}

int runCaseProcess(const std::string& kind, const std::string& out)
{
    if (kind == "memory") {
        measureMemory();
        ::TerminateProcess(::GetCurrentProcess(), 0);
    }
    const std::vector<Timed> cases = casesOf(kind);
    std::vector<std::size_t> order;
    for (std::size_t c = 0; c < cases.size(); ++c)
        order.insert(order.end(), Repetitions, c);
    std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device{}()));
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::string> failures;
    for (std::size_t c : order) {
        const Timed& t = cases[c];
        if (failures.count(t.name))
            continue;
        try {
            times[t.name].push_back(t.repetition(t.iterations));
        } catch (const std::exception& e) {
            failures[t.name] = e.what();
            std::printf("%-28s FAILED: %s\n", t.name.c_str(), e.what());
            std::fflush(stdout);
        }
    }
    std::ofstream file(out);
    for (const Timed& t : cases) {
        file << t.name;
        if (failures.count(t.name))
            file << "\tFAILED\t" << failures[t.name];
        else
            for (double ms : times[t.name])
                file << '\t' << ms;
        file << '\n';
    }
    file.close();
    // The windows are left to the process's end, which takes them without waiting for the X server.
    std::fflush(stdout);
    ::TerminateProcess(::GetCurrentProcess(), file ? 0 : 1);
    return file ? 0 : 1;
}

Samples readSamples(const std::string& path)
{
    Samples samples;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line);
        std::string name, field;
        std::getline(fields, name, '\t');
        std::vector<double> ms;
        bool failed = false;
        while (std::getline(fields, field, '\t'))
            if (field == "FAILED")
                failed = true;
            else if (!failed)
                ms.push_back(std::atof(field.c_str()));
        if (!failed && !ms.empty())
            samples[name] = ms;
    }
    return samples;
}

// Runs this program again with `args`, its output going where this one's goes; returns its exit
// status.
int runSelf(const std::wstring& args)
{
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    std::wstring commandLine = L"\"" + self + L"\" " + args;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(self.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process))
        return -1;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return int(status);
}

std::optional<std::string> option(const std::vector<std::string>& args, std::string_view name)
{
    for (const std::string& a : args)
        if (a.starts_with(name))
            return a.substr(name.size());
    return std::nullopt;
}

} // namespace
} // namespace torvena::bench

int wmain(int argc, wchar_t** argv)
{
    using namespace torvena::bench;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(torvena::win32::utf8FromWide(argv[i]));
    const std::optional<std::string> races = option(args, "--races=");
    if (!races) {
        std::fprintf(stderr, "usage: torvena_bench_windows --races=DIR [--rounds=N] [--filter=TEXT]\n");
        return 2;
    }
    racesRoot = *races;
    std::replace(racesRoot.begin(), racesRoot.end(), '\\', '/');
    for (const char* folder : {"large", "double", "large-start", "double-start", "sample"})
        if (!fs::exists(racesRoot + "/" + folder)) {
            std::fprintf(stderr, "torvena_bench_windows: %s/%s is missing (torvena_bench_races writes it)\n",
                         racesRoot.c_str(), folder);
            return 2;
        }

    if (const std::optional<std::string> kind = option(args, "--case-process=")) {
        try {
            return runCaseProcess(*kind, option(args, "--out=").value_or(racesRoot + "/results.txt"));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", kind->c_str(), e.what());
            return 1;
        }
    }

    const int rounds = std::max(1, std::atoi(option(args, "--rounds=").value_or("3").c_str()));
    const std::string filter = option(args, "--filter=").value_or("");
    std::vector<Samples> results;
    for (int r = 0; r < rounds; ++r) {
        Samples round;
        for (const char* kind : Kinds) {
            if (!filter.empty() && std::string_view(kind).find(filter) == std::string_view::npos)
                continue;
            const std::string out = racesRoot + "/win-results-" + kind + ".txt";
            fs::remove(out);
            std::printf("round %d of %d: %s ...\n", r + 1, rounds, kind);
            std::fflush(stdout);
            const std::wstring childArgs = L"--case-process=" + torvena::win32::wideFromUtf8(kind) + L" \"--races=" +
                                           torvena::win32::wideFromUtf8(racesRoot) + L"\" \"--out=" +
                                           torvena::win32::wideFromUtf8(out) + L"\"";
            const Clock::time_point began = Clock::now();
            if (const int status = runSelf(childArgs); status != 0)
                std::printf("%s: the case process ended with %d\n", kind, status);
            std::printf("    %.1f s\n", msSince(began) / 1000);
            round.merge(readSamples(out));
        }
        if (filter.empty() || filter == "memory") {
            std::printf("round %d of %d: memory ...\n", r + 1, rounds);
            std::fflush(stdout);
            runSelf(L"--case-process=memory \"--races=" + torvena::win32::wideFromUtf8(racesRoot) + L"\"");
        }
        if (const auto sample = round.find("program_start/sample"); sample != round.end())
            std::printf("program start, sample race folder: median %.2f ms\n", spreadOf(sample->second).median);
        results.push_back(std::move(round));
    }
    const bool met = judgeRounds(stdout, targets(), results, filter.empty());
    std::printf("\n%s%s\n", met ? "every target met" : "SOME TARGETS MISSED", filter.empty() ? "" : " (of the cases run)");
    return met ? 0 : 1;
}
