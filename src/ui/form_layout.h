#pragma once
// The main window as both skins build it: every control's kind, parent, place, tab position,
// caption, hint, font and colours, the grid's columns and rows, the window's caption and size.
// The Qt window and the Windows window loop over this table and create what it says; changing a
// control here changes it in both. Texts are UTF-8; "&" marks a caption's access key. Places are
// pixels within the parent's client area at 96 dots per inch.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_faces.h"

namespace torvena::layout {

// The form's controls, in the order the form declares them.
enum class Control : std::uint8_t {
    pnlTorvena,
    strGrTorvena,
    btnZrus,
    btnTried,
    btnVypis,
    btnNavrat,
    lbxSupiska,
    lbxDisc,
    lbxOddiely,
    lbPreteky,
    lbOddiel,
    VListDisc,
    Bevel1,
    VListOdd,
    btnMail,
    rgMail,
};
inline constexpr std::size_t ControlCount = 16;

enum class Kind : std::uint8_t { Panel, Grid, Button, ListBox, Label, ValueList, Bevel, RadioGroup };

// The fonts of the form: its own (the window's), the same in bold, and the lines' monospaced one
// of the lists and the grid.
enum class FontRole : std::uint8_t { Form, Bold, Line };

// A colour: the control's usual one, an RGB value, or the system's tooltip background.
struct Colour {
    enum Source : std::uint8_t { Usual, Rgb, TooltipBackground } source = Usual;
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};
inline constexpr Colour Usual{};
inline constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {Colour::Rgb, r, g, b}; }
inline constexpr Colour TooltipBackground{Colour::TooltipBackground};

// How a list orders its lines: as added, or by the roster's Slovak order.
enum class LineOrder : std::uint8_t { AsAdded, Roster };

// Where a control lies among its siblings, where they overlap: the enlarged club list lies over
// every other control of the window, the separator under every other.
enum class Stacking : std::uint8_t { Usual, Top, Bottom };

struct ControlLayout {
    Control id;
    const char* name; // the form's own name
    Kind kind;
    bool inPanel; // the panel is the parent, else the window
    Bounds bounds;
    int tabOrder;         // within the parent; -1 for a control that never takes the focus
    const char* caption;  // a button's, the radio group's frame; the labels' texts are the form logic's
    const char* hint;     // shown by the buttons alone
    const char* accessibleName; // the name assistive tools read; empty: the control's own text (the labels)
    FontRole font;
    Colour background;
    Colour text;
    LineOrder order;
    Stacking stacking;
};

