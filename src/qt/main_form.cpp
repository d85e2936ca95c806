#include "qt/main_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

#include "qt/cp1250.h"
#include "qt/button.h"
#include "qt/fonts.h"
#include "qt/freed_memory.h"
#include "ui/form_layout.h"
#include "qt/label.h"
#include "ui/shown_whole.h"
#include "qt/list_box.h"
#include "qt/radio_group.h"
#include "sort/roster_order.h"
#include "qt/string_grid.h"
#include "qt/value_list.h"

namespace torvena {

// The icon's pixels, built into the program (icon_pixels.cpp): null for a side it does not have.
const std::uint32_t* iconPixels(int side);

namespace {

// The program's icon in six sizes, each image made only when some size is first asked for, from
// the pixels the program holds ready: the window system of X asks for every size as the window is
// first shown (Wayland takes the icon from the desktop file), and decoding six images there would
// be a good part of creating the window.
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
            if (const std::uint32_t* pixels = iconPixels(side))
                image = QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels), side, side,
                                                  QImage::Format_ARGB32_Premultiplied));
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
    return QIcon(new ProgramIconEngine);
}

// A colour of the layout on this system; the usual one is the palette's own.
QColor colourOf(const layout::Colour& c, const QPalette& palette, QPalette::ColorRole usual)
{
    switch (c.source) {
    case layout::Colour::Rgb: return QColor(c.red, c.green, c.blue);
    case layout::Colour::TooltipBackground: return palette.color(QPalette::ToolTipBase);
    case layout::Colour::Usual: break;
    }
    return palette.color(usual);
}

QFont fontOf(layout::FontRole role)
{
    switch (role) {
    case layout::FontRole::Bold: return formFont(true);
    case layout::FontRole::Line: return lineFont().font;
    case layout::FontRole::Form: break;
    }
    return formFont();
}

} // namespace

QString applicationTitle(const QString& programPath)
{
    const std::string title = layout::applicationTitle(programPath.toStdString(), [](std::string_view text) {
        return QString::fromUtf8(text.data(), qsizetype(text.size())).toLower().toStdString();
    });
    return QString::fromStdString(title);
}

