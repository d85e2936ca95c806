// The Windows window: the form's controls as native windows at their places, their texts, hints
// and tab order, and the keyboard as a club user uses it, through the dialog manager exactly as the
// program's event loop does. Files in memory, the desktop's services recorded.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <map>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "form/race_fixture.h"
#include "mail/recording_mapi.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "sort/roster_order.h"
#include "support/file_bytes.h"
#include "support/list_ways.h"
#include "support/faulty_file_api.h"
#include "support/memory_file_api.h"
#include "support/memory_registry.h"
#include "support/organiser_records.h"
#include "support/other_program.h"
#include "support/temp_folder.h"
#include "ui/form_layout.h"
#include "ui/shown_whole.h"
#include "win32/fonts.h"
#include "win32/list_accessible.h"
#include "win32/main_window.h"
#include "win32/mapi_reports.h"
#include "win32/native_controls.h"
#include "win32/string_grid.h"
#include "win32/win32_text.h"

namespace torvena::win32 {
namespace {

class RecordingDialogs final : public Dialogs {
public:
    std::vector<std::string> shown;
    void showError(const std::string&, const std::string& x) override { shown.push_back("error: " + x); }
    void showErrorMessage(const std::string&, const std::string& x) override { shown.push_back("message: " + x); }
    void showInformation(const std::string&, const std::string& x) override { shown.push_back("information: " + x); }
    bool askWhetherTo(const std::string&, const std::string& x) override
    {
        shown.push_back("question: " + x);
        return false;
    }
};

class RecordingShell final : public Shell {
public:
    std::vector<std::string> opened;
    void open(const std::string& target) override { opened.push_back(target); }
};

std::wstring textOf(HWND w)
{
    std::wstring text(std::size_t(::GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(std::size_t(::GetWindowTextW(w, text.data(), int(text.size()))));
    return text;
}

// The control's place in its parent's client area.
Bounds placeOf(HWND w)
{
    RECT r;
    ::GetWindowRect(w, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

// A control's caption and hint as the window's layout gives them.
std::wstring captionOf(layout::Control c) { return wideFromUtf8(layout::of(c).caption); }
std::wstring hintOf(layout::Control c) { return wideFromUtf8(layout::of(c).hint); }

HWND childWithText(HWND parent, const std::wstring& text)
{
    struct Search {
        std::wstring text;
        HWND found = nullptr;
    } search{text};
    ::EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (textOf(w) == s->text) {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        LPARAM(&search));
    return search.found;
}

// The windows of this thread that the task bar gives a button, as the system decides it: shown
// top-level windows that nothing owns, unless they are tool windows, and those that ask for one.
std::vector<HWND> taskBarWindows()
{
    std::vector<HWND> found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            const LONG_PTR ex = ::GetWindowLongPtrW(w, GWL_EXSTYLE);
            const bool button = (ex & WS_EX_APPWINDOW) || (!::GetWindow(w, GW_OWNER) && !(ex & WS_EX_TOOLWINDOW));
            if (::IsWindowVisible(w) && button)
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

// The one window with a task bar button; none when there is not exactly one.
HWND taskBarWindow()
{
    const std::vector<HWND> windows = taskBarWindows();
    return windows.size() == 1 ? windows.front() : nullptr;
}

// The title the program's entry makes of its file's name.
const std::wstring Title = applicationTitle(L"C:\\Programs\\TORVENA.EXE");

class WindowRig {
public:
    test::MemoryFileApi files;
    // The files as the window reaches them: passed on as they are unless a test arms a fault.
    test::FaultyFileApi reached{files};
    // The window's files: those in memory as reached, or the system's own in a folder of the
    // system.
    FileApi* api = &reached;
    std::string folder = "race";
    RecordingDialogs dialogs;
    RecordingShell shell;
    test::RecordingMapi mapi;
    MemoryRegistry registry;
    // The Simple MAPI table the window gets instead of the recorder, when set before open().
    MapiLibrary* mapiLibrary = nullptr;
    std::unique_ptr<MainWindow> window;
    bool quit = false;

    WindowRig()
    {
        static const bool registered = [] {
            HINSTANCE instance = ::GetModuleHandleW(nullptr);
            INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
            ::InitCommonControlsEx(&controls);
            registerControlClasses(instance);
            StringGrid::registerClass(instance);
            MainWindow::registerClass(instance);
            return true;
        }();
        (void)registered;
        writeRace(files);
        open(SW_SHOWNORMAL);
    }
    // The window on the system's own files in `raceFolder`, which holds a race already.
    WindowRig(FileApi& system, std::string raceFolder) : WindowRig()
    {
        api = &system;
        folder = std::move(raceFolder);
        open(SW_SHOWNORMAL);
    }
    // The window made anew and shown as the program's entry shows it when started so.
    void open(int showCommand)
    {
        window.reset();
        window = std::make_unique<MainWindow>(
            ::GetModuleHandleW(nullptr),
            Services{*api, dialogs, shell, mapiLibrary ? *mapiLibrary : mapi, registry, folder, utf8FromWide(Title)});
        window->show(showCommand);
        pump();
    }
    ~WindowRig()
    {
        window->close();
        pump();
    }

    // Every message waiting, through the dialog manager as the program's loop does.
    void pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                continue;
            }
            if (window && window->preTranslate(msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    // A key pressed and released on the focused control.
    void key(WPARAM vk)
    {
        HWND focus = ::GetFocus();
        ::PostMessageW(focus, WM_KEYDOWN, vk, 1);
        ::PostMessageW(focus, WM_KEYUP, vk, LPARAM(0xC0000001));
        pump();
    }
    // Alt with a letter: the access key.
    void alt(wchar_t letter)
    {
        HWND focus = ::GetFocus();
        ::PostMessageW(focus, WM_SYSKEYDOWN, VK_MENU, LPARAM(0x20000001));
        ::PostMessageW(focus, WM_SYSCHAR, WPARAM(letter), LPARAM(0x20000001));
        ::PostMessageW(focus, WM_SYSKEYUP, VK_MENU, LPARAM(0xC0000001));
        pump();
    }
    HWND child(const std::wstring& text) const { return childWithText(window->handle(), text); }
    std::string entries() const { return files.bytes("race/odd_torvena.dat").value_or(""); }
    FormLogic& logic() { return window->logic(); }
};

// The window as the first activation leaves it: the enlarged club list with the focus.
TEST(Win32Window, OpensOnTheClubChoiceWithItsControlsInPlace)
{
    WindowRig rig;
    HWND w = rig.window->handle();
    EXPECT_EQ(textOf(w), L"   Torvena  1.5");
    RECT client;
    ::GetClientRect(w, &client);
    const int dpi = dpiOf(w);
    const Scale scale(dpi);
    EXPECT_EQ(client.right, scale.px(726));
    EXPECT_EQ(client.bottom, scale.px(470));
    ASSERT_TRUE(rig.logic().activated());
    EXPECT_TRUE(rig.dialogs.shown.empty());
    EXPECT_EQ(rig.entries().size(), 76u);

    const struct {
        std::wstring text;
        Bounds at;
    } buttons[] = {
        {captionOf(layout::Control::btnZrus), layout::of(layout::Control::btnZrus).bounds},
        {captionOf(layout::Control::btnTried), layout::of(layout::Control::btnTried).bounds},
        {captionOf(layout::Control::btnVypis), layout::of(layout::Control::btnVypis).bounds},
        {captionOf(layout::Control::btnMail), layout::of(layout::Control::btnMail).bounds},
        {captionOf(layout::Control::btnNavrat), layout::of(layout::Control::btnNavrat).bounds},
        {captionOf(layout::Control::rgMail), layout::of(layout::Control::rgMail).bounds},
    };
    for (const auto& b : buttons) {
        HWND button = rig.child(b.text);
        ASSERT_NE(button, nullptr) << "no control \"" << std::string(b.text.begin(), b.text.end()) << "\"";
        EXPECT_EQ(placeOf(button),
                  (Bounds{scale.px(b.at.left), scale.px(b.at.top), scale.px(b.at.width), scale.px(b.at.height)}));
    }
    // The panel, with the grid, is hidden until a club is chosen; the club list is enlarged.
    const HWND focus = ::GetFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(placeOf(focus), (Bounds{scale.px(1), scale.px(25), scale.px(400), scale.px(410)}));
    EXPECT_EQ(::SendMessageW(focus, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageW(focus, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(focus, LB_GETITEMHEIGHT, 0, 0), scale.px(13));
    EXPECT_FALSE(::IsWindowVisible(::GetParent(rig.child(captionOf(layout::Control::btnNavrat)))));
}

// The window builds what the layout describes: every control of it, in its parent, at its place,
// with its caption and hint.
TEST(Win32Window, BuildsWhatTheLayoutDescribes)
{
    WindowRig rig;
    const Scale scale(dpiOf(rig.window->handle()));
    const auto scaled = [&scale](Bounds b) {
        return Bounds{scale.px(b.left), scale.px(b.top), scale.px(b.width), scale.px(b.height)};
    };
    const HWND panel = rig.window->handleOf(layout::Control::pnlTorvena);
    for (const layout::ControlLayout& c : layout::Controls) {
        SCOPED_TRACE(c.name);
        const HWND w = rig.window->handleOf(c.id);
        if (c.kind == layout::Kind::ValueList) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(::GetParent(w), c.inPanel ? panel : rig.window->handle());
        // The club list stands enlarged since the first activation, where the form's logic puts it.
        if (c.id != layout::Control::lbxOddiely) {
            EXPECT_EQ(placeOf(w), scaled(c.bounds));
        }
        if (c.kind == layout::Kind::Button || c.kind == layout::Kind::RadioGroup) {
            EXPECT_EQ(textOf(w), wideFromUtf8(c.caption));
        }
    }
    // The roster keeps its lines in the roster's order, the other lists as added.
    for (ListBox* list : {&rig.window->lbxSupiska(), &rig.window->lbxDisc()}) {
        list->addLine("Chovan");
        list->addLine("Hudec");
    }
    EXPECT_EQ(rig.window->lbxSupiska().line(0), "Hudec");
    EXPECT_EQ(rig.window->lbxDisc().line(rig.window->lbxDisc().lineCount() - 1), "Hudec");
}

// The Windows list keeps its lines as the shared lines do, whichever way they come, and the native
// list counts them all.
TEST(Win32Window, AListInTheRostersOrderKeepsItWhicheverWayItsLinesCome)
{
    WindowRig rig;
    const Scale scale(dpiOf(rig.window->handle()));
    const std::vector<std::string> all = test::rosterNames();
    const std::vector<std::string> first(all.begin(), all.begin() + long(all.size() / 2));
    const std::vector<std::string> second(all.begin() + long(all.size() / 2), all.end());
    int id = 900;
    for (const test::AddingWay& way : test::addingWays(first, second)) {
        SCOPED_TRACE(way.name);
        ListBox list(rig.window->handle(), ++id, scale, RGB(255, 255, 255));
        list.setSorted(appendRosterKey);
        test::addInWay(list, way);
        EXPECT_EQ(test::linesOf(list), test::stableByKey(all, appendRosterKey));
        EXPECT_EQ(::SendMessageW(list.handle(), LB_GETCOUNT, 0, 0), LRESULT(all.size()));
    }
}

// The window makes its tooltip window, once, when the mouse first comes over it (the first paint
// does not wait for it), with every button's hint.
TEST(Win32Window, TheButtonsShowTheirHints)
{
    WindowRig rig;
    const auto tooltipWindow = [] {
        HWND tips = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND w, LPARAM p) -> BOOL {
                wchar_t cls[64] = {};
                ::GetClassNameW(w, cls, 64);
                if (std::wstring(cls) == TOOLTIPS_CLASSW)
                    *reinterpret_cast<HWND*>(p) = w;
                return TRUE;
            },
            LPARAM(&tips));
        return tips;
    };
    // What the system sends a control the mouse moves over.
    const HWND over = rig.child(captionOf(layout::Control::btnTried));
    ::SendMessageW(over, WM_SETCURSOR, WPARAM(over), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    HWND tips = tooltipWindow();
    ASSERT_NE(tips, nullptr);
    ::SendMessageW(over, WM_SETCURSOR, WPARAM(over), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(tooltipWindow(), tips) << "made again";
    const struct {
        std::wstring button, hint;
    } hints[] = {
        {captionOf(layout::Control::btnZrus), hintOf(layout::Control::btnZrus)},
        {captionOf(layout::Control::btnTried), hintOf(layout::Control::btnTried)},
        {captionOf(layout::Control::btnVypis), hintOf(layout::Control::btnVypis)},
        {captionOf(layout::Control::btnMail), hintOf(layout::Control::btnMail)},
        {captionOf(layout::Control::btnNavrat), hintOf(layout::Control::btnNavrat)},
    };
    EXPECT_EQ(::SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), LRESULT(std::size(hints)));
    for (const auto& h : hints) {
        HWND button = rig.child(h.button);
        wchar_t text[128] = {};
        TOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ti.hwnd = ::GetParent(button);
        ti.uId = UINT_PTR(button);
        ti.lpszText = text;
        ::SendMessageW(tips, TTM_GETTEXTW, WPARAM(std::size(text)), LPARAM(&ti));
        EXPECT_EQ(std::wstring(text), h.hint);
    }
}

// Enter chooses the club, adds the athlete, gives the entry its discipline; Alt+Z deletes the row.
TEST(Win32Window, TheKeyboardAloneMakesAnEntry)
{
    WindowRig rig;
    rig.key(VK_DOWN); // "SK Zilina", after "AK Bratislava"
    rig.key(VK_RETURN);
    EXPECT_EQ(rig.logic().CurrentClubCode, "ZIL       ");
    HWND roster = ::GetFocus();
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(::SendMessageW(roster, LB_GETCOUNT, 0, 0), 1);
    EXPECT_TRUE(::IsWindowVisible(::GetParent(rig.child(captionOf(layout::Control::btnNavrat)))));

    rig.key(VK_RETURN);
    ASSERT_EQ(rig.entries().size(), 2u * 76);
    HWND disciplines = ::GetFocus();
    EXPECT_NE(disciplines, roster);
    rig.key(VK_RETURN);
    EXPECT_EQ(::GetFocus(), roster);
    EXPECT_EQ(rig.entries().substr(76 + 49, 5), std::string("\x03  1\x01"));

    rig.alt(L'z');
    EXPECT_EQ(rig.entries().substr(76 + 53, 1), std::string("\x00", 1));
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// The native list messages that give a list box its lines, sent on this thread while it lives.
class NativeLineMessages {
public:
    NativeLineMessages()
    {
        counted_ = this;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &NativeLineMessages::seen, nullptr, ::GetCurrentThreadId());
    }
    ~NativeLineMessages()
    {
        ::UnhookWindowsHookEx(hook_);
        counted_ = nullptr;
    }
    int oneByOne = 0; // LB_INSERTSTRING, LB_ADDSTRING: one line each
    int counts = 0;   // LB_SETCOUNT: every line at once

private:
    static LRESULT CALLBACK seen(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && counted_) {
            const UINT message = reinterpret_cast<const CWPSTRUCT*>(lParam)->message;
            counted_->oneByOne += message == LB_INSERTSTRING || message == LB_ADDSTRING;
            counted_->counts += message == LB_SETCOUNT;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline NativeLineMessages* counted_ = nullptr;
    HHOOK hook_;
};

// The WM_GETDLGCODE questions sent on this thread while it lives, by the window asked.
class DialogCodeQuestions {
public:
    DialogCodeQuestions()
    {
        counted_ = this;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &DialogCodeQuestions::seen, nullptr, ::GetCurrentThreadId());
    }
    ~DialogCodeQuestions()
    {
        ::UnhookWindowsHookEx(hook_);
        counted_ = nullptr;
    }
    int of(HWND window) const { return int(std::count(asked_.begin(), asked_.end(), window)); }
    void clear() { asked_.clear(); }

private:
    static LRESULT CALLBACK seen(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && counted_) {
            const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
            if (sent->message == WM_GETDLGCODE)
                counted_->asked_.push_back(sent->hwnd);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline DialogCodeQuestions* counted_ = nullptr;
    std::vector<HWND> asked_;
    HHOOK hook_;
};

// Enter in a list, or in the grid with its editor closed, is the control's own key and reaches it
// without the dialog manager asking the control what it wants; Tab, and Enter in the grid's
// editor, still go through the dialog manager, which asks.
TEST(Win32Window, EnterGoesStraightToTheListOrTheGridAndOtherKeysThroughTheDialogManager)
{
    WindowRig rig;
    HWND clubs = rig.window->lbxOddiely().handle();
    HWND roster = rig.window->lbxSupiska().handle();
    HWND disciplines = rig.window->lbxDisc().handle();
    HWND grid = rig.window->strGrTorvena().handle();
    ASSERT_EQ(::GetFocus(), clubs);
    const struct {
        const char* what;
        WPARAM key;
        bool asked;  // the focused control asked about the key
        bool editor; // the focus afterwards in the grid's editor, else on `then`
        HWND then;
    } steps[] = {
        {"Enter in the club list", VK_RETURN, false, false, roster},
        {"Enter in the roster", VK_RETURN, false, false, disciplines},
        {"Enter in the disciplines", VK_RETURN, false, false, roster},
        {"Tab from the roster", VK_TAB, true, false, nullptr},
        {"Tab into the grid", VK_TAB, true, true, nullptr},
        {"Enter in the grid's editor", VK_RETURN, true, false, grid},
        {"Enter in the grid", VK_RETURN, false, true, nullptr},
        {"Escape in the grid's editor", VK_ESCAPE, true, false, grid},
        {"Tab from the grid", VK_TAB, true, false, nullptr},
    };
    DialogCodeQuestions asked;
    for (const auto& step : steps) {
        HWND at = ::GetFocus();
        asked.clear();
        rig.key(step.key);
        EXPECT_EQ(asked.of(at) > 0, step.asked) << step.what << ": asked " << asked.of(at) << " times";
        if (step.editor) {
            EXPECT_EQ(::GetParent(::GetFocus()), grid) << step.what;
        } else if (step.then) {
            EXPECT_EQ(::GetFocus(), step.then) << step.what;
        }
    }
    EXPECT_NE(::GetFocus(), grid);
    EXPECT_EQ(rig.logic().CurrentClubCode, "BA        ");
    ASSERT_EQ(rig.entries().size(), 2u * 76);
    EXPECT_EQ(rig.entries().substr(76 + 49, 5), std::string("\x03  1\x01"));
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// The lists that the files fill (the disciplines at the creation, the clubs at the first
// activation, the roster at the club's choice) are told their lines once, all together, never line
// by line: a club list of tens of thousands of clubs given to the native list one line at a time
// keeps the window from its first activation for minutes under Wine. A line added alone, as the
// roster's athlete added to the grid is not, still comes alone.
TEST(Win32Window, ListsFilledFromTheFilesAreToldTheirLinesAtOnce)
{
    std::vector<std::string> clubs;
    for (int i = 0; i < 300; ++i)
        clubs.push_back(test::clubRec("K" + std::to_string(1000 + i), "Klub " + std::to_string(1000 + i)));
    clubs.push_back(test::clubRec("ZIL", "SK Zilina"));
    NativeLineMessages counted;
    WindowRig rig;
    rig.files.put("race/vd04.dat", test::joined(clubs));
    rig.open(SW_SHOWNORMAL);
    HWND clubList = ::GetFocus();
    ASSERT_NE(clubList, nullptr);
    EXPECT_EQ(::SendMessageW(clubList, LB_GETCOUNT, 0, 0), 301);
    EXPECT_EQ(::SendMessageW(rig.window->lbxDisc().handle(), LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(counted.oneByOne, 0);
    const int countsAtTheStart = counted.counts;
    EXPECT_GE(countsAtTheStart, 2);

    rig.key(VK_END); // "SK Zilina", the last club
    rig.key(VK_RETURN);
    ASSERT_EQ(rig.logic().CurrentClubCode, "ZIL       ");
    EXPECT_EQ(::SendMessageW(rig.window->lbxSupiska().handle(), LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(counted.oneByOne, 0);
    EXPECT_GT(counted.counts, countsAtTheStart);
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// Another program holds the entries file's lock for longer than the program waits: the add waits
// its bounded time with the windows repainting and no second action taken, then says so, and
// nothing is written.
TEST(Win32Window, AnAddWaitsRepaintingForAHeldLockThenSaysAnotherProgramHoldsTheFile)
{
    WindowRig rig;
    rig.key(VK_DOWN);
    rig.key(VK_RETURN);
    HWND roster = ::GetFocus();
    rig.key(VK_RETURN);
    ASSERT_EQ(rig.entries().size(), 2u * 76);
    ASSERT_TRUE(rig.dialogs.shown.empty());
    const std::string before = rig.entries();
    ::SetFocus(roster);
    rig.pump();

    // Every try for the lock from now on finds it held.
    for (int k = 1; k <= 10000; ++k)
        rig.reached.failCall(test::FaultyFileApi::Op::Lock, k, io::LockViolation);
    HWND grid = rig.window->handleOf(layout::Control::strGrTorvena);
    const int writesBefore = rig.reached.calls(test::FaultyFileApi::Op::Write);
    // Meanwhile another thread asks for the grid to be repainted and watches it being painted.
    std::atomic<bool> paintedWhileWaiting{false};
    std::atomic<bool> addEnded{false};
    std::thread watcher([&] {
        for (int i = 0; i < 200 && !rig.reached.calls(test::FaultyFileApi::Op::Lock); ++i)
            ::Sleep(10);
        ::Sleep(200);
        ::InvalidateRect(grid, nullptr, FALSE);
        for (int i = 0; i < 200 && !addEnded; ++i) {
            if (!::GetUpdateRect(grid, nullptr, FALSE)) {
                paintedWhileWaiting = !addEnded;
                break;
            }
            ::Sleep(10);
        }
    });
    const ULONGLONG start = ::GetTickCount64();
    rig.key(VK_RETURN);
    addEnded = true;
    const ULONGLONG took = ::GetTickCount64() - start;
    watcher.join();

    EXPECT_TRUE(paintedWhileWaiting) << "the grid did not repaint while the add waited";
    EXPECT_GE(took, ULONGLONG(EntriesLockWaitLimit.count()) - 20);
    EXPECT_EQ(rig.dialogs.shown, (std::vector<std::string>{
                                     "error: Súbor odd_torvena.dat práve drží zamknutý iný program, preto sa nič "
                                     "nezapísalo. Skúste to o chvíľu znova."}));
    EXPECT_EQ(rig.entries(), before);
    EXPECT_EQ(rig.reached.calls(test::FaultyFileApi::Op::Write), writesBefore);
    rig.reached.clearFaults();
}

// The entries file moved, removed or replaced by another program while the window has it open
// (under Wine a Unix program can do that to a file that a Windows program holds): the next
// discipline and the next entry are refused with the word why, nothing is written anywhere, and the
// grid keeps what it shows.
TEST(Win32Window, AnEntriesFileTakenAwayByAnotherProgramTakesNoChange)
{
    struct Change {
        const char* what;
        const char* script; // NAME: the entries file; AWAY: a name beside it
        bool keptAway;      // the old file is at AWAY afterwards
        bool copyAtName;    // the name holds a copy of the old file, else "other" or nothing
        bool removed;
    };
    const Change changes[] = {
        {"removed", "rm 'NAME'", false, false, true},
        {"moved away and a copy put in its place", "mv 'NAME' 'AWAY' && cp 'AWAY' 'NAME'", true, true, false},
        {"replaced by a file moved over it", "printf other > 'NAME.new' && mv 'NAME.new' 'NAME'", false, false, false},
        {"replaced while a second name keeps it",
         "ln 'NAME' 'AWAY' && printf other > 'NAME.new' && mv 'NAME.new' 'NAME'", true, false, false},
    };
    const std::string told =
        "error: Iný program presunul alebo nahradil súbor odd_torvena.dat. Zmena sa nikam nezapísala. Torvenu "
        "treba ukončiť a spustiť znova.";
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        test::TempFolder race;
        test::MemoryFileApi made;
        writeRace(made);
        for (const char* name : {"vd00.dat", "vd01.dat", "vd04.dat", "vd06.dat"})
            test::writeFile(race.file(name), *made.bytes(std::string("race/") + name));
        const std::string path = race.file(EntriesFileName);
        const std::string away = race.file("kept-by-a-sync-tool.dat");
        WindowRig rig(systemFileApi(), race.path());
        rig.key(VK_DOWN); // "SK Zilina"
        rig.key(VK_RETURN);
        HWND roster = ::GetFocus();
        rig.key(VK_RETURN); // Novak Peter, record 1
        ASSERT_EQ(test::readFile(path).size(), 2u * 76);
        ASSERT_TRUE(rig.dialogs.shown.empty());
        const std::string before = test::readFile(path);
        StringGrid& grid = rig.window->strGrTorvena();
        const auto cells = [&] {
            std::vector<std::string> all;
            for (int row = 0; row < grid.rowCount(); ++row)
                for (int col = 0; col < grid.colCount(); ++col)
                    all.push_back(grid.cell(col, row));
            return all;
        };
        const std::vector<std::string> shown = cells();

        std::string script = c.script;
        for (const auto& [word, file] : {std::pair<std::string, std::string>{"NAME", path}, {"AWAY", away}}) {
            const std::string unix = test::unixPathOf(file);
            for (std::size_t at = script.find(word); at != std::string::npos; at = script.find(word, at + unix.size()))
                script.replace(at, word.size(), unix);
        }
        test::runAsAnotherProgram(script);
        ASSERT_EQ(test::fileExists(away), c.keptAway) << "the other program did not do its part";

        rig.key(VK_RETURN); // the discipline "100 m" for the row
        ::SetFocus(roster);
        rig.key(VK_RETURN); // Novak Peter once more
        EXPECT_EQ(rig.dialogs.shown, (std::vector<std::string>{told, told}));
        EXPECT_EQ(cells(), shown);
        if (c.removed)
            EXPECT_FALSE(test::fileExists(path));
        else
            EXPECT_EQ(test::readFile(path), c.copyAtName ? before : std::string("other"));
        if (c.keptAway) {
            EXPECT_EQ(test::readFile(away), before);
        }
    }
}

// The grid's editor in the window: the loading of the rows switched it on, so that it opens as Tab
// brings the keyboard into the grid; the caret keys stay in it, Enter closes it and Escape undoes
// what was typed since it opened. Nothing typed reaches the entries file.
TEST(Win32Window, TheGridsEditingKeysInTheWindow)
{
    WindowRig rig;
    rig.key(VK_RETURN); // the first club
    HWND roster = ::GetFocus();
    rig.key(VK_RETURN); // its athlete
    rig.key(VK_RETURN); // the first discipline
    ASSERT_EQ(::GetFocus(), roster);
    const std::string before = rig.entries();
    const auto className = [](HWND w) {
        wchar_t name[64] = {};
        ::GetClassNameW(w, name, 64);
        return std::wstring(name);
    };
    const auto typed = [&rig](wchar_t c) {
        ::PostMessageW(::GetFocus(), WM_CHAR, WPARAM(c), 1);
        rig.pump();
    };
    rig.key(VK_TAB);
    rig.key(VK_TAB);
    HWND editor = ::GetFocus();
    ASSERT_EQ(::lstrcmpiW(className(editor).c_str(), L"Edit"), 0) << "the editor did not open";
    HWND grid = ::GetParent(editor);
    EXPECT_EQ(className(grid), L"TorvenaStringGrid");
    typed(L'q');
    rig.key(VK_LEFT);
    rig.key(VK_RIGHT);
    rig.key(VK_RIGHT);
    EXPECT_EQ(::GetFocus(), editor) << "the caret left the cell";
    EXPECT_EQ(textOf(editor), L"q");
    rig.key(VK_RETURN);
    EXPECT_EQ(::GetFocus(), grid) << "Enter left the editor open";
    EXPECT_FALSE(::IsWindowVisible(editor));
    rig.key(VK_F2);
    EXPECT_EQ(::GetFocus(), editor);
    typed(L'w');
    rig.key(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), grid);
    rig.key(VK_F2);
    EXPECT_EQ(textOf(editor), L"q") << "Escape did not undo the typing";
    EXPECT_EQ(rig.entries(), before);
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// Enter with Alt held, which arrives as a system key, acts in every list as Enter does.
TEST(Win32Window, AltEnterInEachListActsAsADoubleClick)
{
    WindowRig rig;
    const auto altEnter = [&rig] {
        HWND focus = ::GetFocus();
        ::PostMessageW(focus, WM_SYSKEYDOWN, VK_RETURN, LPARAM(0x20000001));
        ::PostMessageW(focus, WM_SYSCHAR, WPARAM('\r'), LPARAM(0x20000001));
        ::PostMessageW(focus, WM_SYSKEYUP, VK_RETURN, LPARAM(0xE0000001));
        rig.pump();
    };
    altEnter(); // the first club
    EXPECT_EQ(rig.logic().CurrentClubCode, "BA        ");
    altEnter(); // its athlete
    ASSERT_EQ(rig.entries().size(), 2u * 76);
    altEnter(); // the first discipline
    EXPECT_EQ(rig.entries().substr(76 + 49, 5), std::string("\x03  1\x01"));
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// An access key presses its button and leaves the focus where the user works, so that the next
// Enter adds an athlete, as on Linux, instead of pressing the button again.
TEST(Win32Window, AnAccessKeyPressesItsButtonAndLeavesTheFocus)
{
    WindowRig rig;
    rig.key(VK_RETURN); // the first club
    HWND roster = ::GetFocus();
    rig.key(VK_RETURN); // its athlete
    rig.key(VK_RETURN); // the first discipline: the focus is back in the roster
    ASSERT_EQ(::GetFocus(), roster);
    ASSERT_EQ(rig.entries().size(), 2u * 76);
    rig.alt(L'z'); // the row goes, its entry is withdrawn
    EXPECT_EQ(rig.entries().substr(76 + 53, 1), std::string("\x00", 1));
    EXPECT_EQ(::GetFocus(), roster);
    rig.key(VK_RETURN); // the athlete again
    EXPECT_EQ(rig.entries().size(), 3u * 76);
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// On the "Outlook" route the E-Mail button stays usable after every hand-off that did not reach
// the mail client (no Simple MAPI on the system, the client failed or its compose window was
// closed), as the program wires Simple MAPI; only a message the client took disables it.
TEST(Win32Window, AfterAMailClientThatFailedTheEMailButtonIsUsable)
{
    const struct {
        const char* name;
        bool provider;
        mapi::ULONG sendResult;
        bool usable;
        std::vector<std::string> shown;
    } cases[] = {
        {"no Simple MAPI", false, 0, true, {"error: " + missingMapiText()}},
        {"the mail client failed", true, 2, true, {}},
        {"the compose window closed", true, 1, true, {}},
        {"taken", true, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Simple MAPI as winmain.cpp wires it, its word to the user recorded; made before the window
        // that uses it, and gone after it.
        test::RecordingMapi provider;
        provider.sendResult = c.sendResult;
        std::vector<std::string> reports;
        ReportingMapi reporting(
            [&]() -> std::optional<MapiEntryPoints> {
                return c.provider ? std::optional<MapiEntryPoints>(entryPointsOf(provider)) : std::nullopt;
            },
            [&reports](const std::string& text) { reports.push_back("error: " + text); });
        WindowRig rig;
        rig.mapiLibrary = &reporting;
        rig.open(SW_SHOWNORMAL);
        rig.key(VK_RETURN); // the first club
        ::SendMessageW(rig.child(wideFromUtf8(layout::MailRoutes[0])), BM_CLICK, 0, 0);
        rig.pump();
        HWND button = rig.child(captionOf(layout::Control::btnMail));
        ASSERT_TRUE(::IsWindowEnabled(button));
        rig.alt(L'e');
        EXPECT_EQ(provider.sends.size(), c.provider ? 1u : 0u);
        EXPECT_EQ(bool(::IsWindowEnabled(button)), c.usable);
        EXPECT_EQ(reports, c.shown);
        EXPECT_TRUE(rig.dialogs.shown.empty());
        EXPECT_EQ(::GetFocus(), rig.child(captionOf(layout::Control::btnNavrat)));
    }
}

// Tab visits the roster, the disciplines, the panel's controls in their order and comes round;
// the mail choice is one stop, its selected item, and the arrows move the choice.
TEST(Win32Window, TabGoesRoundTheFormAndTheMailChoiceIsOneStop)
{
    WindowRig rig;
    rig.key(VK_RETURN);
    HWND roster = ::GetFocus();
    std::vector<std::wstring> visited;
    HWND at = roster;
    for (int i = 0; i < 10; ++i) {
        at = ::GetNextDlgTabItem(rig.window->handle(), at, FALSE);
        wchar_t cls[64] = {};
        ::GetClassNameW(at, cls, 64);
        visited.push_back(at == roster ? L"roster" : textOf(at).empty() ? std::wstring(cls) : textOf(at));
    }
    const std::vector<std::wstring> expected{L"ListBox",
                                             L"TorvenaStringGrid",
                                             captionOf(layout::Control::btnZrus),
                                             captionOf(layout::Control::btnTried),
                                             captionOf(layout::Control::btnVypis),
                                             wideFromUtf8(layout::MailRoutes[1]),
                                             captionOf(layout::Control::btnMail),
                                             captionOf(layout::Control::btnNavrat),
                                             L"roster",
                                             L"ListBox"};
    ASSERT_EQ(visited.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(::lstrcmpiW(visited[i].c_str(), expected[i].c_str()), 0)
            << i << ": " << std::string(visited[i].begin(), visited[i].end());

    HWND express = rig.child(wideFromUtf8(layout::MailRoutes[1]));
    HWND outlook = rig.child(wideFromUtf8(layout::MailRoutes[0]));
    ::SetFocus(express);
    rig.key(VK_UP);
    EXPECT_EQ(::GetFocus(), outlook);
    EXPECT_EQ(::SendMessageW(outlook, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::GetNextDlgTabItem(rig.window->handle(), rig.child(captionOf(layout::Control::btnVypis)), FALSE),
              outlook);
}

// Enter presses the focused button; the return button ends the program.
TEST(Win32Window, EnterPressesTheFocusedButton)
{
    WindowRig rig;
    rig.key(VK_RETURN);
    ::SetFocus(rig.child(captionOf(layout::Control::btnNavrat)));
    EXPECT_FALSE(rig.quit);
    rig.key(VK_RETURN);
    EXPECT_TRUE(rig.quit);
}

// Alt+F4 ends the program from any control, as the close box does.
TEST(Win32Window, AltF4EndsTheProgram)
{
    WindowRig rig;
    rig.key(VK_RETURN);
    ASSERT_FALSE(rig.quit);
    HWND focus = ::GetFocus();
    ::PostMessageW(focus, WM_SYSKEYDOWN, VK_F4, LPARAM(0x203E0001)); // Alt held, the F4 key's scan code
    ::PostMessageW(focus, WM_SYSKEYUP, VK_F4, LPARAM(0xE03E0001));
    rig.pump();
    EXPECT_TRUE(rig.quit);
}

// On a monitor of 144 dpi every place and the list lines grow by half.
TEST(Win32Window, PlacesFollowTheMonitorsDpi)
{
    WindowRig rig;
    HWND w = rig.window->handle();
    RECT suggested{0, 0, 1100, 750};
    ::SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(144, 144), LPARAM(&suggested));
    rig.pump();
    const Scale big(144);
    const auto scaled = [&big](Bounds b) {
        return Bounds{big.px(b.left), big.px(b.top), big.px(b.width), big.px(b.height)};
    };
    HWND clubs = ::GetFocus();
    EXPECT_EQ(placeOf(clubs), scaled({1, 25, 400, 410}));
    EXPECT_EQ(::SendMessageW(clubs, LB_GETITEMHEIGHT, 0, 0), big.px(13));
    EXPECT_EQ(placeOf(rig.child(captionOf(layout::Control::btnTried))),
              scaled(layout::of(layout::Control::btnTried).bounds));
    // The panel keeps its distance to the right edge of the larger client area.
    RECT client;
    ::GetClientRect(w, &client);
    EXPECT_NEAR(placeOf(::GetParent(rig.child(captionOf(layout::Control::btnTried)))).left,
                client.right - big.px(726 - 267), 1);
}

// Every letter of the data files is drawn whole in the lists' 13-pixel lines: the ink a line shows
// in the club list is the ink the same text has drawn with no line around it, and none of that
// reaches beyond the line. The marked capitals are the tallest, the letters with tails the deepest.
TEST(Win32Window, ListLinesShowEveryLetterWhole)
{
    WindowRig rig;
    const std::string marked =
        "\xC8\xCF\xBC\x8A\x8E\x8D\xD2\xD4\xC1\xC9\xCD\xD3\xDA\xDD\xC4 \xE7\xB9\xEA gjpqy"; // ČĎĽŠŽŤŇÔÁÉÍÓÚÝÄ çąę gjpqy
    rig.files.put("race/vd04.dat", test::joined({test::clubRec("A", "0"), test::clubRec("B", marked)}));
    rig.window.reset();
    rig.window =
        std::make_unique<MainWindow>(::GetModuleHandleW(nullptr), Services{rig.files, rig.dialogs, rig.shell, rig.mapi,
                                                                           rig.registry, "race", "Torvena"});
    rig.window->show(SW_SHOWNORMAL);
    rig.pump();
    ListBox& clubs = rig.window->lbxOddiely();
    ASSERT_EQ(clubs.lineCount(), 2);
    const int item = clubs.line(0).find('\xC8') != std::string::npos ? 0 : 1;
    clubs.setItemIndex(1 - item); // the line is drawn on the list's own background

    HWND list = clubs.handle();
    RECT client, line;
    ::GetClientRect(list, &client);
    ::SendMessageW(list, LB_GETITEMRECT, WPARAM(item), LPARAM(&line));
    const ChosenFont& font = rig.window->lineFont();
    ASSERT_EQ(line.bottom - line.top, font.lineHeight);

    // Rows of ink (pixels not of the background) in a DIB section.
    const auto inkRows = [](HDC dc, int width, int top, int height, COLORREF background) {
        std::vector<bool> rows;
        for (int y = top; y < top + height; ++y) {
            bool ink = false;
            for (int x = 0; x < width && !ink; ++x)
                ink = ::GetPixel(dc, x, y) != background;
            rows.push_back(ink);
        }
        return rows;
    };
    HDC screen = ::GetDC(nullptr);
    HDC shown = ::CreateCompatibleDC(screen);
    HBITMAP shownBits = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::SelectObject(shown, shownBits);
    ::SendMessageW(list, WM_PRINTCLIENT, WPARAM(shown), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF background = clubs.background();
    const int width = client.right - Scale(dpiOf(list)).px(20); // the text, not the code column's edge
    const std::vector<bool> inList = inkRows(shown, width, line.top, font.lineHeight, background);

    // The same text with no line around it: the line's place is rows 20 .. 20 + line height.
    const int margin = 20;
    HDC free = ::CreateCompatibleDC(screen);
    HBITMAP freeBits = ::CreateCompatibleBitmap(screen, client.right, font.lineHeight + 2 * margin);
    ::SelectObject(free, freeBits);
    RECT all{0, 0, client.right, font.lineHeight + 2 * margin};
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(free, &all, brush);
    ::SelectObject(free, font.font);
    ::SetBkMode(free, TRANSPARENT);
    const std::wstring text = wideFromCp1250(clubs.line(item));
    ::ExtTextOutW(free, Scale(dpiOf(list)).px(2), margin + font.textTop, 0, nullptr, text.data(), UINT(text.size()),
                  nullptr);
    const std::vector<bool> unclipped = inkRows(free, width, 0, font.lineHeight + 2 * margin, background);
    for (int y = 0; y < margin; ++y) {
        EXPECT_FALSE(unclipped[std::size_t(y)]) << "ink " << margin - y << " rows above the line";
        EXPECT_FALSE(unclipped[std::size_t(margin + font.lineHeight + y)]) << "ink " << y + 1 << " rows below the line";
    }
    for (int y = 0; y < font.lineHeight; ++y)
        EXPECT_EQ(inList[std::size_t(y)], unclipped[std::size_t(margin + y)]) << "row " << y << " of the line";
    // The ink stands in the middle of the line: as many rows free above it as below, or one more.
    const auto first = std::find(inList.begin(), inList.end(), true);
    const auto last = std::find(inList.rbegin(), inList.rend(), true);
    ASSERT_NE(first, inList.end());
    EXPECT_LE(std::abs(int(first - inList.begin()) - int(last - inList.rbegin())), 1);

    ::DeleteObject(brush);
    ::DeleteDC(free);
    ::DeleteObject(freeBits);
    ::DeleteDC(shown);
    ::DeleteObject(shownBits);
    ::ReleaseDC(nullptr, screen);
}

// What tells entries apart is drawn whole at 96, 120, 144 and 192 dpi: the buttons' and the radio
// group's captions, the title line and the club's name, every field of the lists' lines (a
// three-digit and a seven-digit athlete number, a 40-character club name, a discipline's name and
// category as far as the list shows them) and of the grid's cells. Each check compares the ink a
// text leaves in its control, painted into a bitmap, with the ink of the same text drawn with
// nothing to cut it.
struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool any() const { return right >= left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

std::ostream& operator<<(std::ostream& os, const InkBox& b)
{
    return os << "[" << b.left << ".." << b.right << " x " << b.top << ".." << b.bottom << "]";
}

// A control's client area as painted by the control itself.
class Painted {
public:
    Painted(HWND control, bool erase = true) : width_(clientOf(control).right), height_(clientOf(control).bottom)
    {
        bits_ = bitmap(width_, height_);
        SelectObject(dc_, bits_.first);
        RECT all{0, 0, width_, height_};
        ::FillRect(dc_, &all, ::GetSysColorBrush(COLOR_BTNFACE));
        ::SendMessageW(control, WM_PRINTCLIENT, WPARAM(dc_), PRF_CLIENT | (erase ? PRF_ERASEBKGND : 0));
        ::GdiFlush();
    }
    // The same text drawn freely in `font`: its ink.
    static InkBox freeInk(HFONT font, const std::wstring& text, bool prefix)
    {
        const int width = 40 + 20 * int(text.size()) * 2, height = 200;
        Painted p(width, height);
        ::SelectObject(p.dc_, font);
        ::SetBkMode(p.dc_, TRANSPARENT);
        RECT r{20, 20, width, height};
        ::DrawTextW(p.dc_, text.c_str(), int(text.size()), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | (prefix ? 0 : DT_NOPREFIX));
        ::GdiFlush();
        return p.inkIn({0, 0, width, height}, p.at(0, 0));
    }
    ~Painted()
    {
        ::DeleteDC(dc_);
        ::DeleteObject(bits_.first);
    }
    DWORD at(int x, int y) const { return bits_.second[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels in `r` clearly unlike `background`.
    InkBox inkIn(RECT r, DWORD background) const
    {
        InkBox ink;
        for (int y = std::max(0, int(r.top)); y < std::min(height_, int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(width_, int(r.right)); ++x)
                if (unlike(at(x, y), background)) {
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
    // The pixels in which two pictures differ.
    InkBox differenceFrom(const Painted& other) const
    {
        InkBox ink;
        for (int y = 0; y < std::min(height_, other.height_); ++y)
            for (int x = 0; x < std::min(width_, other.width_); ++x)
                if (at(x, y) != other.at(x, y)) {
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
    // The colour most of `r` has.
    DWORD commonIn(RECT r) const
    {
        std::map<DWORD, int> counts;
        for (int y = std::max(0, int(r.top)); y < std::min(height_, int(r.bottom)); ++y)
            for (int x = std::max(0, int(r.left)); x < std::min(width_, int(r.right)); ++x)
                ++counts[at(x, y)];
        return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    }

private:
    Painted(int width, int height) : width_(width), height_(height)
    {
        bits_ = bitmap(width_, height_);
        ::SelectObject(dc_, bits_.first);
        RECT all{0, 0, width_, height_};
        ::FillRect(dc_, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    static RECT clientOf(HWND w)
    {
        RECT r{};
        ::GetClientRect(w, &r);
        return r;
    }
    static bool unlike(DWORD a, DWORD b)
    {
        const auto grey = [](DWORD c) { return (int(c & 0xFF) + int((c >> 8) & 0xFF) + int((c >> 16) & 0xFF)) / 3; };
        return std::abs(grey(a) - grey(b)) > 50;
    }
    std::pair<HBITMAP, DWORD*> bitmap(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP b = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        return {b, static_cast<DWORD*>(bits)};
    }

    HDC dc_ = ::CreateCompatibleDC(nullptr);
    int width_, height_;
    std::pair<HBITMAP, DWORD*> bits_;
};

// The text's ink in its control is as wide and as high as the text's own (a pixel less for what
// smoothing takes at an edge) and keeps `gap` pixels from the room's edges.
void expectWhole(const InkBox& drawn, const InkBox& free, RECT room, int gap, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(free.any());
    ASSERT_TRUE(drawn.any()) << "nothing drawn";
    EXPECT_GE(drawn.width(), free.width() - 1) << "drawn " << drawn << ", whole " << free;
    EXPECT_GE(drawn.height(), free.height() - 1) << "drawn " << drawn << ", whole " << free;
    EXPECT_GE(drawn.left, room.left + gap) << "drawn " << drawn;
    EXPECT_LE(drawn.right, room.right - 1 - gap) << "drawn " << drawn;
}

std::wstring trimmedEnd(std::wstring s)
{
    while (!s.empty() && s.back() == L' ')
        s.pop_back();
    return s;
}

void expectLinesWhole(ListBox& list, HFONT font, int dpi)
{
    // Without the focus, so that no focus frame runs round the selected line's text.
    if (::GetFocus() == list.handle())
        ::SetFocus(nullptr);
    const Painted shown(list.handle());
    RECT client;
    ::GetClientRect(list.handle(), &client);
    for (int i = 0; i < list.lineCount(); ++i) {
        RECT line;
        if (::SendMessageW(list.handle(), LB_GETITEMRECT, WPARAM(i), LPARAM(&line)) == LB_ERR || line.bottom > client.bottom)
            continue;
        const std::wstring text = trimmedEnd(wideFromCp1250(list.line(i)));
        expectWhole(shown.inkIn(line, shown.commonIn(line)), Painted::freeInk(font, text, false),
                    {client.left, line.top - 1, client.right, line.bottom + 1}, 1,
                    std::to_string(dpi) + " dpi, line " + utf8FromWide(text));
    }
}

// A control's text, found as what changes when the text goes.
void expectCaptionWhole(HWND control, HFONT font, const std::wstring& blank, int gap, const std::string& what)
{
    const std::wstring caption = textOf(control);
    const Painted with(control);
    ::SetWindowTextW(control, blank.c_str());
    const Painted without(control);
    ::SetWindowTextW(control, caption.c_str());
    RECT client;
    ::GetClientRect(control, &client);
    expectWhole(with.differenceFrom(without), Painted::freeInk(font, caption, true), client, gap, what);
}

TEST(Win32Window, EveryCaptionLineAndCellShowsWholeAtEveryScale)
{
    WindowRig rig;
    using namespace test;
    const auto cp = [](const char* utf8) { return cp1250FromWide(wideFromUtf8(utf8)); };
    rig.files.put("race/vd00.dat", raceRec(cp("Veľká cena Žiliny v atletike"), cp("Štadión pod Dubňom"), "14.06.2027",
                                           "15.06.2027"));
    rig.files.put("race/vd01.dat", joined({disciplineRec("7", "60 m", cp("mladší žiaci")),
                                           disciplineRec("105", cp("skok do diaľky z mie"),
                                                         cp("dorastenky a juniorky do 19 r."))}));
    rig.files.put("race/vd04.dat", joined({clubRec("ZILINA0001", cp("Telovýchovná jednota Žilina - atletika Ž")),
                                           clubRec("TT", cp("AK Slávia Trnava"))}));
    rig.files.put("race/vd06.dat", joined({athleteRec(cp("Baláž Dávid"), "2010", "ZILINA0001", 407),
                                           athleteRec(cp("Kováčová-Ďuricová Ľu"), "21.10.06", "ZILINA0001", 1234567),
                                           athleteRec(cp("Šťastná Petra"), "15.10.09", "ZILINA0001", 415)}));
    rig.window.reset();
    rig.window = std::make_unique<MainWindow>(::GetModuleHandleW(nullptr), Services{rig.files, rig.dialogs, rig.shell,
                                                                                    rig.mapi, rig.registry, "race", "Torvena"});
    rig.window->show(SW_SHOWNORMAL);
    rig.pump();
    MainWindow& w = *rig.window;
    ListBox& clubs = w.lbxOddiely();
    ASSERT_EQ(clubs.lineCount(), 2);
    for (const int dpi : {96, 120, 144, 192}) {
        RECT suggested{0, 0, 1600, 1200};
        ::SendMessageW(w.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
        rig.pump();
        expectLinesWhole(clubs, w.lineFont().font, dpi);
    }

    clubs.setItemIndex(clubs.line(0).find("ZILINA0001") != std::string::npos ? 0 : 1);
    ::SetFocus(clubs.handle());
    rig.key(VK_RETURN);
    for (int athlete = 0; athlete < 3; ++athlete) {
        w.lbxSupiska().setItemIndex(athlete);
        ::SetFocus(w.lbxSupiska().handle());
        rig.key(VK_RETURN);
        w.lbxDisc().setItemIndex(athlete == 0 ? 0 : 1);
        ::SetFocus(w.lbxDisc().handle());
        rig.key(VK_RETURN);
    }
    ASSERT_TRUE(rig.dialogs.shown.empty()) << rig.dialogs.shown.front();
    ASSERT_EQ(w.strGrTorvena().rowCount(), 4);

    for (const int dpi : {96, 120, 144, 192}) {
        RECT suggested{0, 0, 1600, 1200};
        ::SendMessageW(w.handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
        rig.pump();
        const std::string at = std::to_string(dpi) + " dpi, ";
        const Scale scale(dpi);
        expectLinesWhole(w.lbxSupiska(), w.lineFont().font, dpi);
        expectLinesWhole(w.lbxDisc(), w.lineFont().font, dpi);
        for (const layout::Control id : {layout::Control::btnZrus, layout::Control::btnTried, layout::Control::btnVypis,
                                         layout::Control::btnNavrat, layout::Control::btnMail}) {
            HWND b = w.handleOf(id);
            expectCaptionWhole(b, HFONT(::SendMessageW(b, WM_GETFONT, 0, 0)), L"", scale.px(layout::ButtonTextGap),
                               at + layout::of(id).name);
        }
        RadioGroup& group = w.rgMail();
        for (int i = 0; i < group.itemCount(); ++i)
            expectCaptionWhole(group.item(i), HFONT(::SendMessageW(group.item(i), WM_GETFONT, 0, 0)),
                               std::wstring(textOf(group.item(i)).size(), L' '), 1, at + "route " + std::to_string(i));
        const std::wstring title = textOf(group.frame());
        expectCaptionWhole(group.frame(), HFONT(::SendMessageW(group.frame(), WM_GETFONT, 0, 0)),
                           std::wstring(title.size(), L' '), 1, at + "radio group");
        for (Label* label : {&w.lbPreteky(), &w.lbOddiel()}) {
            const std::string caption = label->caption();
            const Painted with(label->handle());
            label->setCaption("");
            const Painted without(label->handle());
            label->setCaption(caption);
            RECT client;
            ::GetClientRect(label->handle(), &client);
            expectWhole(with.differenceFrom(without),
                        Painted::freeInk(label->shownFont(), trimmedEnd(wideFromCp1250(caption)), true), client, 0,
                        at + "label " + utf8FromWide(wideFromCp1250(caption)));
        }
        // The grid's data cells.
        StringGrid& grid = w.strGrTorvena();
        const Painted cells(grid.handle());
        constexpr int Edges[] = {0, 166, 239, 328, 415};
        for (int row = 1; row < grid.rowCount(); ++row) {
            for (int col = 0; col < 4; ++col) {
                const std::wstring text = trimmedEnd(wideFromCp1250(grid.cell(col, row)));
                if (text.empty())
                    continue;
                const int pitch = scale.px(layout::GridRowHeight);
                const RECT cell{scale.px(Edges[col]) + (col > 0 ? 1 : 0), row * pitch + 1, scale.px(Edges[col + 1]),
                                (row + 1) * pitch};
                const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
                expectWhole(cells.inkIn(inside, cells.commonIn(inside)), Painted::freeInk(w.lineFont().font, text, false),
                            cell, 1, at + "cell " + std::to_string(col) + "," + std::to_string(row) + " " + utf8FromWide(text));
            }
        }
    }
}

// A window over a race whose first club, BA, has these athletes.
void reopenWithRoster(WindowRig& rig, const std::vector<std::string>& athletes)
{
    std::vector<std::string> records;
    int number = 21;
    for (const std::string& name : athletes)
        records.push_back(test::athleteRec(name, "2011", "BA", number++));
    rig.files.put("race/vd06.dat", test::joined(records));
    rig.window.reset();
    rig.window =
        std::make_unique<MainWindow>(::GetModuleHandleW(nullptr), Services{rig.files, rig.dialogs, rig.shell, rig.mapi,
                                                                           rig.registry, "race", "Torvena"});
    rig.window->show(SW_SHOWNORMAL);
    rig.pump();
}

// Characters typed into the focused list, as TranslateMessage makes them of the keys.
void type(WindowRig& rig, const std::wstring& text)
{
    for (const wchar_t c : text)
        ::PostMessageW(::GetFocus(), WM_CHAR, WPARAM(c), 1);
    rig.pump();
}

// Typed characters move the roster and the discipline list as the shared type-ahead says, and the
// line found is the one Enter then adds, as after an arrow key. (The keys' times are the moments
// they are posted; the steps below come out the same whether or not they fall within the type-ahead's
// interval.)
TEST(Win32Window, TypedCharactersMoveTheListToTheirLine)
{
    WindowRig rig;
    reopenWithRoster(rig, {"Kovac Jan", "Benko Ivan", "Kamil Ondo", "\x8Aimko Ema", "Karol Zeman"});
    rig.key(VK_RETURN); // the first club, BA
    ASSERT_EQ(rig.logic().CurrentClubCode, "BA        ");
    ListBox& roster = rig.window->lbxSupiska();
    ASSERT_EQ(::GetFocus(), roster.handle());
    ASSERT_EQ(roster.lineCount(), 5);
    const auto current = [&roster] { return roster.line(roster.itemIndex()).substr(0, 10); };
    ASSERT_EQ(current(), "Benko Ivan");

    type(rig, L"k");
    EXPECT_EQ(current(), "Kamil Ondo");
    type(rig, L"K"); // the same letter in either case goes on from line to line
    EXPECT_EQ(current(), "Karol Zema");
    rig.key(VK_UP); // an arrow goes on from the line type-ahead found
    EXPECT_EQ(current(), "Kamil Ondo");
    type(rig, L"k");
    EXPECT_EQ(current(), "Karol Zema");
    rig.key(VK_RETURN); // adds the line found
    ASSERT_EQ(rig.entries().size(), 2u * 76);
    EXPECT_EQ(rig.entries().substr(76 + 8, 11), std::string("\x14Karol Zema"));

    ListBox& disciplines = rig.window->lbxDisc();
    ASSERT_EQ(::GetFocus(), disciplines.handle());
    type(rig, L" l"); // " LJ  dialka": the code stands right-aligned
    EXPECT_EQ(disciplines.itemIndex(), 1);
    rig.key(VK_RETURN);
    EXPECT_EQ(rig.entries().substr(76 + 49, 4), std::string("\x03 LJ"));

    // Back in the roster a new search begins: š finds Šimko, letter case ignored; a letter no
    // line begins with leaves the list where it is.
    ASSERT_EQ(::GetFocus(), roster.handle());
    type(rig, L"\x0161");
    EXPECT_EQ(current(), "\x8Aimko Ema ");
    type(rig, L"x");
    EXPECT_EQ(current(), "\x8Aimko Ema ");
    rig.key(VK_RETURN);
    ASSERT_EQ(rig.entries().size(), 3u * 76);
    EXPECT_EQ(rig.entries().substr(2 * 76 + 8, 10), std::string("\x14\x8Aimko Ema"));
    EXPECT_TRUE(rig.dialogs.shown.empty());
}

// The colour that fills most of a list's selected line, as the list draws itself.
COLORREF selectedLineFill(ListBox& list)
{
    HWND w = list.handle();
    RECT client, line;
    ::GetClientRect(w, &client);
    ::SendMessageW(w, LB_GETITEMRECT, WPARAM(list.itemIndex()), LPARAM(&line));
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bits = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::SelectObject(dc, bits);
    ::SendMessageW(w, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_ERASEBKGND);
    std::map<COLORREF, int> counts;
    for (int y = line.top; y < line.bottom; ++y)
        for (int x = line.left; x < line.right; ++x)
            ++counts[::GetPixel(dc, x, y)];
    ::DeleteDC(dc);
    ::DeleteObject(bits);
    ::ReleaseDC(nullptr, screen);
    COLORREF most = 0;
    int best = -1;
    for (const auto& [colour, count] : counts)
        if (count > best) {
            best = count;
            most = colour;
        }
    return most;
}

int colourDistance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

// The selected line of the list with the focus is filled otherwise than that of a list without it,
// plainly, and the one without still stands out from its list's background.
TEST(Win32Window, TheFocusedListsSelectionLooksPlainlyOtherThanTheUnfocusedOnes)
{
    WindowRig rig;
    rig.key(VK_RETURN); // the first club: the roster has the focus
    ListBox& roster = rig.window->lbxSupiska();
    ListBox& disciplines = rig.window->lbxDisc();
    ASSERT_EQ(::GetFocus(), roster.handle());
    ASSERT_GE(roster.itemIndex(), 0);
    ASSERT_GE(disciplines.itemIndex(), 0);
    const COLORREF rosterFocused = selectedLineFill(roster);
    const COLORREF disciplinesUnfocused = selectedLineFill(disciplines);
    rig.key(VK_TAB);
    ASSERT_EQ(::GetFocus(), disciplines.handle());
    const COLORREF rosterUnfocused = selectedLineFill(roster);
    const COLORREF disciplinesFocused = selectedLineFill(disciplines);

    EXPECT_GT(colourDistance(rosterFocused, rosterUnfocused), 150);
    EXPECT_GT(colourDistance(disciplinesFocused, disciplinesUnfocused), 150);
    EXPECT_EQ(rosterFocused, disciplinesFocused);
    EXPECT_GT(colourDistance(rosterUnfocused, roster.background()), 30);
    EXPECT_GT(colourDistance(disciplinesUnfocused, disciplines.background()), 30);
}

// The colour most of a list's selected line shows on the screen now.
COLORREF selectedLineOnScreen(ListBox& list)
{
    HWND w = list.handle();
    RECT line;
    ::SendMessageW(w, LB_GETITEMRECT, WPARAM(list.itemIndex()), LPARAM(&line));
    HDC screen = ::GetDC(w);
    std::map<COLORREF, int> counts;
    for (int y = line.top; y < line.bottom; ++y)
        for (int x = line.left; x < line.right; ++x)
            ++counts[::GetPixel(screen, x, y)];
    ::ReleaseDC(w, screen);
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

TEST(Win32Window, TheFocusMovingBetweenListsRepaintsOnlyTheirSelectedLines)
{
    WindowRig rig;
    rig.key(VK_RETURN); // the first club: the roster has the focus
    ListBox& roster = rig.window->lbxSupiska();
    ListBox& disciplines = rig.window->lbxDisc();
    ASSERT_EQ(::GetFocus(), roster.handle());
    // A selected line other than the first in each, so that a repaint of the whole list shows.
    roster.setItemIndex(std::min(2, roster.lineCount() - 1));
    disciplines.setItemIndex(std::min(1, disciplines.lineCount() - 1));
    ::RedrawWindow(rig.window->handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (ListBox* to : {&disciplines, &roster, &disciplines}) {
        ::SetFocus(to->handle());
        for (ListBox* list : {&roster, &disciplines}) {
            RECT waiting{}, line{};
            ::GetUpdateRect(list->handle(), &waiting, FALSE);
            ::SendMessageW(list->handle(), LB_GETITEMRECT, WPARAM(list->itemIndex()), LPARAM(&line));
            RECT outside;
            ::SubtractRect(&outside, &waiting, &line);
            EXPECT_TRUE(::IsRectEmpty(&waiting) || ::IsRectEmpty(&outside))
                << "waiting " << waiting.top << "-" << waiting.bottom << ", the selected line " << line.top << "-"
                << line.bottom;
        }
        ::RedrawWindow(rig.window->handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // What shows is the look of the list with or without the focus.
        EXPECT_EQ(selectedLineOnScreen(roster), selectedLineFill(roster));
        EXPECT_EQ(selectedLineOnScreen(disciplines), selectedLineFill(disciplines));
    }
}

std::wstring stringOf(BSTR text)
{
    std::wstring s = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return s;
}

// What Microsoft Active Accessibility reads of a window: its name and its children's names.
struct Read {
    std::wstring name;
    std::vector<std::wstring> children;
};

Read readAccessible(HWND w)
{
    Read read;
    IAccessible* a = nullptr;
    const HRESULT got = ::AccessibleObjectFromWindow(w, DWORD(OBJID_CLIENT), AccessibleIid, reinterpret_cast<void**>(&a));
    if (FAILED(got) || !a) {
        read.name = L"<no object: " + std::to_wstring(unsigned(got)) + L">";
        return read;
    }
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    a->get_accName(self, &name);
    read.name = stringOf(name);
    long count = 0;
    a->get_accChildCount(&count);
    for (long i = 1; i <= count; ++i) {
        VARIANT child;
        ::VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = i;
        BSTR line = nullptr;
        a->get_accName(child, &line);
        read.children.push_back(stringOf(line));
    }
    a->Release();
    return read;
}

std::vector<std::wstring> linesOf(const ListBox& list)
{
    std::vector<std::wstring> lines;
    for (int i = 0; i < list.lineCount(); ++i)
        lines.push_back(wideFromCp1250(list.line(i)));
    return lines;
}

// A screen reader reads every line of the three lists and the labels' texts.
TEST(Win32Window, AScreenReaderReadsTheListsLinesAndTheLabelsTexts)
{
    // The tool's side of COM; the window's side is the list's own.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        WindowRig rig;
        rig.files.put("race/vd04.dat", test::joined({test::clubRec("ZIL", "SK Zilina"), test::clubRec("BA", "Tom && Jerry &Klub")}));
        reopenWithRoster(rig, {"Kovac Jan", "\x8Aimko Ema"});
        ListBox& clubs = rig.window->lbxOddiely();
        const Read clubsRead = readAccessible(clubs.handle());
        EXPECT_EQ(clubsRead.name, L"Oddiely");
        EXPECT_EQ(clubsRead.children, linesOf(clubs));
        ASSERT_EQ(clubsRead.children.size(), 2u);

        HWND title = rig.window->lbPreteky().handle();
        EXPECT_EQ(textOf(title), wideFromCp1250(rig.window->lbPreteky().caption()));
        EXPECT_EQ(::GetWindowLongPtrW(title, GWL_STYLE) & SS_NOPREFIX, SS_NOPREFIX);
        EXPECT_EQ(readAccessible(title).name, L"Beh  Zilina  1.5. - 2.5.");

        clubs.setItemIndex(clubs.line(0).substr(41, 2) == "BA" ? 0 : 1);
        rig.key(VK_RETURN);
        ASSERT_EQ(rig.logic().CurrentClubCode, "BA        ");
        // The club's label: its window text is what it shows, without the access-key marks. (Wine's
        // own object of a label drops the first "&" of any window text, so its name is not read here.)
        const std::wstring clubText = textOf(rig.window->lbOddiel().handle());
        EXPECT_EQ(clubText.substr(0, clubText.find_last_not_of(L' ') + 1), L"Tom & Jerry Klub");

        const Read rosterRead = readAccessible(rig.window->lbxSupiska().handle());
        EXPECT_EQ(rosterRead.name, L"S\x00FApiska oddielu");
        EXPECT_EQ(rosterRead.children, linesOf(rig.window->lbxSupiska()));
        ASSERT_EQ(rosterRead.children.size(), 2u);
        EXPECT_EQ(rosterRead.children[1].substr(0, 9), L"\x0160imko Ema");
        EXPECT_EQ(readAccessible(rig.window->lbxDisc().handle()).children, linesOf(rig.window->lbxDisc()));
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
}

TEST(Win32Window, TheApplicationTitleComesFromTheProgramFile)
{
    const struct {
        std::wstring path, title;
    } cases[] = {
        {L"C:\\Programs\\Torvena.exe", L"Torvena"},
        {L"C:\\Programs\\TORVENA.EXE", L"Torvena"},
        {L"TORVENA.1.5.exe", L"Torvena"},
        {L"torvena.exe", L"torvena"},
        {L"D:/race/\u010CIERNA.exe", L"\u010Cierna"},
        {L"C:x.exe", L"x"},
        {L"C:\\a.b\\Prihlaska", L"Prihlaska"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applicationTitle(c.path), c.title) << std::string(c.path.begin(), c.path.end());
}

// The task bar shows the application title: the button is the application's window's, which owns
// the form; the form keeps its caption and has no button of its own.
TEST(Win32Window, TheTaskBarButtonShowsTheApplicationTitle)
{
    WindowRig rig;
    const HWND form = rig.window->handle();
    const std::vector<HWND> buttons = taskBarWindows();
    ASSERT_EQ(buttons.size(), 1u);
    const HWND button = buttons.front();
    EXPECT_NE(button, form);
    EXPECT_EQ(textOf(button), Title);
    EXPECT_EQ(textOf(form), wideFromUtf8(layout::WindowCaption));
    EXPECT_EQ(::GetWindow(form, GW_OWNER), button);
    // It shows nothing of its own: no size, and no place where a click could land.
    RECT r;
    ::GetWindowRect(button, &r);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    // The form is what the user works in.
    EXPECT_EQ(::GetActiveWindow(), form);
}

// However the program is minimized, the form goes and its button's window is minimized; however
// that window is restored, the form comes back as it was, active, with the focus where it was,
// and the first activation does not run again.
TEST(Win32Window, MinimizingAndRestoringGoThroughTheTaskBarButton)
{
    const struct Way {
        const char* name;
        void (*act)(HWND form, HWND button);
    } minimizing[] = {
        {"the form's minimize box", [](HWND form, HWND) { ::SendMessageW(form, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"the button's menu", [](HWND, HWND button) { ::SendMessageW(button, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"the system minimizing the button's window", [](HWND, HWND button) { ::ShowWindow(button, SW_MINIMIZE); }},
    },
      restoring[] = {
          {"a click on the button", [](HWND, HWND button) { ::SendMessageW(button, WM_SYSCOMMAND, SC_RESTORE, 0); }},
          {"the system restoring the button's window", [](HWND, HWND button) { ::ShowWindow(button, SW_RESTORE); }},
      };
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        WindowRig rig;
        const HWND form = rig.window->handle();
        rig.key(VK_RETURN); // the first club: the roster has the focus
        const HWND roster = ::GetFocus();
        ASSERT_EQ(roster, rig.window->lbxSupiska().handle());
        if (maximized) {
            ::ShowWindow(form, SW_MAXIMIZE);
            rig.pump();
        }
        const HWND button = taskBarWindow();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button, form);
        const std::string entries = rig.entries();
        // Every way down, each with a way back, one after another in the same run.
        for (std::size_t i = 0; i < std::size(minimizing); ++i) {
            const Way& minimize = minimizing[i];
            const Way& restore = restoring[(i + std::size_t(maximized)) % std::size(restoring)];
            SCOPED_TRACE(std::string(minimize.name) + ", " + restore.name);
            minimize.act(form, button);
            rig.pump();
            EXPECT_TRUE(::IsIconic(button));
            EXPECT_FALSE(::IsWindowVisible(form));
            EXPECT_EQ(taskBarWindow(), button);
            EXPECT_FALSE(rig.quit);

            restore.act(form, button);
            rig.pump();
            EXPECT_FALSE(::IsIconic(button));
            EXPECT_TRUE(::IsWindowVisible(form));
            EXPECT_FALSE(::IsIconic(form));
            EXPECT_EQ(::IsZoomed(form) != FALSE, maximized);
            EXPECT_EQ(::GetActiveWindow(), form);
            EXPECT_EQ(::GetFocus(), roster);
            EXPECT_EQ(taskBarWindow(), button);
        }
        // No second first activation: the club list stays hidden, the file as it was.
        EXPECT_FALSE(::IsWindowVisible(rig.window->lbxOddiely().handle()));
        EXPECT_EQ(rig.entries(), entries);
        EXPECT_TRUE(rig.dialogs.shown.empty());
    }
}

// Switching to the program activates the button's window; the form takes over, with the focus on
// the control that had it.
TEST(Win32Window, ActivatingTheButtonsWindowGivesTheFormTheFocus)
{
    WindowRig rig;
    const HWND form = rig.window->handle();
    rig.key(VK_RETURN); // the first club
    rig.key(VK_TAB);    // to the disciplines
    const HWND disciplines = ::GetFocus();
    ASSERT_EQ(disciplines, rig.window->lbxDisc().handle());
    const HWND button = taskBarWindow();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button, form);

    // Another program's window, here one of this thread, takes the focus away.
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                         nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    ::SetForegroundWindow(other);
    ::SetActiveWindow(other);
    rig.pump();
    ASSERT_NE(::GetActiveWindow(), form);

    ::SetForegroundWindow(button);
    ::SetActiveWindow(button);
    rig.pump();
    EXPECT_EQ(::GetActiveWindow(), form);
    EXPECT_EQ(::GetFocus(), disciplines);
    EXPECT_EQ(::IsWindowVisible(rig.window->lbxOddiely().handle()), FALSE);
    ::DestroyWindow(other);
}

// Closing the button's window, from its menu or as the system closes it, ends the program as
// closing the form does, shown or minimized; the form's end runs after the loop, once.
TEST(Win32Window, ClosingTheButtonsWindowEndsTheProgram)
{
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
    } closings[] = {
        {"the button's menu", WM_SYSCOMMAND, SC_CLOSE},
        {"the system", WM_CLOSE, 0},
    };
    for (const bool minimized : {false, true})
        for (const auto& c : closings) {
            SCOPED_TRACE(std::string(c.name) + (minimized ? ", minimized" : ""));
            WindowRig rig;
            rig.key(VK_RETURN); // the first club
            const HWND button = taskBarWindow();
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button, rig.window->handle());
            if (minimized) {
                ::SendMessageW(button, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                rig.pump();
                ASSERT_TRUE(::IsIconic(button));
            }
            ::PostMessageW(button, c.message, c.wParam, 0);
            rig.pump();
            EXPECT_TRUE(rig.quit);
            // The loop ends, and the window closes as after the loop: the entries file is closed
            // without a word, and both windows are gone.
            rig.window->close();
            EXPECT_FALSE(::IsWindow(button));
            EXPECT_TRUE(rig.dialogs.shown.empty());
        }
}

// Started minimized, the program is its button alone; restoring it shows the form, and only then
// does the first activation run.
TEST(Win32Window, StartedMinimizedTheProgramIsItsButtonUntilRestored)
{
    WindowRig rig;
    for (const int showCommand : {SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED, SW_MINIMIZE}) {
        SCOPED_TRACE(showCommand);
        rig.open(showCommand);
        const HWND form = rig.window->handle();
        const HWND button = taskBarWindow();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button, form);
        EXPECT_TRUE(::IsIconic(button));
        EXPECT_FALSE(::IsWindowVisible(form));
        EXPECT_FALSE(rig.logic().activated());

        ::SendMessageW(button, WM_SYSCOMMAND, SC_RESTORE, 0);
        rig.pump();
        EXPECT_TRUE(::IsWindowVisible(form));
        EXPECT_EQ(::GetActiveWindow(), form);
        EXPECT_TRUE(rig.logic().activated());
        EXPECT_EQ(::GetFocus(), rig.window->lbxOddiely().handle());
    }
}

// The line font's figures, kept between runs: a start with them takes each face's kept figure
// instead of measuring the face; a figure whose ink the face at that size no longer has, or one it
// cannot read, is measured again and put right.
TEST(Win32LineFont, KeptFiguresSpareTheMeasurementWhileTheyHold)
{
    const Scale scale(96);
    KeptFigures first(fontFiguresVersion());
    const ChosenFont measured = lineFont(scale, first);
    ASSERT_TRUE(measured.font);
    // One figure for every TrueType face the machine has; the chosen face's names its size.
    std::string key, figure;
    const std::string text = first.text();
    for (std::size_t at = text.find('\n') + 1; at < text.size(); at = text.find('\n', at) + 1) {
        const std::string line = text.substr(at, text.find('\n', at) - at);
        if (line.rfind("line font " + utf8FromWide(measured.face) + "|", 0) == 0)
            key = line.substr(0, line.find('\t')), figure = line.substr(line.find('\t') + 1);
    }
    ASSERT_FALSE(key.empty()) << text;
    ASSERT_EQ(figure.rfind("size " + std::to_string(measured.size) + " ink ", 0), 0u) << figure;
    struct Case {
        const char* what;
        std::string figure;
        bool taken; // the kept figure, not a new measurement
    };
    const Case cases[] = {
        {"as kept", figure, true},
        {"the face kept as too large for the lines", "none fits", true},
        {"ink it no longer reaches", figure + "0", false},
        {"ink one pixel higher", "size " + std::to_string(measured.size) + " ink 99 1", false},
        {"a figure it cannot read", "size nine", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptFigures kept(fontFiguresVersion());
        kept.read(first.text());
        kept.keep(key, c.figure);
        const ChosenFont next = lineFont(scale, kept);
        ASSERT_TRUE(next.font);
        if (c.figure == "none fits") {
            // The face is passed over without being measured.
            EXPECT_NE(next.face, measured.face);
        } else {
            EXPECT_EQ(next.face, measured.face);
            EXPECT_EQ(next.size, measured.size);
            EXPECT_EQ(next.textTop, measured.textTop);
            EXPECT_EQ(next.lineHeight, measured.lineHeight);
        }
        EXPECT_EQ(kept.find(key), c.taken ? c.figure : figure);
        ::DeleteObject(next.font);
    }
    ::DeleteObject(measured.font);
}

} // namespace
} // namespace torvena::win32
