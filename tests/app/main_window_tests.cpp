// The main window as it starts: its controls, the title line, the discipline lists, the club list
// after the first activation and the entries file it creates.
#include <QAbstractButton>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

#include "data/errors.h"
#include "form_fixture.h"
#include "qt/cp1250.h"
#include "sort/collation.h"
#include "qt/fonts.h"
#include "ui/form_layout.h"
#include "qt/label.h"
#include "qt/list_box.h"
#include "qt/radio_group.h"
#include "qt/string_grid.h"
#include "qt/value_list.h"

namespace torvena::test {
namespace {

// Copies the lines from index 0 up to lineCount() - 1, so one comparison with an expected vector
// checks number, order and text together. An empty list gives an empty vector.
std::vector<std::string> linesOf(const IListBox& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.lineCount(); ++i)
        lines.push_back(list.line(i));
    return lines;
}

// The same for a value list, where a line is the whole "key=value" text. Tests that compare these
// lines therefore check the key's padding and the "=" as well as the value.
std::vector<std::string> linesOf(const IValueList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.lineCount(); ++i)
        lines.push_back(list.line(i));
    return lines;
}

// The window builds what the layout describes: every control of it, in its parent, at its place,
// with its caption, hint, name, font and colours.
TEST(MainWindow, ControlsStandWhereTheFormPutsThem)
{
    // The race files have to be written before the form is created, because creation already reads
    // them: the title line and the discipline lists are filled by then.
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.create();
    using layout::Control;
    // Ties each layout entry to the member that should hold its widget. The loop below looks
    // widgets up with at(), which throws for an absent key, so a control added to the layout has
    // to be added here too.
    const std::map<Control, QWidget*> widgets = {
        {Control::pnlTorvena, f.pnlTorvena}, {Control::strGrTorvena, f.strGrTorvena}, {Control::btnZrus, f.btnZrus},
        {Control::btnTried, f.btnTried},     {Control::btnVypis, f.btnVypis},         {Control::btnNavrat, f.btnNavrat},
        {Control::lbxSupiska, f.lbxSupiska}, {Control::lbxDisc, f.lbxDisc},           {Control::lbxOddiely, f.lbxOddiely},
        {Control::lbPreteky, f.lbPreteky},   {Control::lbOddiel, f.lbOddiel},         {Control::VListDisc, f.VListDisc},
        {Control::Bevel1, f.Bevel1},         {Control::VListOdd, f.VListOdd},         {Control::btnMail, f.btnMail},
        {Control::rgMail, f.rgMail},
    };
    // Turns a layout colour into the one expected on screen: Rgb gives the fixed colour,
    // TooltipBackground the form palette's tooltip base, and anything else the palette's colour
    // for the role passed in.
    const auto colour = [&f](const layout::Colour& c, QPalette::ColorRole usual) {
        if (c.source == layout::Colour::Rgb)
            return QColor(c.red, c.green, c.blue);
        return f.palette().color(c.source == layout::Colour::TooltipBackground ? QPalette::ToolTipBase : usual);
    };
    for (const layout::ControlLayout& c : layout::Controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = widgets.at(c.id);
        // The cast gives both arms of the conditional a common pointer type. The geometry on the
        // next line is relative to this parent, so a control in the panel is placed from the
        // panel's corner and not the window's.
        EXPECT_EQ(w->parentWidget(), c.inPanel ? static_cast<QWidget*>(f.pnlTorvena) : &f);
        EXPECT_EQ(w->geometry(), QRect(c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height));
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.hint));
        if (c.kind != layout::Kind::Label) { // a label's name is its text (Keyboard tests)
            EXPECT_EQ(w->accessibleName(), QString::fromUtf8(c.accessibleName));
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        }
        // A radio group keeps its caption as a title, so the button check above does not cover it.
        // The title is read from rgMail and not from w, which ties this branch to there being a
        // single control of that kind.
        if (c.kind == layout::Kind::RadioGroup) {
            EXPECT_EQ(f.rgMail->title(), QString::fromUtf8(c.caption));
        }
        // The Form role is compared with the font the window has at this moment, so the check
        // follows the form font whatever size was chosen for it. The other two roles have fonts of
        // their own.
        switch (c.font) {
        case layout::FontRole::Line: EXPECT_EQ(w->font(), listFont()); break;
        case layout::FontRole::Bold: EXPECT_EQ(w->font(), formFont(true)); break;
        case layout::FontRole::Form: EXPECT_EQ(w->font(), f.font()); break;
        }
        // Colours are compared only where the layout names one. Background goes with the Base role
        // and text with WindowText, so a control coloured through another role would fail here.
        if (c.background.source != layout::Colour::Usual) {
            EXPECT_EQ(w->palette().color(QPalette::Base), colour(c.background, QPalette::Base));
        }
        if (c.text.source != layout::Colour::Usual) {
            EXPECT_EQ(w->palette().color(QPalette::WindowText), colour(c.text, QPalette::WindowText));
        }
    }
    // The roster keeps its lines in the roster's order, the other lists as added.
    f.lbxDisc->addLine("b");
    // Added in the order "b", "a", so a sorting list and a list that appends give different
    // results.
    f.lbxDisc->addLine("a");
    f.lbxSupiska->addLine("b");
    f.lbxSupiska->addLine("a");
    EXPECT_EQ(f.lbxSupiska->line(0), "a");
    // The discipline list already holds the race's own lines, so the pair is looked for from the
    // end: with n lines after both additions, "b" is at n - 2 and "a" at n - 1.
    EXPECT_EQ(f.lbxDisc->line(f.lbxDisc->lineCount() - 2), "b");
    // The enlarged club list lies over the others, the separator under them.
    const QObjectList& children = f.children();
    // Qt keeps child widgets in stacking order, the later ones on top, and raising or lowering a
    // widget moves it in this list. Comparing indexes therefore compares which widget covers
    // which.
    EXPECT_LT(children.indexOf(f.Bevel1), children.indexOf(f.lbxSupiska));
    EXPECT_GT(children.indexOf(f.lbxOddiely), children.indexOf(f.pnlTorvena));
    EXPECT_EQ(f.size(), QSize(layout::ClientWidth, layout::ClientHeight));
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(layout::WindowCaption));
    EXPECT_EQ(f.rgMail->itemCount(), int(layout::MailRoutes.size()));
    // The program's own icon, sharp at the small sizes too, and at every size the image drawn for
    // it.
    for (int size : {16, 32, 48})
        EXPECT_EQ(f.windowIcon().pixmap(size, size).size(), QSize(size, size)) << size;
    // Both images are brought to the same pixel format first, because QImage compares unequal when
    // the formats differ.
    for (int side : {16, 32, 48, 64, 128, 256}) {
        const QImage drawn =
            QImage(QStringLiteral(TORVENA_SOURCE_DIR "/packaging/icons/torvena-%1.png").arg(side))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A file that could not be loaded gives a null image of size 0 x 0, so a missing icon
        // stops the test here instead of showing up as a difference in pixels.
        ASSERT_EQ(drawn.size(), QSize(side, side));
        EXPECT_EQ(f.windowIcon().pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn)
            << side;
    }
}

