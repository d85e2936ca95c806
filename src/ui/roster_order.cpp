#include "ui/roster_order.h"

#include <QCollator>
#include <QLocale>
#include <memory>

#include "platform/cp1250.h"

namespace torvena {

TListBox::LineLess slovakLineOrder()
{
    auto collator = std::make_shared<QCollator>(QLocale(QLocale::Slovak, QLocale::Slovakia));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    collator->setNumericMode(false);
    collator->setIgnorePunctuation(false);
    return [collator](const std::string& a, const std::string& b) {
        return collator->compare(fromCp1250(a), fromCp1250(b)) < 0;
    };
}

} // namespace torvena
