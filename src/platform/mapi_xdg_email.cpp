/*
 * Answers the Simple MAPI calls by running a mail program as a child process. Logon, logoff and
 * name resolution are settled locally; MAPISendMail has argumentsFor turn the message into
 * command-line arguments, run starts the program and waits, and resultOfExit maps the exit status
 * back to a MAPI code. Subject, body and addresses are converted from Windows-1250 to UTF-8,
 * attachment paths are not. Records handed out by MAPIResolveName stay owned by the provider in
 * blocks_ until MAPIFreeBuffer or the provider's end.
 */
#include "platform/mapi_xdg_email.h"

#include <cerrno>
#include <optional>
#include <spawn.h>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

#include "platform/cp1250.h"

extern char** environ;

namespace torvena {

// One resolved recipient as handed out: the record and the texts it points at.
struct XdgEmailMapi::ResolvedBlock {
    // Its name and address pointers lead into the two strings below, so the block must stay in
    // place while the record is in use.
    MapiRecipDesc record{};
    std::string name;
    std::string address;
};

namespace {

bool hasText(const char* text) { return text != nullptr && *text != '\0'; }

// Needs a non-null text; the callers test it with hasText first.
std::string utf8(const char* cp1250Text) { return utf8FromCp1250(cp1250Text); }

// The xdg-email arguments for a message (without the program name), or the result code that
// refuses it.
struct Arguments {
    std::vector<std::string> args;
    // When this is not SUCCESS_SUCCESS, args is incomplete and must not be run.
    mapi::ULONG refusal = mapi::SUCCESS_SUCCESS;
};

Arguments argumentsFor(const MapiMessage& message)
{
    Arguments out;
    std::vector<std::string>& args = out.args;
    args.emplace_back("--utf8");
    if (hasText(message.lpszSubject)) {
        args.emplace_back("--subject");
        args.push_back(utf8(message.lpszSubject));
    }
    if (hasText(message.lpszNoteText)) {
        args.emplace_back("--body");
        args.push_back(utf8(message.lpszNoteText));
    }
    for (mapi::ULONG i = 0; message.lpFiles != nullptr && i < message.nFileCount; ++i) {
        const MapiFileDesc& file = message.lpFiles[i];
        if (!hasText(file.lpszPathName)) {
            out.refusal = mapi::MAPI_E_ATTACHMENT_NOT_FOUND;
            return out;
        }
        // A path names a file in the file system's own bytes: it goes on as it is.
        std::string path = file.lpszPathName;
        // A leading dash would make the path look like an option: "-a.pdf" goes on as "./-a.pdf".
        if (path.front() == '-')
            path.insert(0, "./");
        args.emplace_back("--attach");
        args.push_back(std::move(path));
    }
    for (mapi::ULONG i = 0; message.lpRecips != nullptr && i < message.nRecipCount; ++i) {
        const MapiRecipDesc& recip = message.lpRecips[i];
        const char* option = nullptr;
        // The class is checked before the address, so an entry of another class, MAPI_ORIG
        // included, refuses the whole message even when it has no address.
        switch (recip.ulRecipClass) {
        case mapi::MAPI_TO: option = "--to"; break;
        case mapi::MAPI_CC: option = "--cc"; break;
        case mapi::MAPI_BCC: option = "--bcc"; break;
        default: out.refusal = mapi::MAPI_E_BAD_RECIPTYPE; return out;
        }
        // The name stands in for a missing address; an entry with neither is skipped.
        const char* address = hasText(recip.lpszAddress) ? recip.lpszAddress : recip.lpszName;
        if (!hasText(address))
            continue;
        args.emplace_back(option);
        args.push_back(utf8(address));
    }
    return out;
}

// Runs the program with the arguments and waits for it. Its exit status, or nothing when it could
// not be started or did not exit normally.
std::optional<int> run(const std::string& program, const std::vector<std::string>& args)
{
    // The pointers borrow the buffers of program and args, which outlive the call. Each entry
    // arrives as one argument, spaces and quotes included.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    // A signal can interrupt the wait with EINTR; giving up then would lose the exit status and
    // leave the child unreaped.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

mapi::ULONG resultOfExit(std::optional<int> exitStatus)
{
    if (!exitStatus)
        return mapi::MAPI_E_FAILURE;
    switch (*exitStatus) {
    case 0: return mapi::SUCCESS_SUCCESS;
    case 2: return mapi::MAPI_E_ATTACHMENT_NOT_FOUND;
    case 5: return mapi::MAPI_E_ATTACHMENT_OPEN_FAILURE;
    default: return mapi::MAPI_E_FAILURE;
    }
}

} // namespace

XdgEmailMapi::XdgEmailMapi(std::string program) : program_(std::move(program)) {}

// Defined here because destroying the blocks needs the complete ResolvedBlock.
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
    // Taken before the move below leaves block null. The record's address is also the key that
    // MAPIFreeBuffer looks up.
    MapiRecipDesc* record = &block->record;
    blocks_.emplace(record, std::move(block));
    *lppRecip = record;
    return mapi::SUCCESS_SUCCESS;
}

mapi::ULONG XdgEmailMapi::MAPIFreeBuffer(void* pv)
{
    if (pv == nullptr)
        return mapi::SUCCESS_SUCCESS;
    // Only a pointer handed out by MAPIResolveName and not yet freed is found; freeing one twice
    // gives MAPI_E_FAILURE.
    return blocks_.erase(pv) == 1 ? mapi::SUCCESS_SUCCESS : mapi::MAPI_E_FAILURE;
}

mapi::ULONG XdgEmailMapi::MAPISendMail(mapi::LHANDLE, mapi::ULONG_PTR, MapiMessage* lpMessage, mapi::FLAGS flFlags,
                                       mapi::ULONG)
{
    // Sending without the dialog is refused before the message is looked at.
    if ((flFlags & mapi::MAPI_DIALOG) == 0)
        return mapi::MAPI_E_NOT_SUPPORTED;
    if (lpMessage == nullptr)
        return mapi::MAPI_E_INVALID_MESSAGE;
    const Arguments arguments = argumentsFor(*lpMessage);
    if (arguments.refusal != mapi::SUCCESS_SUCCESS)
        return arguments.refusal;
    return resultOfExit(run(program_, arguments.args));
}

MapiLibrary& processMapiLibrary()
{
    // provider comes first so that it is destroyed after table, whose entry points refer to it.
    static XdgEmailMapi provider;
    static LoadedMapiLibrary table([] { return std::optional<MapiEntryPoints>(entryPointsOf(provider)); });
    return table;
}

} // namespace torvena
