#include "qt/button.h"

#include <QKeyEvent>
#include <QShortcutEvent>

namespace torvena {

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // Not a dialog's default button: Enter elsewhere in the window presses nothing.
    setAutoDefault(false);
}

bool TButton::event(QEvent* event)
{
    // A button receives the shortcut events of its own access key only. An ambiguous one (two
    // controls with the same letter) moves the focus, as the toolkit does.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        click();
        return true;
    }
    return QPushButton::event(event);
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