// The form font's size, once measured, is kept with the other figures of the fonts, and the next
// start takes it as kept; a kept size at which the captions do not fit, one kept for other captions
// or rooms, or one kept for another face's file is measured again once the window is up, and the
// figure put right; and so before the panel first shows, should it show before the window's first
// activation has been handled.
TEST(MainWindow, TheFormFontsSizeIsKeptForTheNextStart)
{
    // The folder outlives every start in this test. That is how a figure written by one start is
    // found by the next.
    TempFolder cache;
    const QString file = QString::fromStdString(cache.file("fonts"));
    // Resets the global figures file however the test ends, including the early return of a failed
    // ASSERT. It is declared after the folder and so destroyed before it, and later tests do not
    // go on using a path that is gone.
    struct Forget {
        ~Forget() { keepFontFiguresIn(QString()); }
    } forget;
    // One program start with a fresh form. It returns the chosen form font size and the size the
    // buttons really have, since a corrected size that did not reach the buttons would otherwise
    // go unnoticed.
    const auto start = [&](bool panelFirst = false) {
        keepFontFiguresIn(file);
        FormFixture fx;
        fx.writeRace(smallRace());
        if (panelFirst) {
            TfrmTorvena& f = fx.create();
            // The panel is shown before the window, and the sizes are read without processing
            // events in between, so the right size has to be in place by then.
            f.pnlTorvena->show();
            f.show();
            return std::pair(formFontDeviceSize(), f.btnZrus->font().pixelSize());
        }
        TfrmTorvena& f = fx.activate();
        // Delivers what activation left in the event queue, so a size measured again afterwards is
        // in place before it is read.
        QCoreApplication::sendPostedEvents();
        return std::pair(formFontDeviceSize(), f.btnZrus->font().pixelSize());
    };
    const int measured = start().first;
    const std::string first = readFile(cache.file("fonts"));
    // The search includes the line break before the entry, so "at" is the position of that break
    // and the entry itself starts at at + 1. The same offset is used when the line is replaced
    // below.
    const auto at = first.find("\nform font ");
    ASSERT_NE(at, std::string::npos) << first;
    const std::string line = first.substr(at + 1, first.find('\n', at + 1) - at - 1);
    // The entry is split at its first tab: the key before it stays as it is in all cases, and only
    // the figure after it is edited.
    const std::string key = line.substr(0, line.find('\t')), figure = line.substr(line.find('\t') + 1);
    const std::string sizeWord = "size " + std::to_string(measured) + " ";
    // Searching backwards from position 0 makes rfind a test for a prefix. The rest of the figure
    // is cut off by the length of this prefix, so the prefix has to match first.
    ASSERT_EQ(figure.rfind(sizeWord, 0), 0u) << figure;
    const std::string rest = figure.substr(sizeWord.size()); // "texts H face F"
    std::string otherTexts = rest;
    // In "texts H face F" the six characters of "texts " take indexes 0 to 5, so index 6 is the
    // first character of H. A '7' becomes '0' and a '0' becomes '1', so the result differs from
    // the original in every case.
    otherTexts[6] = otherTexts[6] == '0' ? '1' : '0';
    std::string otherFace = rest;
    otherFace.back() = otherFace.back() == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::string figure;
        int size;
    };
    // The size is the one expected after the start. "A pixel smaller" has matching texts and face
    // and must be taken as it is, which shows that the kept figure is used. "Another file" has the
    // same smaller size but must be measured again. "Other captions" carries the right size
    // already, so only the file's content afterwards tells whether the figure was renewed.
    const Case cases[] = {
        {"as kept", figure, measured},
        {"a pixel smaller", "size " + std::to_string(measured - 1) + " " + rest, measured - 1},
        {"too large for the captions", "size 40 " + rest, measured},
        {"kept for other captions", sizeWord + otherTexts, measured},
        {"kept for another file", "size " + std::to_string(measured - 1) + " " + otherFace, measured},
    };
    for (const bool panelFirst : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (panelFirst ? ", the panel shown first" : ""));
            // Each case starts from the first file's content, so an edit or a correction made in
            // one case does not carry over into the next.
            std::string edited = first;
            edited.replace(at + 1, line.size(), key + "\t" + c.figure);
            writeFile(cache.file("fonts"), edited);
            const auto [chosen, buttons] = start(panelFirst);
            EXPECT_EQ(chosen, c.size);
            EXPECT_EQ(buttons, c.size) << "the buttons' font";
            const std::string after = readFile(cache.file("fonts"));
            // Where the expected size is the measured one, the original figure has to stand in the
            // file again, and otherwise the edited one has to be left alone. The closing line
            // break makes the comparison cover the figure to its end.
            EXPECT_NE(after.find(key + "\t" + (c.size == measured ? figure : c.figure) + "\n"), std::string::npos)
                << after;
        }
}

