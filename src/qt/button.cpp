#include "qt/button.h"

#include <QKeyEvent>

namespace torvena {

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Not a dialog's default button: Enter elsewhere in the window presses nothing.
    setAutoDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace torvena
