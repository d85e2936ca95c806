#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>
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

void showModal(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showModal(const QString& title, const QString& text, QMessageBox::Icon icon = QMessageBox::Critical)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    showModal(box);
}

} // namespace

void QtDialogs::showError(const QString& title, const QString& text) { showModal(title, text); }

void QtDialogs::showErrorMessage(const QString& caption, const QString& text)
{
    ScreenCentredMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    showModal(box);
}

void QtDialogs::showInformation(const QString& title, const QString& text)
{
    showModal(title, text, QMessageBox::Information);
}

} // namespace torvena
