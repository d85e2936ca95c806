// The main window's layout, which both windows build: every control where the form puts it, with
// its caption, hint, font and colours; the round Tab goes; the application title's rule.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "ui/form_layout.h"

namespace torvena::layout {
namespace {

// Compares the layout table row by row with a second, written-out copy, so moving a row fails just
// as changing a value does.
TEST(FormLayout, EveryControlIsWhatTheFormMakesIt)
{
    using C = Control;
    using K = Kind;
    using F = FontRole;
    // The rows below fill these members by position, so a new or moved member means changing each
    // row.
    struct Required {
        Control id;
        Kind kind;
        bool inPanel;
        // Left, top, width and height. The figures of a control in the panel count from the
        // panel's corner: btnNavrat ends at 388 + 60 = 448, inside the panel's width of 456.
        Bounds bounds;
        // Counted separately inside the panel and outside it, which is why 0 to 5 occur twice. The
        // labels and the bevel have -1, as Tab does not stop there.
        int tabOrder;
        // As std::string, these make the checks below compare characters and not pointers.
        std::string caption, hint;
        FontRole font;
        Colour background, text;
        LineOrder order;
    };
    // Declared in this order; the texts in UTF-8.
    const Required required[] = {
        {C::pnlTorvena, K::Panel, false, {267, 24, 456, 441}, 2, "", "", F::Form, Usual, Usual, LineOrder::AsAdded},
        {C::strGrTorvena, K::Grid, true, {6, 1, 444, 372}, 0, "", "", F::Line, Usual, Usual, LineOrder::AsAdded},
        {C::btnZrus, K::Button, true, {6, 396, 60, 25}, 1, "&Zruš riadok", "Zruší označený riadok", F::Form, Usual,
         Usual, LineOrder::AsAdded},
        {C::btnTried, K::Button, true, {73, 396, 60, 25}, 2, "&Usporiadaj", "Usporiada prihlášku oddielu podľa mena",
         F::Form, Usual, Usual, LineOrder::AsAdded},
        {C::btnVypis, K::Button, true, {140, 396, 60, 25}, 3, "&Vypíš", "Opíše prihlášku na preteky", F::Form, Usual,
         Usual, LineOrder::AsAdded},
        {C::btnNavrat, K::Button, true, {388, 396, 60, 25}, 6, "&Návrat", "Ukončí prácu s prihláškou oddielu",
         F::Form, Usual, Usual, LineOrder::AsAdded},
        {C::lbxSupiska, K::ListBox, false, {0, 25, 263, 220}, 0, "", "", F::Line, rgb(192, 220, 192), Usual,
         LineOrder::Roster},
        {C::lbxDisc, K::ListBox, false, {0, 252, 263, 73}, 1, "", "", F::Line, TooltipBackground, Usual,
         LineOrder::AsAdded},
        {C::lbxOddiely, K::ListBox, false, {0, 337, 263, 48}, 3, "", "", F::Line, rgb(166, 202, 240), Usual,
         LineOrder::AsAdded},
        {C::lbPreteky, K::Label, false, {3, 5, 406, 13}, -1, "", "", F::Bold, Usual, Usual, LineOrder::AsAdded},
        {C::lbOddiel, K::Label, false, {432, 5, 265, 13}, -1, "", "", F::Bold, Usual, rgb(255, 0, 0),
         LineOrder::AsAdded},
        {C::VListDisc, K::ValueList, false, {8, 408, 41, 37}, 4, "", "", F::Form, Usual, Usual, LineOrder::AsAdded},
        {C::Bevel1, K::Bevel, false, {0, 248, 263, 1}, -1, "", "", F::Form, Usual, Usual, LineOrder::AsAdded},
        {C::VListOdd, K::ValueList, false, {56, 408, 41, 37}, 5, "", "", F::Form, Usual, Usual, LineOrder::AsAdded},
        {C::btnMail, K::Button, true, {321, 396, 60, 25}, 5, "&E-Mail", "Pripraví prihlášku na odoslanie e-mailom",
         F::Form, Usual, Usual, LineOrder::AsAdded},
        {C::rgMail, K::RadioGroup, true, {205, 381, 109, 49}, 4, "E-Mail cez", "", F::Form, Usual, Usual,
         LineOrder::AsAdded},
    };
    // The loop indexes both tables by the length of Controls, so a difference in length has to
    // stop the test here.
    ASSERT_EQ(std::size(required), Controls.size());
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const ControlLayout& c = Controls[i];
        const Required& r = required[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.id, r.id);
        // Compares addresses: of() has to return the very element of Controls, so a second row
        // with the same id would fail here too.
        EXPECT_EQ(&of(c.id), &c);
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(c.inPanel, r.inPanel);
        EXPECT_EQ(c.bounds, r.bounds);
        EXPECT_EQ(c.tabOrder, r.tabOrder);
        EXPECT_EQ(c.caption, r.caption);
        EXPECT_EQ(c.hint, r.hint);
        EXPECT_EQ(c.font, r.font);
        EXPECT_EQ(c.background, r.background);
        EXPECT_EQ(c.text, r.text);
        EXPECT_EQ(c.order, r.order);
        // A label is read by its own text; every other control has a name of its own.
        EXPECT_EQ(std::string(c.accessibleName).empty(), c.kind == Kind::Label);
    }
    // The enlarged club list lies over the others, the separator under them.
    EXPECT_EQ(of(Control::lbxOddiely).stacking, Stacking::Top);
    EXPECT_EQ(of(Control::Bevel1).stacking, Stacking::Bottom);

