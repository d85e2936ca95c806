#include "qt/mapi_xdg_email.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QStringList>

#include "qt/cp1250.h"
#include "qt/qt_dialogs.h"

namespace torvena {

// One resolved recipient as handed out: the record and the texts it points at.
struct XdgEmailMapi::ResolvedBlock {
    MapiRecipDesc record{};
    std::string name;
    std::string address;
};

namespace {

bool hasText(const char* text) { return text != nullptr && *text != '\0'; }

// xdg-email hands every value through the shell's echo, which reads backslash sequences: once
// while it builds its link, and once more on the way to Thunderbird. A backslash could thus add a
// line, and with it a header, a recipient or an attachment of its own, and no way of writing one
// reaches every mail client as one. So a text never brings a backslash along: it becomes "∖"
// (U+2216), which looks the same. A control character (CR, LF, tab ...) becomes a space.
std::string safeText(const char* cp1250Text)
{
    std::string text;
    for (const char c : utf8FromCp1250(cp1250Text)) {
        if (c == '\\')
            text += "\xE2\x88\x96";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            text += ' ';
        else
            text += c;
    }
    return text;
}

// A path cannot be changed to be safe: it must name the file. xdg-email takes a path only (an
// existing file, which it makes canonical, so neither a file URL nor a link elsewhere gets
// through), and hands it to Thunderbird decoded, inside attachment='...', a list that Thunderbird
// splits at every comma. So a path that holds a backslash, a control character, an apostrophe
// (which would end the quotes) or a comma (which would split it into names of other files, or of
// none) is not handed on at all. Which client xdg-email picks is known only once it runs, so the
// rule holds for every client.
bool isSafePath(std::string_view path)
{
    for (const char c : path)
        if (c == '\\' || c == '\'' || c == ',' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The xdg-email arguments for a message (without the program name), or the result code that
// refuses the message before anything is started.
struct Arguments {
    std::vector<std::string> args;
    mapi::ULONG refusal = mapi::SUCCESS_SUCCESS;
    std::string unsafePath;         // the path that made the refusal, when one did
    std::vector<std::string> paths; // the attachments
};

Arguments argumentsFor(const MapiMessage& message)
{
    Arguments out;
    std::vector<std::string>& args = out.args;
    args.emplace_back("--utf8");
    if (hasText(message.lpszSubject)) {
        args.emplace_back("--subject");
        args.push_back(safeText(message.lpszSubject));
    }
    if (hasText(message.lpszNoteText)) {
        args.emplace_back("--body");
        args.push_back(safeText(message.lpszNoteText));
    }
    for (mapi::ULONG i = 0; message.lpFiles != nullptr && i < message.nFileCount; ++i) {
        const MapiFileDesc& file = message.lpFiles[i];
        if (!hasText(file.lpszPathName)) {
            out.refusal = mapi::MAPI_E_ATTACHMENT_NOT_FOUND;
            return out;
        }
        // A path names a file in the file system's own bytes: it goes on as it is.
        std::string path = file.lpszPathName;
        if (!isSafePath(path)) {
            out.refusal = mapi::MAPI_E_ATTACHMENT_NOT_FOUND;
            out.unsafePath = path;
            return out;
        }
        out.paths.push_back(path);
        if (path.front() == '-')
            path.insert(0, "./");
        args.emplace_back("--attach");
        args.push_back(std::move(path));
    }
    for (mapi::ULONG i = 0; message.lpRecips != nullptr && i < message.nRecipCount; ++i) {
        const MapiRecipDesc& recip = message.lpRecips[i];
        const char* option = nullptr;
        switch (recip.ulRecipClass) {
        case mapi::MAPI_TO: option = "--to"; break;
        case mapi::MAPI_CC: option = "--cc"; break;
        case mapi::MAPI_BCC: option = "--bcc"; break;
        default: out.refusal = mapi::MAPI_E_BAD_RECIPTYPE; return out;
        }
        const char* address = hasText(recip.lpszAddress) ? recip.lpszAddress : recip.lpszName;
        if (!hasText(address))
            continue;
        args.emplace_back(option);
        args.push_back(safeText(address));
    }
    return out;
}

// A path in a report, kept whole on one line of the message box.
QString pathText(const std::string& path)
{
    return wholeOnOneLine(QString::fromLocal8Bit(QByteArray::fromStdString(path)));
}

QString joinedPaths(const std::vector<std::string>& paths)
{
    QStringList shown;
    for (const std::string& p : paths)
        shown << pathText(p);
    return shown.join(QStringLiteral(", "));
}

// What the user is told when xdg-email ended without handing the message over.
QString failureText(int exitStatus, const std::vector<std::string>& paths)
{
    switch (exitStatus) {
    case 2:
        return QStringLiteral("Súbor na priloženie sa nenašiel: %1. Správa nebola pripravená.").arg(joinedPaths(paths));
    case 5:
        return QStringLiteral("Súbor na priloženie sa nedá čítať: %1. Správa nebola pripravená.").arg(joinedPaths(paths));
    case 3:
        return QStringLiteral("Nie je nastavený poštový program: v systéme nie je program pre e-mailové odkazy "
                              "(mailto), ktorý by správu otvoril. Nastavte predvolený poštový program a skúste to znova.");
    default:
        return QStringLiteral("Poštový program sa nepodarilo spustiť (xdg-email skončil s kódom %1). Správa "
                              "nebola pripravená.")
            .arg(exitStatus);
    }
}

// True when xdg-email handed the message to Thunderbird's compose window, which takes the
// attachments; the desktop's general openers take a link, in which a mail client may or may not
// honour an attachment.
bool attachmentsReachTheClient(const std::string& errorOutput)
{
    std::size_t at = 0;
    while ((at = errorOutput.find("Running ", at)) != std::string::npos) {
        const std::size_t end = errorOutput.find('\n', at);
        if (errorOutput.substr(at, end == std::string::npos ? std::string::npos : end - at).find(" -compose ") !=
            std::string::npos)
            return true;
        at += 8;
    }
    return false;
}

} // namespace

XdgEmailMapi::XdgEmailMapi(std::string program, std::chrono::milliseconds grace)
    : program_(std::move(program)), grace_(grace)
{
}

XdgEmailMapi::~XdgEmailMapi() = default;

mapi::ULONG XdgEmailMapi::MAPILogon(mapi::ULONG_PTR, mapi::LPSTR, mapi::LPSTR, mapi::FLAGS, mapi::ULONG,
                                    mapi::LHANDLE* lplhSession)
{
    if (lplhSession == nullptr)
        return mapi::MAPI_E_FAILURE;
    *lplhSession = SessionHandle;
    return mapi::SUCCESS_SUCCESS;
}

mapi::ULONG XdgEmailMapi::MAPILogoff(mapi::LHANDLE, mapi::ULONG_PTR, mapi::FLAGS, mapi::ULONG)
{
    return mapi::SUCCESS_SUCCESS;
}

mapi::ULONG XdgEmailMapi::MAPIResolveName(mapi::LHANDLE, mapi::ULONG_PTR, mapi::LPSTR lpszName, mapi::FLAGS,
                                          mapi::ULONG, MapiRecipDesc** lppRecip)
{
    if (lppRecip == nullptr)
        return mapi::MAPI_E_FAILURE;
    *lppRecip = nullptr;
    if (!hasText(lpszName))
        return mapi::MAPI_E_UNKNOWN_RECIPIENT;

    auto block = std::make_unique<ResolvedBlock>();
    block->name = lpszName;
    block->address = lpszName;
    block->record.ulRecipClass = mapi::MAPI_TO;
    block->record.lpszName = block->name.data();
    block->record.lpszAddress = block->address.data();
    MapiRecipDesc* record = &block->record;
    blocks_.emplace(record, std::move(block));
    *lppRecip = record;
    return mapi::SUCCESS_SUCCESS;
}

mapi::ULONG XdgEmailMapi::MAPIFreeBuffer(void* pv)
{
    if (pv == nullptr)
        return mapi::SUCCESS_SUCCESS;
    return blocks_.erase(pv) == 1 ? mapi::SUCCESS_SUCCESS : mapi::MAPI_E_FAILURE;
}

mapi::ULONG XdgEmailMapi::MAPISendMail(mapi::LHANDLE, mapi::ULONG_PTR, MapiMessage* lpMessage, mapi::FLAGS flFlags,
                                       mapi::ULONG)
{
    if ((flFlags & mapi::MAPI_DIALOG) == 0)
        return mapi::MAPI_E_NOT_SUPPORTED;
    if (lpMessage == nullptr)
        return mapi::MAPI_E_INVALID_MESSAGE;
    const Arguments arguments = argumentsFor(*lpMessage);
    if (!arguments.unsafePath.empty())
        report(reports_.failure,
               QStringLiteral("Cesta k súboru %1 obsahuje znak, ktorý sa poštovému programu nedá bezpečne odovzdať "
                              "(\\, ', čiarku alebo riadiaci znak). Správa nebola pripravená: premenujte priečinok "
                              "alebo pošlite súbor ako prílohu ručne.")
                   .arg(pathText(arguments.unsafePath)));
    if (arguments.refusal != mapi::SUCCESS_SUCCESS)
        return arguments.refusal;

    // At debug level 1 xdg-email says which way it handed the message on.
    const HandOffReports reports = reports_;
    const HelperOutcome outcome =
        runHelper(program_, arguments.args, {"XDG_UTILS_DEBUG_LEVEL=1"}, grace_, [reports](int status) {
            if (reports.mailClientFailed)
                reports.mailClientFailed(status);
        });
    switch (outcome.state) {
    case HelperOutcome::State::NotStarted:
        report(reports_.failure, QStringLiteral("Chýba program %1 (balík xdg-utils), cez ktorý Torvena odovzdáva "
                                                "správu poštovému programu.")
                                     .arg(QString::fromStdString(program_)));
        return mapi::MAPI_E_FAILURE;
    case HelperOutcome::State::Exited:
        if (outcome.exitStatus != 0) {
            report(reports_.failure, failureText(outcome.exitStatus, arguments.paths));
            return outcome.exitStatus == 2   ? mapi::MAPI_E_ATTACHMENT_NOT_FOUND
                   : outcome.exitStatus == 5 ? mapi::MAPI_E_ATTACHMENT_OPEN_FAILURE
                                             : mapi::MAPI_E_FAILURE;
        }
        break;
    case HelperOutcome::State::Running:
        break; // the mail client itself, in the foreground
    }
    if (!arguments.paths.empty() && !attachmentsReachTheClient(outcome.errorOutput))
        report(reports_.notice,
               QStringLiteral("Poštový program dostal správu cez odkaz, pri ktorom Torvena nevie overiť, či "
                              "prevzal aj prílohu. Ak v správe chýba, pripojte k nej súbor %1.")
                   .arg(joinedPaths(arguments.paths)));
    return mapi::SUCCESS_SUCCESS;
}

void XdgEmailMapi::report(const std::function<void(const std::string&)>& to, const QString& text)
{
    if (to)
        to(text.toStdString());
}


namespace {
XdgEmailMapi& processProvider()
{
    static XdgEmailMapi provider;
    return provider;
}
} // namespace

void reportHandOffsTo(HandOffReports reports) { processProvider().setReports(std::move(reports)); }

MapiLibrary& processMapiLibrary()
{
    static LoadedMapiLibrary table([] { return std::optional<MapiEntryPoints>(entryPointsOf(processProvider())); });
    return table;
}

} // namespace torvena
