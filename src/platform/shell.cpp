#include "platform/shell.h"

#include <QProcess>

#include "platform/cp1250.h"

namespace torvena {

void XdgShell::open(const std::string& target)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {fromCp1250(target)});
}

} // namespace torvena
