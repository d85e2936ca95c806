#include "qt/xdg_shell.h"

#include <QByteArray>
#include <QString>

namespace torvena {

namespace {

QString what(const std::string& target)
{
    if (target.rfind("mailto:", 0) == 0)
        return QStringLiteral("e-mailový odkaz (mailto)");
    return QStringLiteral("súbor %1").arg(QString::fromLocal8Bit(QByteArray::fromStdString(target)));
}

// What the user is told when xdg-open could not open the target.
QString failureText(const std::string& target, int exitStatus)
{
    switch (exitStatus) {
    case 2: return QStringLiteral("Nedá sa otvoriť %1: súbor sa nenašiel.").arg(what(target));
    case 3:
        if (target.rfind("mailto:", 0) == 0)
            return QStringLiteral("Nie je nastavený poštový program: v systéme nie je program pre e-mailové odkazy "
                                  "(mailto). Nastavte predvolený poštový program a skúste to znova.");
        return QStringLiteral("V systéme nie je program, ktorý by otvoril %1.").arg(what(target));
    default:
        return QStringLiteral("Program pre %1 sa nepodarilo spustiť (xdg-open skončil s kódom %2).")
            .arg(what(target))
            .arg(exitStatus);
    }
}

} // namespace

void XdgShell::open(const std::string& target)
{
    const HandOffReports reports = reports_;
    const auto report = [reports](const QString& text) {
        if (reports.failure)
            reports.failure(text.toStdString());
    };
    const HelperOutcome outcome = runHelper(program_, {target}, {}, grace_, [report, target](int status) {
        report(failureText(target, status));
    });
    if (outcome.state == HelperOutcome::State::NotStarted)
        report(QStringLiteral("Chýba program %1 (balík xdg-utils), cez ktorý Torvena otvára %2.")
                   .arg(QString::fromStdString(program_), what(target)));
    else if (outcome.state == HelperOutcome::State::Exited && outcome.exitStatus != 0)
        report(failureText(target, outcome.exitStatus));
}

} // namespace torvena
