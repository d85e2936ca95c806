#include "qt/qt_dialogs.h"

#include <QPushButton>

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

namespace torvena {

namespace {

// A message box that stands in the middle of the screen that holds its owner (the primary
// screen when it has none), not in the middle of the owner. Its size is known only once it is
// being shown, so it moves itself then, before the window system maps it.
class ScreenCentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QWidget* owner = parentWidget();
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
};

// The width a window needs for its whole title in the window manager's title bar: the title in
// a bold face a little larger than the form's (title bars use their own, usually bold, font), and
// the bar's icon and its buttons (minimize, maximize, close) with a gap.
int titleBarWidth(const QString& title, const QFont& font)
{
    QFont titleFont = font;
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(title) * 5 / 4 + 5 * button + 2 * metrics.height();
}

// A box sizes itself to its text; one with a short text would cut its own title in the title bar.
// A row as wide as the title needs keeps it wide enough.
void keepTheTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle(), box.font()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Shows the box and waits for it. When it closes, the window it belongs to gets the keyboard back,
// on the control that had it: a window manager does that for a transient box, but without one the
// window system gives the focus to the root window when the box goes, and the window's keys,
// access keys among them, are lost until the user clicks it.
void showModal(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    keepTheTitleWhole(box);
    const QPointer<QWidget> owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    const QPointer<QWidget> focused = QApplication::focusWidget();
    box.exec();
    if (!owner || !owner->isVisible())
        return;
    owner->activateWindow();
    if (focused && focused->window() == owner && focused->isVisible())
        focused->setFocus(Qt::ActiveWindowFocusReason);
}

void showModal(const QString& title, const QString& text, QMessageBox::Icon icon = QMessageBox::Critical)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    showModal(box);
}

} // namespace

namespace {
QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }
} // namespace

QString wholeOnOneLine(const QString& text)
{
    QString kept;
    kept.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && !text[i].isLowSurrogate())
            kept += QChar(0x2060);
        kept += text[i] == u' ' ? QChar(QChar::Nbsp) : text[i];
    }
    return kept;
}

void QtDialogs::showError(const std::string& title, const std::string& message) { showModal(text(title), text(message)); }

void QtDialogs::showErrorMessage(const std::string& caption, const std::string& message)
{
    ScreenCentredMessageBox box(QMessageBox::Critical, text(caption), text(message), QMessageBox::Ok,
                                QApplication::activeWindow());
    showModal(box);
}

void QtDialogs::showInformation(const std::string& title, const std::string& message)
{
    showModal(text(title), text(message), QMessageBox::Information);
}

bool QtDialogs::askWhetherTo(const std::string& title, const std::string& message)
{
    QMessageBox box(QMessageBox::Warning, text(title), text(message), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Áno"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    showModal(box);
    return box.clickedButton() == yes;
}

} // namespace torvena
