/*
 * Makes the title and text of error boxes from the program path and a code page 1250 message.
 */
#include "app/services.h"

#include "platform/cp1250.h"

namespace torvena {

QString applicationTitle(const QString& programPath)
{
    QString name = programPath;
    const auto slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const auto dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString errorBoxText(const std::string& message)
{
    std::string text = message;
    // Compared unsigned, so accented bytes above 127 also sort after the full stop; a closing "!"
    // sorts before it and gets none.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return fromCp1250(text);
}

} // namespace torvena
