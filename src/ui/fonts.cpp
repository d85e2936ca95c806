#include "ui/fonts.h"

#include <QStringList>

namespace torvena {

QFont formFont(bool bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setFamilies(QStringList() << QStringLiteral("MS Sans Serif") << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

QFont listFont()
{
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFamilies(QStringList() << QStringLiteral("Courier") << QStringLiteral("Liberation Mono") << QStringLiteral("DejaVu Sans Mono"));
    f.setFixedPitch(true);
    f.setPixelSize(13);
    return f;
}

} // namespace torvena
