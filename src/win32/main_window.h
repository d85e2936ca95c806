#pragma once
// The program's one window on Windows: the sixteen controls of the form as native windows at
// their places (given at 96 dpi, scaled for the monitor), their events routed to the form's logic,
// and the window's life (creation, first activation, end) as the logic expects it.
#include <windows.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "form/form_logic.h"
#include "ui/form_layout.h"
#include "ui/value_lines.h"
#include "win32/native_controls.h"
#include "win32/dpi.h"
#include "win32/fonts.h"
#include "win32/string_grid.h"

namespace torvena::win32 {

// The application title for a program file: its name without the folder and without everything
// from the first full stop on, every letter after the first in lower case ("Torvena" for
// "C:\Programs\TORVENA.EXE").
std::wstring applicationTitle(const std::wstring& programPath);

class MainWindow final : public FormWindow {
public:
    static void registerClass(HINSTANCE instance);

    // Creates the window and its controls, hidden, and runs the form's creation.
    MainWindow(HINSTANCE instance, Services services);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return window_; }
    // The application's own window, which owns the form and carries the task bar button: it has
    // no size, and its text is the application title, whatever the form's caption is.
    HWND application() const { return application_; }
    FormLogic& logic() { return *logic_; }
    StringGrid& strGrTorvena() { return *strGrTorvena_; }
    ListBox& lbxOddiely() { return *lbxOddiely_; }
    ListBox& lbxSupiska() { return *lbxSupiska_; }
    ListBox& lbxDisc() { return *lbxDisc_; }
    Label& lbPreteky() { return *lbPreteky_; }
    Label& lbOddiel() { return *lbOddiel_; }
    RadioGroup& rgMail() { return *rgMail_; }
    const ChosenFont& lineFont() const { return lineFont_; }
    // The native window of a control of the layout; none for the lists that live in memory only.
    HWND handleOf(layout::Control id) const { return handles_[std::size_t(id)]; }

    // Shows the window centred on the desktop (maximized or minimized when the program was
    // started so) and asks for the focus.
    void show(int showCommand);
    // Runs the form's end and destroys the window; after the event loop.
    void close();

    // Routes the message: Enter straight to a list or the grid, the rest through the dialog
    // manager (Tab, access keys, arrows in the radio group).
    bool preTranslate(MSG& msg);

    void endProgram() override;
    mapi::ULONG_PTR nativeHandle() const override { return mapi::ULONG_PTR(window_); }
    void waitRepainting(std::chrono::milliseconds most) override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK applicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onApplicationMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The program goes to the task bar as a whole: the form is hidden and the application's
    // window minimized; restoring that window shows the form again as it was and activates it.
    void minimize();
    void restoreForm();
    // The window the user works in: the form, or the box it shows.
    void activateForm();

    void createControls();
    void applyFonts();
    void placeControls();
    void anchorPanel();
    void command(int id, int code);
    // Presses the button whose access key `key` is, when it is shown and usable: true then.
    bool pressAccessKey(wchar_t key);
    // True for a key that the focused control claims whatever the dialog manager would do with
    // it, which is then handed to the control straight.
    bool takesItself(const MSG& msg) const;
    void draw(const DRAWITEMSTRUCT& item);
    // A button's hint, shown by the tooltip window. That window is made, and given every hint, when
    // the mouse first comes over the window (WM_SETCURSOR): the first paint does not need it, and
    // a user of the keyboard alone never sees a hint.
    void addHint(HWND button, const std::wstring& hint);
    void makeTooltips();
    // The controls of the layout by their place in it.
    WindowControl<IControl>* buttonOf(layout::Control id);
    std::unique_ptr<ListBox>* listOf(layout::Control id);
    std::unique_ptr<Label>* labelOf(layout::Control id);

    HINSTANCE instance_;
    HWND application_ = nullptr;
    HWND window_ = nullptr;
    bool minimized_ = false; // the form hidden while the application's window is minimized
    Scale scale_;
    ChosenFont formFont_, boldFont_, lineFont_;
    HWND tooltips_ = nullptr;
    std::vector<std::pair<HWND, std::wstring>> hints_;
    HWND savedFocus_ = nullptr;

    WindowControl<IControl> pnlTorvena_, Bevel1_;
    std::unique_ptr<StringGrid> strGrTorvena_;
    WindowControl<IControl> btnZrus_, btnTried_, btnVypis_, btnNavrat_, btnMail_;
    std::unique_ptr<ListBox> lbxSupiska_, lbxDisc_, lbxOddiely_;
    std::unique_ptr<Label> lbPreteky_, lbOddiel_;
    ValueList VListDisc_, VListOdd_;
    std::unique_ptr<RadioGroup> rgMail_;
    std::array<HWND, layout::ControlCount> handles_{}; // by the layout's control

    std::unique_ptr<FormLogic> logic_;
    bool closed_ = false;
};

} // namespace torvena::win32