TEST(MainWindow, CaptionsHintsFontsAndColours)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.create();
    const std::pair<QPushButton*, layout::Control> buttons[] = {
        {f.btnZrus, layout::Control::btnZrus},   {f.btnTried, layout::Control::btnTried},
        {f.btnVypis, layout::Control::btnVypis}, {f.btnMail, layout::Control::btnMail},
        {f.btnNavrat, layout::Control::btnNavrat},
    };
    for (const auto& [button, id] : buttons) {
        EXPECT_EQ(button->text(), QString::fromUtf8(layout::of(id).caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(layout::of(id).hint));
        // Comparing with the layout alone would also pass if both texts were empty.
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    // Only the five buttons show hints.
    for (QWidget* w : f.findChildren<QWidget*>()) {
        // findChildren goes down through all levels, so the inner widgets of the lists and the
        // grid are checked too, not just the controls the layout names.
        if (!qobject_cast<QPushButton*>(w)) {
            EXPECT_TRUE(w->toolTip().isEmpty()) << w->metaObject()->className();
        }
    }
    EXPECT_EQ(f.rgMail->title(), QString::fromUtf8(layout::of(layout::Control::rgMail).caption));
    EXPECT_EQ(f.rgMail->item(0)->text(), QString::fromUtf8(layout::MailRoutes[0]));
    EXPECT_EQ(f.rgMail->item(1)->text(), QString::fromUtf8(layout::MailRoutes[1]));
    EXPECT_EQ(f.rgMail->itemIndex(), layout::MailRouteAtStart);

    for (QWidget* list : {static_cast<QWidget*>(f.lbxSupiska), static_cast<QWidget*>(f.lbxDisc),
                          static_cast<QWidget*>(f.lbxOddiely), static_cast<QWidget*>(f.strGrTorvena)}) {
        EXPECT_EQ(list->font(), listFont());
        EXPECT_LE(list->font().pixelSize(), 13);
        // QFontInfo describes the font actually found on the machine, while QFont holds only the
        // request. The lists build their columns from padded text, which lines up only in a fixed
        // pitch font.
        EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    }
    EXPECT_TRUE(f.lbPreteky->font().bold());
    EXPECT_TRUE(f.lbOddiel->font().bold());
    EXPECT_EQ(f.lbOddiel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(f.lbxSupiska->palette().color(QPalette::Base), QColor(192, 220, 192));
    EXPECT_EQ(f.lbxOddiely->palette().color(QPalette::Base), QColor(166, 202, 240));
    EXPECT_EQ(f.lbxDisc->palette().color(QPalette::Base), f.palette().color(QPalette::ToolTipBase));
    // The form has not been shown yet, so isVisible() would be false for every child.
    // isVisibleTo() asks whether the control would appear once the form does.
    EXPECT_FALSE(f.VListDisc->isVisibleTo(&f));
    EXPECT_FALSE(f.VListOdd->isVisibleTo(&f));
}

TEST(MainWindow, TabOrderRunsFromTheListsThroughThePanelToTheClubList)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.create();
    // The mail choice is one stop: its selected item.
    for (int selected : {1, 0}) {
        f.rgMail->setItemIndex(selected);
        // The list ends with the control it starts from, so the last step checks that the chain
        // closes into a ring. Only the selected mail item is in it, so the other item must not
        // accept the Tab key.
        const std::vector<QWidget*> expected = {f.lbxSupiska, f.lbxDisc,  f.strGrTorvena,
                                                f.btnZrus,    f.btnTried, f.btnVypis,
                                                f.rgMail->item(selected), f.btnMail, f.btnNavrat,
                                                f.lbxOddiely, f.lbxSupiska};
        QWidget* w = f.lbxSupiska;
        for (std::size_t i = 1; i < expected.size(); ++i) {
            // Takes one step, then goes on past widgets that cannot be reached by Tab, such as
            // inner parts or labels. Visibility is not considered, which lets the test run on a
            // form whose lists are still hidden.
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            EXPECT_EQ(w, expected[i]) << "selected " << selected << ", step " << i << ": " << w->metaObject()->className();
        }
    }
}

// The name, the second text and the first date are joined with two spaces. " - " and the last date
// follow only when the two dates differ as text: "1.6.2027" against "1.6.2027 " counts as
// different, and so does an empty last date, which leaves the dash at the end. Four empty texts
// give just the two separators, four spaces.
TEST(MainWindow, TitleLineJoinsTheRaceTexts)
{
    struct Case {
        const char* name;
        const char* extra;
        const char* from;
        const char* to;
        const char* title;
    };
    const Case cases[] = {
        {"Memoriál", "Nitra", "1.6.2027", "1.6.2027", "Memoriál  Nitra  1.6.2027"},
        {"Memoriál", "Nitra", "1.6.2027", "1.6.2027 ", "Memoriál  Nitra  1.6.2027 - 1.6.2027 "},
        {"Memoriál", "Nitra", "1.6.2027", "", "Memoriál  Nitra  1.6.2027 - "},
        {"Memoriál", "Nitra", "1.6.2027", "2.6.2027", "Memoriál  Nitra  1.6.2027 - 2.6.2027"},
        {"", "", "", "", "    "},
        {"Veľká cena mesta Banská Bystrica v behu", "Štadión SNP Ľubochňa", "01.06.2027", "01.06.2027",
         "Veľká cena mesta Banská Bystrica v behu  Štadión SNP Ľubochňa  01.06.2027"},
    };
    for (const Case& c : cases) {
        FormFixture fx;
        RaceDescription race = smallRace();
        race.race = {c.name, c.extra, c.from, c.to};
        fx.writeRace(race);
        TfrmTorvena& f = fx.create();
        // The caption is held in CP1250 bytes and the expected title is UTF-8, so both are turned
        // into Unicode before they are compared.
        EXPECT_EQ(fromCp1250(f.lbPreteky->caption()), QString::fromUtf8(c.title)) << c.title;
        EXPECT_TRUE(fx.dialogs.shown.empty());
    }
}

TEST(MainWindow, AnAmpersandInTheTitleUnderlinesTheNextCharacter)
{
    // A single mark is dropped and the character after it underlined, while a doubled mark gives
    // one literal ampersand. Everything else is escaped for rich text, and the pre style keeps
    // runs of spaces from collapsing.
    EXPECT_EQ(TLabel::displayText(QStringLiteral("A&B")), QStringLiteral("<span style=\"white-space:pre\">A<u>B</u></span>"));
    EXPECT_EQ(TLabel::displayText(QStringLiteral("A&&B<")), QStringLiteral("<span style=\"white-space:pre\">A&amp;B&lt;</span>"));
}

TEST(MainWindow, ALabelShowsItsCaptionsCharactersAsTheyAre)
{
    // A caption without a mark is plain text, one with a mark the text with its underline: markup
    // in a race's name or a club's is never read as markup, and runs of spaces stay.
    struct Case {
        const char* caption;
        Qt::TextFormat format;
        const char* shown;
    };
    const Case cases[] = {
        {"<b>Klub</b>  < 1", Qt::PlainText, "<b>Klub</b>  < 1"},
        {"Beh  <i>x</i>", Qt::PlainText, "Beh  <i>x</i>"},
        {"A&B <b>", Qt::RichText, "<span style=\"white-space:pre\">A<u>B</u> &lt;b&gt;</span>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The captions in the table are plain ASCII, so they read the same as CP1250 and as UTF-8
        // and need no conversion on the way in.
        TLabel label;
        label.resize(400, 16);
        label.setCaption(c.caption);
        EXPECT_EQ(label.textFormat(), c.format);
        EXPECT_EQ(label.text(), QString::fromUtf8(c.shown));
    }
}

TEST(MainWindow, CreationSetsTheGridHeaderAndHidesTheEditingControls)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.create();
    // The leading spaces belong to the headers. The texts are checked twice, as CP1250 bytes in
    // row 0 of the grid and as Unicode in the header of its model, and the two have to agree.
    const char* headers[] = {"        meno", "  nar.", "disciplína", "kategória"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(f.strGrTorvena->cell(c, 0), cp(headers[c]));
        EXPECT_EQ(f.strGrTorvena->model()->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(headers[c]));
    }
    EXPECT_EQ(f.strGrTorvena->rowCount(), 5);
    EXPECT_EQ(f.lbOddiel->caption(), "");
    for (QWidget* w : {static_cast<QWidget*>(f.lbxOddiely), static_cast<QWidget*>(f.lbxSupiska),
                       static_cast<QWidget*>(f.lbxDisc), static_cast<QWidget*>(f.pnlTorvena)})
        EXPECT_FALSE(w->isVisibleTo(&f));
}

TEST(MainWindow, DisciplineListsKeepFileOrderAndFixedColumns)
{
    FormFixture fx;
    RaceDescription race = smallRace();
    // The second entry is longer than the columns, so it shows where each list cuts. Code "7"
    // occurs twice to show that duplicates are kept and not merged, and the empty entry must still
    // produce a full line.
    race.disciplines = {
        {"7", "60 m", "prípravka"},
        {"100", "beh na 1000 m s prekáž", "staršie žiačky a dorastenky"},
        {"7", "vrh guľou", "muži"},
        {"", "", ""},
    };
    fx.writeRace(race);
    TfrmTorvena& f = fx.create();
    // The code is set to the right in three places, then come two spaces, twelve characters of the
    // name, a space and thirteen of the category: 3 + 2 + 12 + 1 + 13 = 31. Texts are converted to
    // CP1250 before padding, because there one character is one byte and the widths come out
    // right.
    const auto listLine = [](const char* code, const char* name12, const char* cat13) {
        return cp(code) + "  " + padded(cp(name12), 12) + " " + padded(cp(cat13), 13);
    };
    EXPECT_EQ(linesOf(*f.lbxDisc), (std::vector<std::string>{
                                       listLine("  7", "60 m", "prípravka"),
                                       listLine("100", "beh na 1000 ", "staršie žiačk"),
                                       listLine("  7", "vrh guľou", "muži"),
                                       listLine("   ", "", ""),
                                   }));
    // The value has no separator between its parts: the first 20 characters are the name and the
    // next 30 the category. The longer columns cut later, so the name that ends at "1000 " in the
    // list runs on to "prek" here.
    const auto valueLine = [](const char* code, const char* name, const char* cat) {
        return cp(code) + "=" + padded(cp(name), 20) + padded(cp(cat), 30);
    };
    EXPECT_EQ(linesOf(*f.VListDisc), (std::vector<std::string>{
                                         valueLine("  7", "60 m", "prípravka"),
                                         valueLine("100", "beh na 1000 m s prek", "staršie žiačky a dorastenky"),
                                         valueLine("  7", "vrh guľou", "muži"),
                                         valueLine("   ", "", ""),
                                     }));
    for (const std::string& line : linesOf(*f.lbxDisc))
        EXPECT_EQ(line.size(), 31u);
    // A look-up by a code that occurs twice finds the first line.
    EXPECT_EQ(f.VListDisc->valueOf("  7"), padded(cp("60 m"), 20) + padded(cp("prípravka"), 30));
}

TEST(MainWindow, FirstActivationShowsTheClubListInCollationOrder)
{
    FormFixture fx;
    RaceDescription race = smallRace();
    // Chosen to separate the rules of the order: lower case comes before upper case, an accent
    // after the plain letter, and a digit after the letters. The two clubs named "Abel" must both
    // stay in the list.
    race.clubs = {{"C2", "Zvolen"}, {"C1", "abel"}, {"C3", "Ábel"}, {"C0", "Abel"}, {"D", "1. FC"},
                  {"C4", "Abel"}, {"X", "Ł club"}};
    fx.writeRace(race);
    TfrmTorvena& f = fx.activate();

    EXPECT_TRUE(f.lbxOddiely->isVisible());
    EXPECT_EQ(f.lbxOddiely->geometry(), QRect(1, 25, 400, 410));
    EXPECT_TRUE(f.lbxOddiely->hasFocus());
    EXPECT_EQ(f.lbxOddiely->itemIndex(), 0);
    // Forty characters of the name, a space and ten of the code. In the first expected line a
    // space stands where the club's name has "Ł", while the value list below keeps that letter.
    const auto line = [](const char* name, const char* code) {
        return padded(cp(name), 40) + " " + padded(code, 10);
    };
    EXPECT_EQ(linesOf(*f.lbxOddiely), (std::vector<std::string>{
                                          line("  club", "X"),
                                          line("abel", "C1"),
                                          line("Abel", "C0"),
                                          line("Abel", "C4"),
                                          line("Ábel", "C3"),
                                          line("Zvolen", "C2"),
                                          line("1. FC", "D"),
                                      }));
    ASSERT_EQ(f.VListOdd->lineCount(), 7);
    EXPECT_EQ(f.VListOdd->line(0), padded("C2", 10) + "=" + padded("Zvolen", 40));
    EXPECT_EQ(f.VListOdd->line(6), padded("X", 10) + "=" + padded(cp("Ł club"), 40));
    // Asked for with a small "c" while the stored key has a capital one, so the look-up must
    // ignore case. The key is padded to ten characters as in the stored lines.
    EXPECT_EQ(f.VListOdd->valueOf(padded("c3", 10)), padded(cp("Ábel"), 40));
    EXPECT_FALSE(f.pnlTorvena->isVisible());
    EXPECT_FALSE(f.lbxSupiska->isVisible());
    EXPECT_FALSE(f.lbxDisc->isVisible());
    // Stops the test before the pointer is used. The list has to exist after activation, but
    // without any rows, since no club has been chosen yet.
    ASSERT_NE(f.logic().RowList, nullptr);
    EXPECT_EQ(f.logic().RowList->size(), 0u);
    EXPECT_TRUE(f.logic().entries.isOpen());
    EXPECT_TRUE(fx.dialogs.shown.empty());
}

TEST(MainWindow, ActivationCreatesTheEntriesFileWithItsHeaderOnlyOnce)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    fx.activate();
    // The expected header starts as 76 zero bytes, and each text is put in with its length in the
    // byte before it. "Jarná cena" has ten characters in CP1250, so byte 1 holds 10 and the text
    // fills bytes 2 to 11; the next length stands at byte 42 and the last one at 63. What is not
    // written stays zero, so unused room is checked too.
    std::string expected(76, '\0');
    const std::string name = cp("Jarná cena"), extra = cp("Žilina"), from = "12.05.2027";
    expected[1] = char(name.size());
    expected.replace(2, name.size(), name);
    expected[42] = char(extra.size());
    expected.replace(43, extra.size(), extra);
    expected[63] = char(from.size());
    expected.replace(64, from.size(), from);
    const std::string path = fx.folder.file("odd_torvena.dat");
    EXPECT_EQ(readFile(path), expected);
    fx.destroy();
    EXPECT_TRUE(fx.dialogs.shown.empty());

    // An existing file is opened as it is, whatever its header says.
    const std::string other = std::string(76, 'x') + "tail";
    writeFile(path, other);
    FormFixture again;
    again.writeRace(smallRace());
    // Written before the activation, so the form finds a file already in place. The content does
    // not look like a header, and the four extra bytes would show a file that was cut or extended.
    writeFile(again.folder.file("odd_torvena.dat"), other);
    TfrmTorvena& f = again.activate();
    EXPECT_TRUE(f.logic().entries.isOpen());
    // The form goes first, so anything it would write while closing is included in the comparison.
    again.destroy();
    EXPECT_EQ(readFile(again.folder.file("odd_torvena.dat")), other);
}

