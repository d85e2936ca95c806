#include "ui/roster_order.h"

#include <QCollator>
#include <QLocale>
#include <memory>

#include "platform/cp1250.h"

namespace torvena {

TListBox::LineKey slovakLineOrder()
{
    auto collator = std::make_shared<QCollator>(QLocale(QLocale::Slovak, QLocale::Slovakia));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    collator->setNumericMode(false);
    collator->setIgnorePunctuation(false);
    // Comparing two keys orders the lines as comparing the lines themselves with the collator
    // does, without decoding and collating both lines again at every comparison.
    return [collator](const std::string& line) { return collator->sortKey(fromCp1250(line)); };
}

} // namespace torvena
