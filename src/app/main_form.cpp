#include "app/main_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <exception>

#include "editing/club_choice.h"
#include "editing/club_list.h"
#include "editing/list_lines.h"
#include "mail/send_mail.h"
#include "output/listing.h"
#include "output/mail_handoff.h"
#include "platform/cp1250.h"
#include "platform/mailto.h"
#include "sort/collation.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/radio_group.h"
#include "ui/roster_order.h"
#include "ui/string_grid.h"
#include "ui/value_list.h"

// The icons live in a static library; their resource must be registered by hand.
static void registerIcons() { Q_INIT_RESOURCE(icons); }

namespace torvena {

namespace {

constexpr int EnterKey = 13;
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

QIcon programIcon()
{
    registerIcons();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/torvena-%1.png").arg(size), QSize(size, size));
    return icon;
}

void setBackground(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

} // namespace

TfrmTorvena::TfrmTorvena(Services services, QWidget* parent)
    : QWidget(parent), files(services.files),
      entries(services.files, pathIn(services.folder, EntriesFileName), files.raceHeader),
      services_(std::move(services))
{
    createControls();
    guarded([this] { FormCreate(); });
}

TfrmTorvena::~TfrmTorvena()
{
    if (!destroyed_) {
        destroyed_ = true;
        guarded([this] { FormDestroy(); });
    }
}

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
    lbPreteky->setCaption(toCp1250(QStringLiteral("názov pretekov")));

    lbOddiel->setGeometry(432, 5, 265, 13);
    lbOddiel->setFont(formFont(true));
    {
        QPalette p = lbOddiel->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        lbOddiel->setPalette(p);
    }
    lbOddiel->setCaption("oddiel");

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