TfrmTorvena::TfrmTorvena(Services services, QWidget* parent)
    : QWidget(parent)
{
    createControls();
    // The caption stays the window's own; the task bar, the pager and the window lists name the
    // window by its icon text, the application title.
    setWindowIconText(QString::fromStdString(services.appTitle));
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

void TfrmTorvena::waitRepainting(std::chrono::milliseconds most)
{
    // A loop of its own that delivers everything but the user's input: the window paints, answers
    // the window system and moves; clicks and keys stay queued until the handler has ended.
    QEventLoop loop;
    QTimer::singleShot(most, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void TfrmTorvena::createControls()
{
    using namespace layout;
    setWindowTitle(QString::fromUtf8(WindowCaption));
    setWindowIcon(programIcon());
    setFont(formFont());
    resize(ClientWidth, ClientHeight);

    std::array<QWidget*, ControlCount> widgets{};
    for (const Control id : creationOrder()) {
        const ControlLayout& c = of(id);
        QWidget* parent = c.inPanel ? widgets[std::size_t(Control::pnlTorvena)] : this;
        QWidget* w = createControl(c, parent);
        widgets[std::size_t(id)] = w;
        w->setGeometry(c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height);
        // The form's font is the window's, which its controls take unless they have their own.
        if (c.font != FontRole::Form)
            w->setFont(fontOf(c.font));
        if (c.background.source != Colour::Usual || c.text.source != Colour::Usual) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, colourOf(c.background, palette(), QPalette::Base));
            p.setColor(QPalette::WindowText, colourOf(c.text, palette(), QPalette::WindowText));
            w->setPalette(p);
        }
        if (*c.hint) {
            w->setToolTip(QString::fromUtf8(c.hint));
            w->setAccessibleDescription(w->toolTip()); // the buttons describe themselves with their hints
        }
        // A label is read by its text, the race title and the club's name.
        if (*c.accessibleName)
            w->setAccessibleName(QString::fromUtf8(c.accessibleName));
        if (c.stacking == Stacking::Top)
            w->raise();
        else if (c.stacking == Stacking::Bottom)
            w->lower();
    }
    const auto at = [&widgets](Control id) { return widgets[std::size_t(id)]; };
    pnlTorvena = static_cast<QFrame*>(at(Control::pnlTorvena));
    strGrTorvena = static_cast<TStringGrid*>(at(Control::strGrTorvena));
    btnZrus = static_cast<QPushButton*>(at(Control::btnZrus));
    btnTried = static_cast<QPushButton*>(at(Control::btnTried));
    btnVypis = static_cast<QPushButton*>(at(Control::btnVypis));
    btnNavrat = static_cast<QPushButton*>(at(Control::btnNavrat));
    lbxSupiska = static_cast<TListBox*>(at(Control::lbxSupiska));
    lbxDisc = static_cast<TListBox*>(at(Control::lbxDisc));
    lbxOddiely = static_cast<TListBox*>(at(Control::lbxOddiely));
    lbPreteky = static_cast<TLabel*>(at(Control::lbPreteky));
    lbOddiel = static_cast<TLabel*>(at(Control::lbOddiel));
    VListDisc = static_cast<TValueList*>(at(Control::VListDisc));
    Bevel1 = static_cast<QFrame*>(at(Control::Bevel1));
    VListOdd = static_cast<TValueList*>(at(Control::VListOdd));
    btnMail = static_cast<QPushButton*>(at(Control::btnMail));
    rgMail = static_cast<TRadioGroup*>(at(Control::rgMail));

    // Tab goes round the cycle; the radio group is one tab stop, its selected item, and the other
    // item is skipped by Tab.
    std::vector<QWidget*> chain;
    for (const Control id : focusCycle()) {
        if (id == Control::rgMail)
            for (int i = 0; i < rgMail->itemCount(); ++i)
                chain.push_back(rgMail->item(i));
        else
            chain.push_back(at(id));
    }
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // A size kept from an earlier run is taken as it is and confirmed once the window is up: the
    // first screen shows no text in the form's regular face, and measuring the captions in it would
    // load that face before the first paint. The panel, whose buttons show it, has the size
    // confirmed before it is first shown.
    if (formFontSizeIsKept()) {
        formFontToConfirm_ = true;
        applyTheFormFont();
        pnlTorvena->installEventFilter(this);
    } else {
        fitTheFormFont();
    }

    pnlTorvenaControl_ = WidgetControl<IControl>(pnlTorvena);
    BevelControl_ = WidgetControl<IControl>(Bevel1);
    const QPushButton* order[] = {btnZrus, btnTried, btnVypis, btnNavrat, btnMail};
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i] = WidgetControl<IControl>(const_cast<QPushButton*>(order[i]));
}

void TfrmTorvena::fitTheFormFont()
{
    // Each caption with the room its control leaves it at the style's own measures: a button's
    // less its frame, a radio item's beside its indicator.
    rgMail->setTitle(QString::fromUtf8(layout::of(layout::Control::rgMail).caption));
    std::vector<std::pair<QString, qreal>> texts;
    for (const QPushButton* b : {btnZrus, btnTried, btnVypis, btnNavrat, btnMail})
        texts.emplace_back(TLabel::shownText(b->text()), b->width() - 2.0 * layout::ButtonTextGap);
    if (rgMail->layout())
        rgMail->layout()->activate();
    for (int i = 0; i < rgMail->itemCount(); ++i) {
        const QAbstractButton* item = rgMail->item(i);
        QStyleOptionButton option;
        option.initFrom(item);
        option.rect = item->rect();
        const QRect text = item->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, item);
        texts.emplace_back(item->text(), text.width() - 2.0);
    }
    texts.emplace_back(rgMail->title(), rgMail->width() - 2.0 * layout::ButtonTextGap);
    chooseFormFontSize(texts);
    applyTheFormFont();
}

void TfrmTorvena::applyTheFormFont()
{
    // The controls that have the form's font take the window's; the labels have their own.
    setFont(formFont());
    for (const layout::ControlLayout& c : layout::Controls)
        if (c.font == layout::FontRole::Bold)
            (c.id == layout::Control::lbPreteky ? lbPreteky : lbOddiel)->setFont(formFont(true));
}

