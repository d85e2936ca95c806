#include "platform/shell.h"

#include <QFile>
#include <QProcess>

#include "platform/cp1250.h"

namespace torvena {

void XdgShell::open(const std::string& target)
{
    // The listing's path or a link; a path is in the file system's own bytes.
    QProcess::startDetached(QStringLiteral("xdg-open"), {QFile::decodeName(QByteArray::fromStdString(target))});
}

} // namespace torvena