    lbxSupiska->setSorted(slovakLineOrder());
    connectEvents();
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
    const auto on = [this](auto* sender, auto signal, void (TfrmTorvena::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    const auto onKey = [this](TListBox* sender, void (TfrmTorvena::*handler)(int)) {
        connect(sender, &TListBox::keyDown, this,
                [this, handler](int key) { guarded([this, handler, key] { (this->*handler)(key); }); });
    };
    on(lbxOddiely, &TListBox::dblClick, &TfrmTorvena::lbxOddielyDblClick);
    onKey(lbxOddiely, &TfrmTorvena::lbxOddielyKeyDown);
    on(lbxSupiska, &TListBox::dblClick, &TfrmTorvena::lbxSupiskaDblClick);
    onKey(lbxSupiska, &TfrmTorvena::lbxSupiskaKeyDown);
    on(lbxDisc, &TListBox::dblClick, &TfrmTorvena::lbxDiscDblClick);
    onKey(lbxDisc, &TfrmTorvena::lbxDiscKeyDown);
    on(btnZrus, &QPushButton::clicked, &TfrmTorvena::btnZrusClick);
    on(btnTried, &QPushButton::clicked, &TfrmTorvena::btnTriedClick);
    on(btnNavrat, &QPushButton::clicked, &TfrmTorvena::btnNavratClick);
    on(btnVypis, &QPushButton::clicked, &TfrmTorvena::btnVypisClick);
    on(btnMail, &QPushButton::clicked, &TfrmTorvena::btnMailClick);
}

EntryGrid TfrmTorvena::grid() { return EntryGrid(*strGrTorvena, RowList.get(), entries, *VListDisc); }

void TfrmTorvena::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        services_.dialogs.showError(services_.appTitle, errorBoxText(e.what()));
    }
}

bool TfrmTorvena::event(QEvent* e)
{
    const bool handled = QWidget::event(e);
    switch (e->type()) {
    case QEvent::Show:
        if (!shown_) {
            shown_ = true;
            centreOnDesktop();
            // A new window does not always get the focus by itself: without a window manager
            // nobody gives it, and a desktop that prevents focus stealing may not. Asking for it
            // brings the first activation, and with it the club list and the entries file.
            raise();
            activateWindow();
        }
        break;
    case QEvent::Paint:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        // The window manager's frame becomes known only once the window is on the screen, by its
        // first paint at the latest: centre the framed window once more then.
        if (shown_ && !centredWithFrame_ && frameGeometry().size() != size()) {
            centredWithFrame_ = true;
            if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
                QMetaObject::invokeMethod(this, [this] { centreOnDesktop(); }, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    if (e->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        guarded([this] { FormActivate(); });
    }
    return handled;
}

void TfrmTorvena::centreOnDesktop()
{
    const QScreen* desktop = screen();
    if (!desktop)
        return;
    // move() places the window's frame: centre the frame, not only the client area.
    const QRect area = desktop->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TfrmTorvena::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The panel is anchored to the top and right edges.
    pnlTorvena->move(width() - PanelRightMargin - pnlTorvena->width(), pnlTorvena->y());
}

void TfrmTorvena::FormCreate()
{
    readRaceHeader(files, services_.folder);
    std::string title = raceTitleLine(files.raceHeader);
    lbPreteky->setCaption(title);
    lbOddiel->setCaption({});
    lbxOddiely->hide();
    lbxSupiska->hide();
    lbxDisc->hide();
    pnlTorvena->hide();
    strGrTorvena->setCell(0, 0, "        meno");
    strGrTorvena->setCell(1, 0, "  nar.");
    strGrTorvena->setCell(2, 0, toCp1250(QStringLiteral("disciplína")));
    strGrTorvena->setCell(3, 0, toCp1250(QStringLiteral("kategória")));
    readDisciplines(files, services_.folder, [this](const TDisciplineRec& disc) {
        VListDisc->appendLine(disciplineValueLine(disc));
        lbxDisc->addLine(disciplineListLine(disc));
    });
}

void TfrmTorvena::FormActivate()
{
    lbxOddiely->setGeometry(1, 25, 400, 410);
    lbxOddiely->show();
    Ponuka_oddielov();
    lbxOddiely->setFocus();
    lbxOddiely->setItemIndex(0);
    RowList = std::make_unique<RowRecList>();
    entries.createIfMissing();
    entries.open();
}

void TfrmTorvena::FormDestroy()
{
    entries.close();
    RowList.reset();
}

void TfrmTorvena::lbxOddielyKeyDown(int key)
{
    if (key == EnterKey)
        lbxOddielyDblClick();
}

void TfrmTorvena::lbxOddielyDblClick()
{
    lbxOddiely->hide();
    pnlTorvena->show();
    const std::string line = lbxOddiely->selectedLine();
    CurrentClubCode = clubCodeOfLine(line);
    lbOddiel->setCaption(clubCaptionOfLine(line));
    PonukaSupisky();
    lbxDisc->resize(lbxDisc->width(), 196);
    lbxDisc->setItemIndex(0);
    lbxDisc->show();
    Napln_grid();
    btnTriedClick();
}

void TfrmTorvena::PonukaSupisky()
{
    lbxSupiska->show();
    fillRoster(files, services_.folder, CurrentClubCode, *lbxSupiska);
    lbxSupiska->setFocus();
    lbxSupiska->setItemIndex(0);
}

void TfrmTorvena::Napln_grid() { grid().load(CurrentClubCode); }

void TfrmTorvena::lbxSupiskaDblClick()
{
    if (lbxSupiska->lineCount() == 0)
        return;
    grid().addAthlete(lbxSupiska->selectedLine(), CurrentClubCode);
    lbxDisc->setFocus();
}

void TfrmTorvena::lbxSupiskaKeyDown(int key)
{
    if (key == EnterKey)
        lbxSupiskaDblClick();
}

QString TfrmTorvena::noRowHint()
{
    return QStringLiteral("Disciplínu nie je komu priradiť: najprv pridajte pretekára zo súpisky.");
}

void TfrmTorvena::lbxDiscDblClick()
{
    const std::string line = lbxDisc->selectedLine();
    // The empty row has no entry to take the discipline: nothing changes, and the user is told
    // what to do first.
    if (!grid().setDiscipline(line))
        services_.dialogs.showInformation(services_.appTitle, noRowHint());
    lbxSupiska->setFocus();
}

void TfrmTorvena::lbxDiscKeyDown(int key)
{
    if (key == EnterKey)
        lbxDiscDblClick();
}

void TfrmTorvena::btnNavratClick() { QCoreApplication::quit(); }

void TfrmTorvena::btnTriedClick() { grid().sortRows(); }

void TfrmTorvena::btnZrusClick() { grid().deleteCurrentRow(); }

void TfrmTorvena::btnVypisClick()
{
    // The listing reports its own failure, whatever it was, and then opens nothing.
    if (writeEntriesListing(services_.files, services_.folder, entries, *VListOdd, *VListDisc))
        services_.shell.open(pathIn(services_.folder, ListingFileName));
    else
        services_.dialogs.showErrorMessage(QString::fromLatin1(ListingFailedCaption), fromCp1250(ListingFailedText));
}

std::string TfrmTorvena::entriesFilePath() const { return services_.files.fullPath(entries.path()); }

void TfrmTorvena::btnMailClick()
{
    const std::string subject = mailSubject(CurrentClubCode, lbPreteky->caption());
    const std::string path = entriesFilePath();
    if (rgMail->itemIndex() == 0) {
        // Simple MAPI: one message with the entries file attached, in the compose window. The
        // button stays disabled once a message was handed over; while the hand-off runs it is
        // disabled too, and after one that did not happen the user may try again, on either route.
        btnMail->setEnabled(false);
        bool handedOver = false;
        struct EnableUnless {
            QPushButton* button;
            const bool& done;
            ~EnableUnless() { button->setEnabled(!done); }
        } enableAfterFailure{btnMail, handedOver};
        {
            TMAPIMail mail(mapi::ULONG_PTR(winId()), services_.mapi, services_.registry);
            mail.setSubject(subject);
            mail.setBody({});
            mail.Recipients().push_back(MailPlaceholderRecipient);
            mail.Attachments().push_back(path);
            mail.setEditDialog(true);
            handedOver = mail.Send();
        }
        btnNavrat->setFocus();
        return;
    }
    services_.shell.open(mailtoLink(MailPlaceholderRecipient, utf8FromCp1250(subject), mailBody(path)));
    btnNavrat->setFocus();
}

void TfrmTorvena::Ponuka_oddielov() { fillClubList(files, services_.folder, *lbxOddiely, *VListOdd); }

void TfrmTorvena::RSort_bef(std::string& s) { torvena::RSort_bef(s); }

void TfrmTorvena::RSort_aft(std::string& s) { torvena::RSort_aft(s); }

} // namespace torvena
