/*
 * Radio buttons get their position as their id in the button group, so the checked id is the item
 * index. Their key presses pass through eventFilter(), which turns arrows into a new selection. A
 * toggle, from there or from setItemIndex(), runs placeTabStop().
 */
#include "qt/radio_group.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace torvena {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), WidgetControl<IRadioGroup>(this), buttons_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ItemIndent, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->installEventFilter(this);
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
    connect(buttons_, &QButtonGroup::idToggled, this, [this] { placeTabStop(); });
    // Nothing has toggled yet, so the first stop is placed by hand.
    placeTabStop();
}

void TRadioGroup::setItemIndex(int index)
{
    // An index without a button, -1 included, leaves the selection as it was.
    if (QAbstractButton* b = buttons_->button(index))
        b->setChecked(true);
}

void TRadioGroup::placeTabStop()
{
    const int stop = std::max(itemIndex(), 0);
    for (int i = 0; i < itemCount(); ++i)
        item(i)->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
        step = 1;
    else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
        step = -1;
    const int at = buttons_->id(qobject_cast<QAbstractButton*>(watched));
    if (step == 0 || at < 0 || itemCount() == 0)
        return QGroupBox::eventFilter(watched, event);
    // The arrows go round the group, selecting the item they land on.
    QAbstractButton* next = item((at + step + itemCount()) % itemCount());
    // The count added above keeps the remainder from going negative: Up from item 0 of 3 gives (0
    // - 1 + 3) % 3 = 2.
    next->setChecked(true);
    next->setFocus(Qt::TabFocusReason);
    // Keeps the key from the button's own arrow handling.
    return true;
}

} // namespace torvena
