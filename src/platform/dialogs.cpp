#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace torvena {

namespace {
void showModal(const QString& title, const QString& text, QMessageBox::Icon icon = QMessageBox::Critical)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

void QtDialogs::showError(const QString& title, const QString& text) { showModal(title, text); }

void QtDialogs::showErrorMessage(const QString& caption, const QString& text) { showModal(caption, text); }

void QtDialogs::showInformation(const QString& title, const QString& text)
{
    showModal(title, text, QMessageBox::Information);
}

} // namespace torvena
