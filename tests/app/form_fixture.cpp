/*
 * Gives the form tests a race on disk, the real form over it, and ways to drive it and read it
 * back. A test writes the race first; chooseClub() then goes through activate() to create(), which
 * builds the form once and hands it the fixture's recorders. The record helpers build the expected
 * 76-byte records independently of the form's own file, for comparison with what it wrote. The
 * input helpers send key and mouse events to the widgets, so the form's handlers run as they would
 * for a user.
 */
#include "form_fixture.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>

#include "qt/cp1250.h"
#include "support/record_bytes.h"

namespace torvena::test {

std::string cp(const char* utf8) { return toCp1250(QString::fromUtf8(utf8)); }

RaceDescription smallRace()
{
    RaceDescription race;
    race.race = {"Jarná cena", "Žilina", "12.05.2027", "13.05.2027"};
    race.disciplines = {{"1", "100 m", "mladší žiaci"}, {"LJ", "skok do diaľky", "staršie žiačky"}};
    // Clubs and athletes are out of name order so that tests can see the sorting. One club name
    // has a comma for the caption, and TT has no athletes.
    race.clubs = {{"ZIL", "ŠK Žilina"}, {"BA01", "AK Bratislava"}, {"TT", "Ľubochňa, TJ"}};
    race.athletes = {{"Novák Peter", "2010", "ZIL", 11},
                     {"Ďurica Ján", "2011", "ZIL", 12},
                     {"Kováčová Eva", "2010", "BA01", 21}};
    return race;
}

std::string recordOf(const std::string& fileBytes, int n)
{
    // Record 2 starts at byte 152. The check returns an empty string at or past the end, where
    // substr() could throw.
    const std::size_t at = std::size_t(n) * 76;
    return at < fileBytes.size() ? fileBytes.substr(at, 76) : std::string();
}

namespace {
void putText(std::string& rec, std::size_t at, const std::string& text)
{
    // A length byte comes first, then the text; bytes after it keep their old values. Text longer
    // than its room would run into the next field or lengthen the record.
    rec[at] = char(text.size());
    rec.replace(at + 1, text.size(), text);
}
} // namespace

std::string entryRecord(std::int32_t number, const std::string& name, const std::string& born,
                        const std::string& club, const std::string& disc, std::uint8_t active, char filler)
{
    return overlayEntry(std::string(76, filler), number, name, born, club, disc, active);
}

std::string overlayEntry(std::string rec, std::int32_t number, const std::string& name, const std::string& born,
                         const std::string& club, const std::string& disc, std::uint8_t active)
{
    RecordBytes record(76);
    // The base bytes go in before the fields are set, so whatever the fields do not cover
    // survives. A club passed as "ZIL" stays short, since only name and born text are padded here.
    record.raw(0, rec);
    return putEntryFields(record, {number, padded(name, 20), padded(born, 8), club, disc, active});
}

std::string headerRecord(const std::string& name, const std::string& extra, const std::string& from)
{
    std::string rec(76, '\0');
    // The offsets leave room for 40, 20 and 12 text bytes after the length bytes; everything unset
    // stays zero.
    putText(rec, 1, name);
    putText(rec, 42, extra);
    putText(rec, 63, from);
    return rec;
}

std::vector<std::string> gridRow(TfrmTorvena& f, int row)
{
    std::vector<std::string> cells;
    for (int c = 0; c < f.strGrTorvena->colCount(); ++c)
        cells.push_back(f.strGrTorvena->cell(c, row));
    return cells;
}

std::vector<int> rowRecNos(TfrmTorvena& f)
{
    std::vector<int> nos;
    for (std::size_t i = 0; i < f.logic().RowList->size(); ++i)
        nos.push_back((*f.logic().RowList)[i] ? (*f.logic().RowList)[i]->RecNo : -1);
    return nos;
}

void doubleClickLine(TListBox* list, int index)
{
    const QRect rect = list->visualItemRect(list->item(index));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void clickCell(TStringGrid* grid, int col, int row)
{
    // The heading is not part of the model: grid row 1 is model row 0.
    const QRect rect = grid->visualRect(grid->model()->index(row - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

bool editorOpen(TStringGrid* grid)
{
    QWidget* focus = QApplication::focusWidget();
    // The cast yields null when nothing has the focus, which stops the test before the pointer is
    // used.
    return qobject_cast<QLineEdit*>(focus) && grid->isAncestorOf(focus) && focus->isVisible();
}

void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(widget, key, modifiers); }

void pressAccessKey(QAbstractButton* button, Qt::Key key)
{
    bool clicked = false;
    // Connected before the key is sent so that no click is missed, and disconnected at the end
    // because the lambda refers to a local variable.
    const auto connection = QObject::connect(button, &QAbstractButton::clicked, [&] { clicked = true; });
    QTest::keyClick(button->window(), key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked; }, 2000)) << "Alt+" << char(key) << " did not press the button";
    QObject::disconnect(connection);
}

TfrmTorvena& FormFixture::chooseClub(int line)
{
    TfrmTorvena& f = activate();
    f.lbxOddiely->setItemIndex(line);
    press(f.lbxOddiely, Qt::Key_Return);
    return f;
}

// The form uses the fixture's recorders and registry, so it goes while they still exist.
FormFixture::~FormFixture() { destroy(); }

void FormFixture::writeRace(const RaceDescription& race)
{
    std::string error;
    // A failure here leaves only this function; the calling test carries on.
    ASSERT_TRUE(writeRaceFolder(race, raceFolder(), &error)) << error;
}

TfrmTorvena& FormFixture::create()
{
    // The folder and mail table are read only now, so later changes need destroy() first.
    if (!form_)
        form_ = std::make_unique<TfrmTorvena>(Services{files_, dialogs, shell, mapiLibrary ? *mapiLibrary : mapi, registry, raceFolder(), "Torvena"});
    return *form_;
}

TfrmTorvena& FormFixture::activate()
{
    TfrmTorvena& f = create();
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_TRUE(f.activated());
    return f;
}

void FormFixture::destroy() { form_.reset(); }

} // namespace torvena::test
