#include "qt/qt_dialogs.h"

#include <QApplication>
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

// Shows the box and waits for it. When it closes, the window it belongs to gets the keyboard back,
// on the control that had it: a window manager does that for a transient box, but without one the
// window system gives the focus to the root window when the box goes, and the window's keys,
// access keys among them, are lost until the user clicks it.
void showModal(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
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

} // namespace torvena