TEST(MainWindow, LaterActivationsDoNotRunTheActivationAgain)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.activate();
    const int clubs = f.lbxOddiely->lineCount();
    // A second window takes the activation away and the form gets it back, which sends the form
    // another activation event. Activation arrives with a delay, hence the waits. If the lists
    // were filled again, their line counts would change.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.lbxOddiely->lineCount(), clubs);
    EXPECT_EQ(f.VListOdd->lineCount(), clubs);
}

TEST(MainWindow, ThePanelFollowsTheRightEdge)
{
    FormFixture fx;
    fx.writeRace(smallRace());
    TfrmTorvena& f = fx.activate();
    f.resize(926, 570);
    QCoreApplication::processEvents();
    // The panel's right edge is at 467 + 456 = 923, three pixels inside the new width of 926. The
    // title label and the lists stand at fixed places, which the remaining checks confirm.
    EXPECT_EQ(f.pnlTorvena->geometry(), QRect(467, 24, 456, 441));
    EXPECT_EQ(f.lbPreteky->geometry(), QRect(3, 5, 406, 13));
    EXPECT_EQ(f.lbxSupiska->geometry(), QRect(0, 25, 263, 220));
    EXPECT_EQ(f.lbxDisc->geometry(), QRect(0, 252, 263, 73));
    EXPECT_EQ(f.lbxOddiely->geometry(), QRect(1, 25, 400, 410));
}

