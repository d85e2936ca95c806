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
    // A typewriter face has no ligatures or kerning to apply, and every Central European letter is
    // one precomposed character: the text needs no shaping. Shaping each cell's text anew would be
    // most of what a repaint of the grid costs after every change.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

} // namespace torvena