QWidget* TfrmTorvena::createControl(const layout::ControlLayout& c, QWidget* parent)
{
    using layout::Kind;
    switch (c.kind) {
    case Kind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setLineWidth(1);
        panel->setFocusPolicy(Qt::NoFocus);
        return panel;
    }
    case Kind::Bevel: {
        auto* bevel = new QFrame(parent);
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
        bevel->setFocusPolicy(Qt::NoFocus);
        return bevel;
    }
    case Kind::Grid: {
        // Made under a parent in the line font and then moved into its place: the view measures its
        // headers as it is made, in its parent's font, and the form's regular face would be loaded
        // for that before anything shows it.
        QWidget lineFontParent;
        lineFontParent.setFont(lineFont().font);
        auto* grid = new TStringGrid(&lineFontParent);
        grid->setParent(parent);
        return grid;
    }
    case Kind::Button: return new TButton(QString::fromUtf8(c.caption), parent);
    case Kind::ListBox: {
        auto* list = new TListBox(parent);
        if (c.order == layout::LineOrder::Roster)
            list->setSorted(appendRosterKey);
        return list;
    }
    case Kind::Label: return new TLabel(parent);
    case Kind::ValueList: return new TValueList(parent);
    case Kind::RadioGroup: {
        QStringList items;
        for (const char* item : layout::MailRoutes)
            items.append(QString::fromUtf8(item));
        // The title comes with the form font's size (fitTheFormFont): the frame measures its title
        // in the form's regular face as it gets it.
        auto* group = new TRadioGroup(QString(), items, parent);
        group->setItemIndex(layout::MailRouteAtStart);
        return group;
    }
    }
    return nullptr;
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
    // After the listing (connected after it, so called after it): what it gathered is freed by now.
    connect(btnVypis, &QPushButton::clicked, this, [] { giveFreedMemoryBack(); });
    on(btnMail, &QPushButton::clicked, &FormLogic::btnMailClick);
}

bool TfrmTorvena::event(QEvent* e)
{
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Show && !shown_) {
        shown_ = true;
        centreOnDesktop();
        placing_ = true;
        // A new window does not always get the focus by itself: without a window manager nobody
        // gives it, and a desktop that prevents focus stealing may not. Asking for it brings the
        // first activation, and with it the club list and the entries file.
        raise();
        activateWindow();
    }
    if (placing_) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::UpdateRequest:
        case QEvent::WindowActivate: centreOnceFramed(); break;
        default: break;
        }
    }
    if (e->type() == QEvent::WindowActivate) {
        logic_->activatedOnce();
        if (formFontToConfirm_ && !confirmPosted_) {
            confirmPosted_ = true;
            QMetaObject::invokeMethod(this, &TfrmTorvena::confirmTheFormFont, Qt::QueuedConnection);
        }
    }
    return handled;
}

void TfrmTorvena::confirmTheFormFont()
{
    if (!formFontToConfirm_)
        return;
    formFontToConfirm_ = false;
    pnlTorvena->removeEventFilter(this);
    const int kept = formFontDeviceSize();
    fitTheFormFont();
    // The labels fit their captions anew at the size chosen.
    if (formFontDeviceSize() != kept)
        for (TLabel* label : {lbPreteky, lbOddiel})
            label->setCaption(label->caption());
}

bool TfrmTorvena::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == pnlTorvena && e->type() == QEvent::Show)
        confirmTheFormFont();
    return QWidget::eventFilter(watched, e);
}

void TfrmTorvena::centreOnceFramed()
{
    // A window manager frames the window some time after it was shown, and may first place it
    // itself: it reparents the window into its frame, says how wide the frame is and moves the
    // window into it, and the window system then reports the move (and the exposure that follows
    // the frame's mapping). Each of these asks the window system for the frame afresh, and once
    // the frame is there the framed window is centred. Without a window manager no frame comes and
    // the window stays where it was shown, in the middle. A window the user maximized or minimized
    // is left where it is.
    const bool placedByUser = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
    if (placedByUser) {
        placing_ = false;
        return;
    }
    if (frameMargins().isNull())
        return;
    if (isCentred() || ++centrings_ > MaxCentrings) {
        placing_ = false;
        return;
    }
    centreOnDesktop();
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
    pnlTorvena->move(width() - layout::PanelRightMargin - pnlTorvena->width(), pnlTorvena->y());
}

} // namespace torvena
