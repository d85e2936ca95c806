/*
 * Builds a one-column group of radio buttons in which a caption's position in the list is also its
 * button's id, so selecting and reading go by index.
 */
#include "ui/radio_group.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace torvena {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setFont(font());
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
}

void TRadioGroup::setItemIndex(int index)
{
    // An index with no button, such as -1, leaves the selection as it was.
    if (QAbstractButton* b = buttons_->button(index))
        b->setChecked(true);
}

} // namespace torvena