    EXPECT_EQ(std::string(WindowCaption), "   Torvena  1.5");
    EXPECT_EQ(ClientWidth, 726);
    EXPECT_EQ(ClientHeight, 470);
    // Agrees with the panel's bounds: left 267 + width 456 + margin 3 = 726, the client width. A
    // change to one of these figures upsets the sum.
    EXPECT_EQ(PanelRightMargin, 3);
    EXPECT_EQ(std::vector<std::string>(MailRoutes.begin(), MailRoutes.end()),
              (std::vector<std::string>{"Outlook", "Outlook Express"}));
    EXPECT_EQ(MailRouteAtStart, 1);
    EXPECT_EQ(GridColumnWidths, (std::array<int, 4>{166, 73, 89, 87}));
    EXPECT_EQ(GridRowHeight, 24);
    EXPECT_EQ(GridRowsAtStart, 5);
    EXPECT_EQ(ListLineHeight, 13);
}

TEST(FormLayout, TabGoesFromTheRosterThroughThePanelToTheClubList)
{
    using C = Control;
    // The panel is no stop itself; its controls take its place in their own order. Outside come
    // lbxSupiska (0) and lbxDisc (1), then for the panel (2) its controls 0 to 6, then lbxOddiely
    // (3). The value lists have tab orders 4 and 5 but are not in the round.
    EXPECT_EQ(focusCycle(), (std::vector<Control>{C::lbxSupiska, C::lbxDisc, C::strGrTorvena, C::btnZrus, C::btnTried,
                                                  C::btnVypis, C::rgMail, C::btnMail, C::btnNavrat, C::lbxOddiely}));
    // Every control is made once, a panel's controls after the panel.
    const std::vector<Control> made = creationOrder();
    // Equal lengths, together with each control being found below, rule out a control made twice.
    ASSERT_EQ(made.size(), Controls.size());
    // Gives the position in the order of creation, or made.size() for a control that is not there,
    // which the first check in the loop catches.
    const auto at = [&made](Control c) { return std::find(made.begin(), made.end(), c) - made.begin(); };
    for (const ControlLayout& c : Controls) {
        EXPECT_LT(at(c.id), long(made.size())) << c.name;
        if (c.inPanel) {
            EXPECT_GT(at(c.id), at(Control::pnlTorvena)) << c.name;
        }
    }
}

// The cases fix the steps: the folder goes first, up to the last slash, backslash or drive colon,
// so the dot in C:\a.b does no harm. The rest is cut at its first dot, not its last, which makes
// My.Torvena.bin into My and leaves .hidden empty. The first character keeps its case, and what
// follows is lowered by the function passed in.
TEST(FormLayout, TheApplicationTitleIsTheProgramFilesNameWithoutFolderOrExtension)
{
    // The system's lower case, here for the letters of these cases.
    const auto lower = [](std::string_view text) {
        std::string s(text);
        // Both spellings of the accented letter take two bytes, so replacing one keeps the length
        // and the index right. The loop then steps onto the letter's second byte, which matches
        // neither test.
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] >= 'A' && s[i] <= 'Z')
                s[i] = char(s[i] - 'A' + 'a');
            else if (s.compare(i, 2, "Č") == 0)
                s.replace(i, 2, "č");
        }
        return s;
    };
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/torvena", "torvena"},
        {"C:\\Programs\\TORVENA.EXE", "Torvena"},
        {"/opt/My.Torvena.bin", "My"},
        {"/opt/x", "x"},
        {"TORVENA.1.5.exe", "Torvena"},
        {"D:/race/ČIERNA.exe", "Čierna"}, // the first character stays whole, however many bytes
        {"/race/ČČ", "Čč"},
        {"C:x.exe", "x"},
        {"C:\\a.b\\Prihlaska", "Prihlaska"},
        {"/opt/.hidden", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applicationTitle(c.path, lower), c.title) << c.path;
}

// What a label shows of its caption, and what assistive tools read of it.
TEST(FormLayout, ALabelShowsItsCaptionWithoutTheAccessKeyMarks)
{
    // A single mark is dropped and a double one shows as one: in &&&x the first two give & and the
    // third only marks the x. A mark at the very end has nothing to mark and stays. The last case
    // holds bytes that are not UTF-8, which have to come through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},       {"Oddiel", "Oddiel"}, {"A&B", "AB"}, {"Tom && Jerry", "Tom & Jerry"},
        {"&&&x", "&x"}, {"a&", "a&"},         {"&", "&"},    {"\x8A&\xC8", "\x8A\xC8"},
    };
    for (const auto& [caption, shown] : cases)
        EXPECT_EQ(shownCaption(caption), shown) << caption;
}

} // namespace
} // namespace torvena::layout
