// The program entry: the application object, the one window in the working folder, the event
// loop; the window is destroyed after the loop ends.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QSettings>
#include <QStandardPaths>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "data/file_api.h"
#include "form/start_folder.h"
#include "qt/fonts.h"
#include "qt/main_form.h"
#include "qt/mapi_xdg_email.h"
#include "qt/qt_dialogs.h"
#include "platform/registry.h"
#include "qt/xdg_shell.h"

namespace {

// Torvena is a desktop program: without a display it says so in one line and ends with 1, instead
// of the toolkit's abort.
constexpr int NoDesktopStatus = 1;

void sayOnStderr(const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void sayNoDesktop(const QString& why)
{
    sayOnStderr(QStringLiteral("torvena: Torvena potrebuje grafické prostredie (DISPLAY alebo WAYLAND_DISPLAY): ") + why);
}

// True when the desktop platforms would be tried and neither of them has a display to talk to. A
// platform asked for by name (offscreen, vnc, ...) needs no display of its own.
bool noDisplayToTry()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// While the application object starts, the platform's messages are held back. When no platform
// starts, the toolkit's own reasons come first, as it gave them (a display it could not reach, a
// platform plugin missing or a library of it that did not load), and then the one line of ours;
// otherwise they are passed on as they came.
struct StartMessages {
    static inline QtMessageHandler previous = nullptr;
    static inline std::vector<std::pair<QtMsgType, QString>> held;
    static inline std::vector<std::string> categories;

    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtFatalMsg) {
            for (std::size_t i = 0; i < held.size(); ++i)
                sayOnStderr(categories[i].empty() || categories[i] == "default"
                                ? held[i].second
                                : QString::fromStdString(categories[i]) + QStringLiteral(": ") + held[i].second);
            sayOnStderr(text);
            QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
            if (display.isEmpty())
                display = qEnvironmentVariable("DISPLAY");
            QString which = QStringLiteral("platforma Qt „%1“").arg(qEnvironmentVariable("QT_QPA_PLATFORM"));
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                which = QStringLiteral("predvolená platforma Qt");
            if (!display.isEmpty())
                which += QStringLiteral(", displej „%1“").arg(display);
            sayOnStderr(QStringLiteral("torvena: Torvena sa nespustila: grafické prostredie nie je dostupné alebo sa "
                                       "nepodarilo spustiť jeho knižnicu (%1); príčinu uvádzajú hlásenia vyššie.")
                            .arg(which));
            std::_Exit(NoDesktopStatus);
        }
        held.emplace_back(type, text);
        categories.emplace_back(context.category ? context.category : "");
    }

    static void install() { previous = qInstallMessageHandler(handler); }

    static void passOn()
    {
        qInstallMessageHandler(previous);
        for (std::size_t i = 0; i < held.size(); ++i) {
            const QMessageLogContext context(nullptr, 0, nullptr, categories[i].c_str());
            if (previous)
                previous(held[i].first, context, held[i].second);
            else
                qt_message_output(held[i].first, context, held[i].second);
        }
        held.clear();
        categories.clear();
    }
};

// Started from the desktop's menu: the user picks the race folder in the toolkit's folder chooser,
// which starts at the folder picked last and offers the earlier ones. The folders are kept in the
// user's configuration folder ($XDG_CONFIG_HOME/Torvena/torvena.ini).
bool chooseRaceFolder(torvena::Dialogs& dialogs, const std::string& title)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Torvena"), QStringLiteral("torvena"));
    const torvena::RaceFolderChooser chooser{
        [&settings] {
            std::vector<std::string> earlier;
            for (const QString& folder : settings.value(QStringLiteral("raceFolders")).toStringList())
                earlier.push_back(folder.toStdString());
            return earlier;
        },
        [&settings](const std::vector<std::string>& folders) {
            QStringList remembered;
            for (const std::string& f : folders)
                remembered << QString::fromStdString(f);
            settings.setValue(QStringLiteral("raceFolders"), remembered);
        },
        [](const std::string& startAt, const std::vector<std::string>& earlier) -> std::optional<std::string> {
            QFileDialog chooser(nullptr, QStringLiteral("Vyberte priečinok pretekov"));
            chooser.setFileMode(QFileDialog::Directory);
            chooser.setOption(QFileDialog::ShowDirsOnly);
            chooser.setAcceptMode(QFileDialog::AcceptOpen);
            // The toolkit's own chooser in Slovak; a desktop's native one speaks the desktop's
            // language.
            chooser.setLabelText(QFileDialog::LookIn, QStringLiteral("Hľadať v:"));
            chooser.setLabelText(QFileDialog::FileName, QStringLiteral("Priečinok:"));
            chooser.setLabelText(QFileDialog::FileType, QStringLiteral("Zobraziť:"));
            chooser.setLabelText(QFileDialog::Accept, QStringLiteral("Vybrať"));
            chooser.setLabelText(QFileDialog::Reject, QStringLiteral("Zrušiť"));
            QStringList history;
            for (const std::string& folder : earlier)
                history << QString::fromStdString(folder);
            chooser.setHistory(history);
            chooser.setDirectory(startAt.empty() ? QDir::homePath() : QString::fromStdString(startAt));
            if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
                return std::nullopt;
            return chooser.selectedFiles().front().toStdString();
        }};
    return torvena::chooseRaceFolder(chooser, torvena::systemFileApi(), dialogs, title);
}

} // namespace