inline constexpr std::array<ControlLayout, ControlCount> Controls = {{
    // clang-format off
    {Control::pnlTorvena, "pnlTorvena", Kind::Panel, false, {267, 24, 456, 441}, 2, "", "", "Prihláška oddielu", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::strGrTorvena, "strGrTorvena", Kind::Grid, true, {6, 1, 444, 372}, 0, "", "", "Pretekári a ich disciplíny", FontRole::Line, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::btnZrus, "btnZrus", Kind::Button, true, {6, 396, 60, 25}, 1, "&Zruš riadok", "Zruší označený riadok", "Zruš riadok", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::btnTried, "btnTried", Kind::Button, true, {73, 396, 60, 25}, 2, "&Usporiadaj", "Usporiada prihlášku oddielu podľa mena", "Usporiadaj", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::btnVypis, "btnVypis", Kind::Button, true, {140, 396, 60, 25}, 3, "&Vypíš", "Opíše prihlášku na preteky", "Vypíš", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::btnNavrat, "btnNavrat", Kind::Button, true, {388, 396, 60, 25}, 6, "&Návrat", "Ukončí prácu s prihláškou oddielu", "Návrat", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::lbxSupiska, "lbxSupiska", Kind::ListBox, false, {0, 25, 263, 220}, 0, "", "", "Súpiska oddielu", FontRole::Line, rgb(192, 220, 192), Usual, LineOrder::Roster, Stacking::Usual},
    {Control::lbxDisc, "lbxDisc", Kind::ListBox, false, {0, 252, 263, 73}, 1, "", "", "Disciplíny", FontRole::Line, TooltipBackground, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::lbxOddiely, "lbxOddiely", Kind::ListBox, false, {0, 337, 263, 48}, 3, "", "", "Oddiely", FontRole::Line, rgb(166, 202, 240), Usual, LineOrder::AsAdded, Stacking::Top},
    {Control::lbPreteky, "lbPreteky", Kind::Label, false, {3, 5, 406, 13}, -1, "", "", "", FontRole::Bold, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::lbOddiel, "lbOddiel", Kind::Label, false, {432, 5, 265, 13}, -1, "", "", "", FontRole::Bold, Usual, rgb(255, 0, 0), LineOrder::AsAdded, Stacking::Usual},
    {Control::VListDisc, "VListDisc", Kind::ValueList, false, {8, 408, 41, 37}, 4, "", "", "Zoznam disciplín podľa kódu", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::Bevel1, "Bevel1", Kind::Bevel, false, {0, 248, 263, 1}, -1, "", "", "Oddeľovač", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Bottom},
    {Control::VListOdd, "VListOdd", Kind::ValueList, false, {56, 408, 41, 37}, 5, "", "", "Zoznam oddielov podľa kódu", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::btnMail, "btnMail", Kind::Button, true, {321, 396, 60, 25}, 5, "&E-Mail", "Pripraví prihlášku na odoslanie e-mailom", "E-Mail", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    {Control::rgMail, "rgMail", Kind::RadioGroup, true, {205, 381, 109, 49}, 4, "E-Mail cez", "", "E-Mail cez", FontRole::Form, Usual, Usual, LineOrder::AsAdded, Stacking::Usual},
    // clang-format on
}};

constexpr const ControlLayout& of(Control c) { return Controls[std::size_t(c)]; }

// The window.
inline constexpr const char* WindowCaption = "   Torvena  1.5";
inline constexpr int ClientWidth = 726;
inline constexpr int ClientHeight = 470;
// The panel keeps this distance to the window's right edge when the window is resized.
inline constexpr int PanelRightMargin =
    ClientWidth - (of(Control::pnlTorvena).bounds.left + of(Control::pnlTorvena).bounds.width);

// The radio group's items, one column, and the one selected at start.
inline constexpr std::array<const char*, 2> MailRoutes = {"Outlook", "Outlook Express"};
inline constexpr int MailRouteAtStart = 1;

// The grid: four columns, a fixed header row, rows of one height, five rows until it is filled.
inline constexpr std::array<int, 4> GridColumnWidths = {166, 73, 89, 87};
inline constexpr int GridRowHeight = 24;
inline constexpr int GridRowsAtStart = 5;

// The lists' lines and their font's height.
inline constexpr int ListLineHeight = 13;
// The gap between a list line's left edge (and on Windows a grid cell's) and its text.
inline constexpr int LineTextLeft = 2;

// The order in which the window creates its controls, which is also the order Tab visits them:
// the window's controls by their tab order, each panel's controls, by theirs, right after the
// panel; the controls that take no focus last, in the order declared.
std::vector<Control> creationOrder();

// The controls Tab visits, from the roster list round to the club list.
std::vector<Control> focusCycle();

// A caption as the user reads it, which assistive tools read too: a single "&" marks the next
// character as the access key and is not shown, "&&" shows one "&" (Windows-1250 or UTF-8 bytes).
std::string shownCaption(std::string_view caption);

// The application's title, which the task bar and every error box show: the program file's name
// (UTF-8) without its folder ("/", "\" or ":" ends it) and without everything from its first full
// stop on, every character after the first in lower case. `lowerCase` is the system's own
// lower-casing of a UTF-8 text.
std::string applicationTitle(std::string_view programPath,
                             const std::function<std::string(std::string_view)>& lowerCase);

} // namespace torvena::layout
