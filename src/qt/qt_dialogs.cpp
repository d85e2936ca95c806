#include "qt/qt_dialogs.h"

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