int main(int argc, char* argv[])
{
    // The usage text needs no desktop and starts no window.
    if (argc == 2 && torvena::startRequest({argv[1]}).kind == torvena::StartRequest::Help) {
        const std::string usage = torvena::usageText("torvena");
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (noDisplayToTry()) {
        sayNoDesktop(QStringLiteral("nie je nastavená ani jedna z týchto premenných."));
        return NoDesktopStatus;
    }
    StartMessages::install();
    QApplication app(argc, argv);
    StartMessages::passOn();
    // The toolkit's own texts (the folder chooser's, the message boxes' buttons) in Slovak, where
    // the system has Qt's Slovak translation.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Slovak, QLocale::Slovakia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitTexts);
    // What the window measured of its fonts on this machine is kept in the user's cache folder
    // ($XDG_CACHE_HOME/Torvena/fonts), so that the next start need not draw every letter again.
    if (const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation); !cache.isEmpty())
        torvena::keepFontFiguresIn(cache + QStringLiteral("/Torvena/fonts"));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("torvena"));
    torvena::QtDialogs dialogs;
    const std::string title = torvena::applicationTitle(QCoreApplication::applicationFilePath()).toStdString();
    // The desktop's helpers tell the user in the window's own message boxes.
    const torvena::HandOffReports reports{
        [&dialogs, title](const std::string& text) { dialogs.showError(title, text); },
        [&dialogs, title](const std::string& text) { dialogs.showInformation(title, text); },
        {}}; // a mail client's later failure: the form's, while the form exists (below)
    torvena::reportHandOffsTo(reports);
    // A race folder on the command line (or a race file's folder) is the working folder from here
    // on, as if the program had been started there. A name that is neither is refused before
    // anything is opened or written: on the terminal and in the window's error box.
    std::vector<std::string> arguments;
    const QStringList words = QCoreApplication::arguments();
    for (qsizetype i = 1; i < words.size(); ++i)
        arguments.push_back(words[i].toStdString());
    const torvena::StartRequest start = torvena::startRequest(arguments);
    if (start.kind == torvena::StartRequest::Choose && !chooseRaceFolder(dialogs, title))
        return 0;
    std::string refusal = start.kind == torvena::StartRequest::Refused ? start.message : std::string();
    if (start.kind == torvena::StartRequest::Folder)
        torvena::enterFolder(start.folder, refusal);
    if (!refusal.empty()) {
        const std::string line = "torvena: " + refusal + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        dialogs.showError(title, refusal);
        return torvena::RefusedStartStatus;
    }
    torvena::XdgShell shell(reports);
    torvena::Services services{torvena::systemFileApi(),
                               dialogs,
                               shell,
                               torvena::processMapiLibrary(),
                               torvena::processRegistry(),
                               std::string(),
                               title};
    int result = 0;
    {
        // The window centres itself on the desktop when it is first shown.
        torvena::TfrmTorvena frmTorvena(services);
        // A mail client that took a message and failed later: the form says so and gives the
        // mail button back.
        torvena::HandOffReports withTheForm = reports;
        withTheForm.mailClientFailed = [&frmTorvena](int status) { frmTorvena.logic().mailClientFailed(status); };
        torvena::reportHandOffsTo(withTheForm);
        frmTorvena.show();
        result = app.exec();
        torvena::reportHandOffsTo(reports);
    }
    return result;
}