TEST(MainWindow, ApplicationTitleAndErrorBoxText)
{
    // The title is the last part of the path, with either kind of slash, up to its first dot:
    // "My.Torvena.bin" gives "My". The first letter keeps its case and the others become small, so
    // "TORVENA" gives "Torvena" but "torvena" stays as it is.
    EXPECT_EQ(applicationTitle("/usr/bin/torvena"), "torvena");
    EXPECT_EQ(applicationTitle("C:\\Programs\\TORVENA.EXE"), "Torvena");
    EXPECT_EQ(applicationTitle("/opt/My.Torvena.bin"), "My");
    EXPECT_EQ(applicationTitle("/opt/x"), "x");

    // A full stop is added only after a letter or a digit, so texts ending in a bracket, a dash or
    // a stop of their own stay unchanged. The last case makes sure that a CP1250 letter above
    // ASCII counts as a letter.
    EXPECT_EQ(errorBoxText("File not found"), "File not found.");
    EXPECT_EQ(errorBoxText("List index out of bounds (-1)"), "List index out of bounds (-1)");
    EXPECT_EQ(errorBoxText("Text too large."), "Text too large.");
    EXPECT_EQ(errorBoxText("I/O error 103"), "I/O error 103.");
    EXPECT_EQ(errorBoxText(""), "");
    EXPECT_EQ(errorBoxText("a-"), "a-");
    EXPECT_EQ(errorBoxText(cp("chyba č")), cp("chyba č."));
}

TEST(MainWindow, TheReturnButtonAndTheCloseBoxEndTheEventLoop)
{
    // With vd00.dat missing the panel stays visible, so its return button can be pressed.
    {
        FormFixture fx;
        TfrmTorvena& f = fx.activate();
        ASSERT_TRUE(f.btnNavrat->isVisible());
        // Queued with no delay, so the key is pressed once exec() is running; a quit requested
        // before that would have no loop to end.
        QTimer::singleShot(0, f.btnNavrat, [&] { pressAccessKey(f.btnNavrat, Qt::Key_N); });
        // Keeps a failed close from hanging the test: after five seconds the loop ends with 99,
        // which the check on the result tells apart from the normal 0.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }
    {
        FormFixture fx;
        fx.writeRace(smallRace());
        TfrmTorvena& f = fx.activate();
        QTimer::singleShot(0, &f, [&] { f.close(); });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }
}

} // namespace
} // namespace torvena::test
