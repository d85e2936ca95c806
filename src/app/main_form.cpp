#include "app/main_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <exception>

#include "platform/cp1250.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/radio_group.h"
#include "sort/roster_order.h"
#include "ui/string_grid.h"
#include "ui/value_list.h"

// The icons live in a static library; their resource must be registered by hand.
static void registerIcons() { Q_INIT_RESOURCE(icons); }

namespace torvena {

namespace {

constexpr int ClientWidth = 726;
constexpr int ClientHeight = 470;
constexpr int PanelRightMargin = ClientWidth - (267 + 456);

QPushButton* makeButton(QWidget* parent, const char* caption, const char* hint, int left)
{
    auto* b = new TButton(QString::fromUtf8(caption), parent);
    b->setGeometry(left, 396, 60, 25);
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

// The program's icon in six sizes, each image read only when some size is first asked for: most
// desktops ask for one or two sizes or none at all (Wayland takes the icon from the desktop
// file), and reading all six, the largest of 256 pixels, is a good part of creating the window.
class ProgramIconEngine final : public QIconEngine {
public:
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode = QIcon::Normal, QIcon::State = QIcon::Off) override
    {
        QList<QSize> sizes;
        for (const int side : Sides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = bestSide(size);
        return QSize(side, side).scaled(size.boundedTo(QSize(side, side)), Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = bestSide(size);
        QPixmap& image = images_[indexOf(side)];
        if (image.isNull())
            image.load(QStringLiteral(":/icons/torvena-%1.png").arg(side));
        if (image.isNull() || image.size() == size)
            return image;
        return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    static constexpr std::array<int, 6> Sides = {16, 32, 48, 64, 128, 256};

    // The smallest image that is not smaller than the size asked for, else the largest.
    static int bestSide(const QSize& size)
    {
        const int wanted = std::max(size.width(), size.height());
        for (const int side : Sides)
            if (side >= wanted)
                return side;
        return Sides.back();
    }
    static std::size_t indexOf(int side)
    {
        return std::size_t(std::find(Sides.begin(), Sides.end(), side) - Sides.begin());
    }

    std::array<QPixmap, Sides.size()> images_;
};

QIcon programIcon()
{
    registerIcons();
    return QIcon(new ProgramIconEngine);
}

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

} // namespace

QString applicationTitle(const QString& programPath)
{
    QString name = programPath;
    const auto slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const auto dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

TfrmTorvena::TfrmTorvena(Services services, QWidget* parent)
    : QWidget(parent)
{
    createControls();
    logic_ = std::make_unique<FormLogic>(
        FormControls{pnlTorvenaControl_, *strGrTorvena, buttons_[0], buttons_[1], buttons_[2], buttons_[3], *lbxSupiska,
                     *lbxDisc, *lbxOddiely, *lbPreteky, *lbOddiel, *VListDisc, BevelControl_, *VListOdd, buttons_[4],
                     *rgMail},
        std::move(services), cp1250CodePage(), static_cast<FormWindow&>(*this));
    connectEvents();
    logic_->created();
}

TfrmTorvena::~TfrmTorvena() { logic_->destroyed(); }

void TfrmTorvena::endProgram() { QCoreApplication::quit(); }

mapi::ULONG_PTR TfrmTorvena::nativeHandle() const { return mapi::ULONG_PTR(winId()); }

void TfrmTorvena::createControls()
{
    setWindowTitle(QStringLiteral("   Torvena  1.5"));
    setWindowIcon(programIcon());
    setFont(formFont());
    resize(ClientWidth, ClientHeight);

    pnlTorvena = new QFrame(this);
    strGrTorvena = new TStringGrid(pnlTorvena);
    btnZrus = makeButton(pnlTorvena, "&Zruš riadok", "Zruší označený riadok", 6);
    btnTried = makeButton(pnlTorvena, "&Usporiadaj", "Usporiada prihlášku oddielu podľa mena", 73);
    btnVypis = makeButton(pnlTorvena, "&Vypíš", "Opíše prihlášku na preteky", 140);
    btnNavrat = makeButton(pnlTorvena, "&Návrat", "Ukončí prácu s prihláškou oddielu", 388);
    lbxSupiska = new TListBox(this);
    lbxDisc = new TListBox(this);
    lbxOddiely = new TListBox(this);
    lbPreteky = new TLabel(this);
    lbOddiel = new TLabel(this);
    VListDisc = new TValueList(this);
    Bevel1 = new QFrame(this);
    VListOdd = new TValueList(this);
    btnMail = makeButton(pnlTorvena, "&E-Mail", "Pripraví prihlášku na odoslanie e-mailom", 321);
    rgMail = new TRadioGroup(QStringLiteral("E-Mail cez"), {QStringLiteral("Outlook"), QStringLiteral("Outlook Express")},
                             pnlTorvena);

    lbPreteky->setGeometry(3, 5, 406, 13);
    lbPreteky->setFont(formFont(true));

    lbOddiel->setGeometry(432, 5, 265, 13);
    lbOddiel->setFont(formFont(true));
    {
        QPalette p = lbOddiel->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        lbOddiel->setPalette(p);
    }

    lbxSupiska->setGeometry(0, 25, 263, 220);
    setBackground(lbxSupiska, QColor(192, 220, 192));

    Bevel1->setGeometry(0, 248, 263, 1);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    lbxDisc->setGeometry(0, 252, 263, 73);
    setBackground(lbxDisc, palette().color(QPalette::ToolTipBase));

    pnlTorvena->setGeometry(267, 24, 456, 441);
    pnlTorvena->setFrameShape(QFrame::Panel);
    pnlTorvena->setFrameShadow(QFrame::Raised);
    pnlTorvena->setLineWidth(1);

    lbxOddiely->setGeometry(0, 337, 263, 48);
    Bevel1->stackUnder(lbxOddiely); // the enlarged club list covers the separator
    setBackground(lbxOddiely, QColor(166, 202, 240));

    VListDisc->setGeometry(8, 408, 41, 37);
    VListOdd->setGeometry(56, 408, 41, 37);

    strGrTorvena->setGeometry(6, 1, 444, 372);
    rgMail->setGeometry(205, 381, 109, 49);
    rgMail->setItemIndex(1);

    for (QWidget* w : {static_cast<QWidget*>(pnlTorvena), static_cast<QWidget*>(Bevel1)})
        w->setFocusPolicy(Qt::NoFocus);
    nameForAssistiveTools();
    setTabOrder(lbxSupiska, lbxDisc);
    setTabOrder(lbxDisc, strGrTorvena);
    setTabOrder(strGrTorvena, btnZrus);
    setTabOrder(btnZrus, btnTried);
    setTabOrder(btnTried, btnVypis);
    // The radio group is one tab stop, its selected item; the other item is skipped by Tab.
    setTabOrder(btnVypis, rgMail->item(0));
    setTabOrder(rgMail->item(0), rgMail->item(1));
    setTabOrder(rgMail->item(1), btnMail);
    setTabOrder(btnMail, btnNavrat);
    setTabOrder(btnNavrat, lbxOddiely);

    lbxSupiska->setSorted(appendRosterKey);

    pnlTorvenaControl_ = WidgetControl<IControl>(pnlTorvena);
    BevelControl_ = WidgetControl<IControl>(Bevel1);
    const QPushButton* order[] = {btnZrus, btnTried, btnVypis, btnNavrat, btnMail};
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i] = WidgetControl<IControl>(const_cast<QPushButton*>(order[i]));
}

void TfrmTorvena::nameForAssistiveTools()
{
    const std::pair<QWidget*, const char*> names[] = {
        {pnlTorvena, "Prihláška oddielu"},
        {strGrTorvena, "Pretekári a ich disciplíny"},
        {btnZrus, "Zruš riadok"},
        {btnTried, "Usporiadaj"},
        {btnVypis, "Vypíš"},
        {btnNavrat, "Návrat"},
        {lbxSupiska, "Súpiska oddielu"},
        {lbxDisc, "Disciplíny"},
        {lbxOddiely, "Oddiely"},
        {lbPreteky, "Preteky"},
        {lbOddiel, "Oddiel"},
        {VListDisc, "Zoznam disciplín podľa kódu"},
        {Bevel1, "Oddeľovač"},
        {VListOdd, "Zoznam oddielov podľa kódu"},
        {btnMail, "E-Mail"},
        {rgMail, "E-Mail cez"},
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(QString::fromUtf8(name));
    // The buttons describe themselves with their hints.
    for (QPushButton* b : {btnZrus, btnTried, btnVypis, btnNavrat, btnMail})
        b->setAccessibleDescription(b->toolTip());
}

void TfrmTorvena::connectEvents()
{
    FormLogic& logic = *logic_;
    const auto on = [this, &logic](auto* sender, auto signal, void (FormLogic::*handler)()) {
        connect(sender, signal, this, [&logic, handler] { logic.run([&logic, handler] { (logic.*handler)(); }); });
    };
    const auto onKey = [this, &logic](TListBox* sender, void (FormLogic::*handler)(int)) {
        connect(sender, &TListBox::keyDown, this,
                [&logic, handler](int key) { logic.run([&logic, handler, key] { (logic.*handler)(key); }); });
    };
    on(lbxOddiely, &TListBox::dblClick, &FormLogic::lbxOddielyDblClick);
    onKey(lbxOddiely, &FormLogic::lbxOddielyKeyDown);
    on(lbxSupiska, &TListBox::dblClick, &FormLogic::lbxSupiskaDblClick);
    onKey(lbxSupiska, &FormLogic::lbxSupiskaKeyDown);
    on(lbxDisc, &TListBox::dblClick, &FormLogic::lbxDiscDblClick);
    onKey(lbxDisc, &FormLogic::lbxDiscKeyDown);
    on(btnZrus, &QPushButton::clicked, &FormLogic::btnZrusClick);
    on(btnTried, &QPushButton::clicked, &FormLogic::btnTriedClick);
    on(btnNavrat, &QPushButton::clicked, &FormLogic::btnNavratClick);
    on(btnVypis, &QPushButton::clicked, &FormLogic::btnVypisClick);
    on(btnMail, &QPushButton::clicked, &FormLogic::btnMailClick);
}

bool TfrmTorvena::event(QEvent* e)
{
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Show && !shown_) {
        shown_ = true;
        centreOnDesktop();
        watchForTheFrame();
        // A new window does not always get the focus by itself: without a window manager nobody
        // gives it, and a desktop that prevents focus stealing may not. Asking for it brings the
        // first activation, and with it the club list and the entries file.
        raise();
        activateWindow();
    }
    if (e->type() == QEvent::WindowActivate)
        logic_->activatedOnce();
    return handled;
}

void TfrmTorvena::watchForTheFrame()
{
    // The window manager's frame becomes known only some time after the window was shown, and no
    // event says when; the window manager may also place the window itself first. Look for a
    // while, and centre the framed window once the frame is there. The frame is asked of the
    // window system each time: the widget's own idea of it is updated only when the window moves.
    auto* watch = new QTimer(this);
    watch->setInterval(40);
    int looks = 0;
    connect(watch, &QTimer::timeout, this, [this, watch, looks]() mutable {
        const bool framed = !frameMargins().isNull();
        const bool placedByUser = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
        if (framed && !placedByUser && !isCentred())
            centreOnDesktop();
        if ((framed && isCentred()) || placedByUser || ++looks >= 250)
            watch->deleteLater();
    });
    watch->start();
}

QMargins TfrmTorvena::frameMargins() const
{
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

QPoint TfrmTorvena::centredPosition() const
{
    const QScreen* desktop = screen();
    if (!desktop)
        return pos();
    const QRect area = desktop->availableGeometry();
    const QMargins m = frameMargins();
    const QSize outer = size().grownBy(m);
    return {area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2};
}

bool TfrmTorvena::isCentred() const
{
    const QWindow* window = windowHandle();
    return window && window->framePosition() == centredPosition();
}

void TfrmTorvena::centreOnDesktop()
{
    // The frame's top-left corner goes where the framed window stands centred.
    if (QWindow* window = windowHandle())
        window->setFramePosition(centredPosition());
    else
        move(centredPosition());
}

void TfrmTorvena::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The panel is anchored to the top and right edges.
    pnlTorvena->move(width() - PanelRightMargin - pnlTorvena->width(), pnlTorvena->y());
}

} // namespace torvena
