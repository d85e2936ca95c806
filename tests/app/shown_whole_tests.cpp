// What tells entries apart is drawn whole, at every scale the desktop may set and with every
// sans-serif face the system may give: the buttons' and the radio group's captions, the title
// line and the club's name, every field of the lists' lines (a three-digit and a seven-digit
// athlete number, a 40-character club name, a discipline's 20-character name and 30-character
// category as far as the discipline list shows them) and of the grid's cells. The suite runs once
// per scale and face (tests/app/CMakeLists.txt); each check compares the ink a text leaves in its
// control with the ink of the same text drawn with nothing to cut it.
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include "form_fixture.h"
#include "qt/cp1250.h"
#include "qt/label.h"
#include "qt/radio_group.h"

namespace torvena::test {
namespace {

// A box of device pixels; empty while right < left.
struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool any() const { return right >= left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    void add(int x, int y)
    {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "[" << b.left << ".." << b.right << " x " << b.top << ".." << b.bottom << "]";
}

qreal scaleOf(const QWidget* w) { return w->devicePixelRatioF(); }

QImage grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// A rectangle of the widget's pixels as the device pixels it covers.
QRect deviceRect(const QRect& r, qreal scale)
{
    const int left = int(std::floor(r.left() * scale)), top = int(std::floor(r.top() * scale));
    const int right = int(std::ceil((r.right() + 1) * scale)) - 1, bottom = int(std::ceil((r.bottom() + 1) * scale)) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool differs(QRgb a, QRgb b) { return std::abs(qGray(a) - qGray(b)) > 60 || std::abs(qRed(a) - qRed(b)) > 80 ||
                                      std::abs(qBlue(a) - qBlue(b)) > 80; }

// The colour most of the rectangle has: a line's or a cell's background.
QRgb commonColour(const QImage& image, const QRect& r)
{
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

Box inkIn(const QImage& image, const QRect& r, QRgb background)
{
    Box ink;
    const QRect area = r & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (differs(image.pixel(x, y), background))
                ink.add(x, y);
    return ink;
}

// The pixels in which two pictures of one control differ: what its text drew.
Box differenceOf(const QImage& with, const QImage& without)
{
    Box ink;
    for (int y = 0; y < std::min(with.height(), without.height()); ++y)
        for (int x = 0; x < std::min(with.width(), without.width()); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink.add(x, y);
    return ink;
}

// The ink of the text drawn with nothing to cut it, at the scale.
Box freeInk(const QFont& font, const QString& text, qreal scale)
{
    const QFontMetricsF metrics(font);
    const int margin = 20;
    QImage image(int(std::ceil((metrics.horizontalAdvance(text) + 2 * margin) * scale)),
                 int(std::ceil((metrics.height() + 2 * margin) * scale)), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(margin, margin + metrics.ascent()), text);
    }
    return inkIn(image, image.rect(), qRgb(255, 255, 255));
}

QString trimmedEnd(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// The text's ink in its control is as wide and as high as the text's own (a device pixel less
// for what smoothing takes at an edge), and keeps `gap` device pixels from the room's edges.
void expectWhole(const Box& drawn, const Box& free, const QRect& room, int gap, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(free.any());
    ASSERT_TRUE(drawn.any()) << "nothing drawn";
    EXPECT_GE(drawn.width(), free.width() - 1) << "drawn " << drawn << ", whole " << free;
    EXPECT_GE(drawn.height(), free.height() - 1) << "drawn " << drawn << ", whole " << free;
    EXPECT_GE(drawn.left, room.left() + gap) << "drawn " << drawn;
    EXPECT_LE(drawn.right, room.right() - gap) << "drawn " << drawn;
}

// Every line of a list, in the list's own picture.
void expectLinesWhole(TListBox* list)
{
    // Without the focus, so that no focus frame runs round the selected line's text.
    list->clearFocus();
    QApplication::processEvents();
    const qreal scale = scaleOf(list);
    const QImage image = grabbed(list);
    const QRect viewport = deviceRect(list->viewport()->geometry(), scale);
    for (int i = 0; i < list->count(); ++i) {
        QRect line = list->visualItemRect(list->item(i));
        line.moveTopLeft(list->viewport()->mapTo(list, line.topLeft()));
        if (!list->viewport()->geometry().contains(line))
            continue; // scrolled out of view
        const QRect device = deviceRect(line, scale) & viewport;
        const QString text = trimmedEnd(fromCp1250(list->line(i)));
        const Box drawn = inkIn(image, device, commonColour(image, device));
        const Box free = freeInk(list->font(), text, scale);
        // Across, the line must keep clear of the viewport's right edge; down, the line's own
        // rows hold its ink.
        expectWhole(drawn, free, QRect(viewport.left(), device.top() - 1, viewport.width(), device.height() + 2), 1,
                    list->accessibleName().toStdString() + " line " + text.toStdString());
    }
}

// A control's text, found as what changes when the text goes.
template <typename Widget, typename Set>
void expectTextWhole(Widget* w, const QString& shown, const QFont& font, Set setText, const QString& original,
                     int gap, const std::string& what)
{
    const qreal scale = scaleOf(w);
    const QImage with = grabbed(w);
    setText(QString());
    const QImage without = grabbed(w);
    setText(original);
    expectWhole(differenceOf(with, without), freeInk(font, shown, scale), QRect(QPoint(0, 0), with.size() - QSize(1, 1)),
                gap, what);
}

RaceDescription raceToShow()
{
    RaceDescription race;
    race.race = {"Veľká cena Žiliny v atletike", "Štadión pod Dubňom", "14.06.2027", "15.06.2027"};
    race.disciplines = {{"7", "60 m", "mladší žiaci"},
                        {"105", "skok do diaľky z mie", "dorastenky a juniorky do 19 r."}};
    race.clubs = {{"ZILINA0001", "Telovýchovná jednota Žilina - atletika Ž"}, {"TT", "AK Slávia Trnava"}};
    race.athletes = {{"Baláž Dávid", "2010", "ZILINA0001", 407},
                     {"Kováčová-Ďuricová Ľu", "21.10.06", "ZILINA0001", 1234567},
                     {"Šťastná Petra", "15.10.09", "ZILINA0001", 415}};
    return race;
}

TEST(ShownWhole, ClubListLines)
{
    FormFixture fx;
    fx.writeRace(raceToShow());
    TfrmTorvena& f = fx.activate();
    ASSERT_EQ(f.lbxOddiely->count(), 2);
    // The scale the variant asks for is the one the window is drawn at.
    EXPECT_DOUBLE_EQ(scaleOf(&f), qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                      ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0);
    expectLinesWhole(f.lbxOddiely);
}

TEST(ShownWhole, CaptionsTitleListsAndGrid)
{
    FormFixture fx;
    fx.writeRace(raceToShow());
    TfrmTorvena& f = fx.activate();
    int club = 0;
    while (club < f.lbxOddiely->count() && f.lbxOddiely->line(club).find("ZILINA0001") == std::string::npos)
        ++club;
    fx.chooseClub(club);
    ASSERT_EQ(f.lbxSupiska->count(), 3);
    // Each athlete added with a discipline, the long one last, so that the rows show both.
    for (int athlete = 0; athlete < 3; ++athlete) {
        f.lbxSupiska->setItemIndex(athlete);
        press(f.lbxSupiska, Qt::Key_Return);
        f.lbxDisc->setItemIndex(athlete == 0 ? 0 : 1);
        press(f.lbxDisc, Qt::Key_Return);
    }
    ASSERT_TRUE(fx.dialogs.shown.empty());
    QApplication::processEvents();

    expectLinesWhole(f.lbxSupiska);
    expectLinesWhole(f.lbxDisc);

    for (QPushButton* b : {f.btnZrus, f.btnTried, f.btnVypis, f.btnNavrat, f.btnMail}) {
        const QString caption = b->text();
        QString shown = caption;
        shown.remove(u'&');
        expectTextWhole(b, shown, b->font(), [b](const QString& t) { b->setText(t); }, caption,
                        int(std::ceil(3 * scaleOf(b))), "button " + shown.toStdString());
    }
    for (int i = 0; i < f.rgMail->itemCount(); ++i) {
        QAbstractButton* item = f.rgMail->item(i);
        expectTextWhole(item, item->text(), item->font(), [item](const QString& t) { item->setText(t); }, item->text(),
                        1, "route " + item->text().toStdString());
    }
    // The group's title gives way to as many spaces, which keep its frame where it was.
    const QString title = f.rgMail->title();
    expectTextWhole(f.rgMail, title, f.rgMail->font(),
                    [&f, &title](const QString& t) { f.rgMail->setTitle(t.isEmpty() ? QString(title.size(), u' ') : t); },
                    title, 0, "radio group");
    for (TLabel* label : {f.lbPreteky, f.lbOddiel}) {
        const std::string caption = label->caption();
        const QString shown = trimmedEnd(TLabel::shownText(fromCp1250(caption)));
        expectTextWhole(label, shown, label->font(),
                        [label, &caption](const QString& t) { label->setCaption(t.isEmpty() ? std::string() : caption); },
                        shown, 0, "label " + shown.toStdString());
    }

    // The grid: every data cell.
    const qreal scale = scaleOf(f.strGrTorvena);
    QWidget* viewport = f.strGrTorvena->viewport();
    const QImage image = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(f.strGrTorvena->rowCount(), 4);
    for (int row = 1; row < f.strGrTorvena->rowCount(); ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRect cell = f.strGrTorvena->visualRect(f.strGrTorvena->gridModel()->index(row - 1, col));
            // The cell less the grid's line at its right and bottom.
            const QRect device = deviceRect(cell.adjusted(0, 0, -1, -1), scale);
            const QString text = trimmedEnd(fromCp1250(f.strGrTorvena->cell(col, row)));
            if (text.isEmpty())
                continue;
            const Box drawn = inkIn(image, device.adjusted(1, 1, -1, -1), commonColour(image, device));
            expectWhole(drawn, freeInk(f.strGrTorvena->font(), text, scale), device, 1,
                        "grid cell " + std::to_string(col) + "," + std::to_string(row) + " " + text.toStdString());
        }
    }
}

} // namespace
} // namespace torvena::test
