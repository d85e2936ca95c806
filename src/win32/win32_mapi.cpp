#include "win32/win32_mapi.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "win32/dll_search.h"
#include "win32/win32_text.h"

namespace torvena {

namespace {

// The published entry points, with the DLL's calling convention.
using LogonProc = mapi::ULONG(WINAPI*)(mapi::ULONG_PTR, mapi::LPSTR, mapi::LPSTR, mapi::FLAGS, mapi::ULONG,
                                       mapi::LHANDLE*);
using LogoffProc = mapi::ULONG(WINAPI*)(mapi::LHANDLE, mapi::ULONG_PTR, mapi::FLAGS, mapi::ULONG);
using ResolveNameProc = mapi::ULONG(WINAPI*)(mapi::LHANDLE, mapi::ULONG_PTR, mapi::LPSTR, mapi::FLAGS, mapi::ULONG,
                                             MapiRecipDesc**);
using FreeBufferProc = mapi::ULONG(WINAPI*)(void*);
using SendMailProc = mapi::ULONG(WINAPI*)(mapi::LHANDLE, mapi::ULONG_PTR, MapiMessage*, mapi::FLAGS, mapi::ULONG);

class Module {
public:
    explicit Module(HMODULE handle) : handle_(handle) {}
    ~Module() { ::FreeLibrary(handle_); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The export of that name as the entry point's type; null when the DLL has none.
    template <typename Proc>
    Proc find(const char* name) const
    {
        // Through the generic function type, which every function pointer type converts to and from.
        return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(::GetProcAddress(handle_, name)));
    }

private:
    HMODULE handle_;
};

// The DLL of that name in the system folder, and nowhere else: the program's folder and the working
// folder are the race folder that other people's files fill. Its own DLLs come from the system
// folder too.
HMODULE loadDll(const std::wstring& name)
{
    const std::wstring path = win32::systemDllPath(name);
    if (path.empty())
        return nullptr;
    const HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // A system without the search flags (Windows 7 before its update KB2533623) refuses them; the
    // full path still names the system's DLL, and its own DLLs are looked for beside it first.
    if (module == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER)
        return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return module;
}

std::wstring shortPathOf(const std::wstring& path)
{
    const DWORD size = ::GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring shortPath(size, L'\0');
    const DWORD length = ::GetShortPathNameW(path.c_str(), shortPath.data(), size);
    if (length == 0 || length >= size)
        return {};
    shortPath.resize(length);
    return shortPath;
}

std::wstring_view lastPart(std::wstring_view path)
{
    const std::size_t cut = path.find_last_of(L"\\/:");
    return cut == std::wstring_view::npos ? path : path.substr(cut + 1);
}

// The ANSI copies of one call's texts. They stay where they are while the object lives.
class AnsiTexts {
public:
    // A Windows-1250 text of the program; null stays null, and an empty text stays an empty text.
    mapi::LPSTR program(const char* text)
    {
        if (text == nullptr)
            return nullptr;
        return keep(win32::bytesFromWide(CP_ACP, win32::wideFromBytes(win32::CentralEuropean, text)));
    }

    MapiRecipDesc recipient(const MapiRecipDesc& given)
    {
        MapiRecipDesc copy = given;
        copy.lpszName = program(given.lpszName);
        copy.lpszAddress = program(given.lpszAddress);
        return copy;
    }

    MapiFileDesc attachment(const MapiFileDesc& given)
    {
        MapiFileDesc copy = given;
        bool pathUnheld = false;
        bool nameUnheld = false;
        std::wstring path;
        std::string ansiPath;
        std::string ansiName;
        if (given.lpszPathName != nullptr) {
            path = win32::wideFromUtf8(given.lpszPathName);
            ansiPath = win32::bytesFromWide(CP_ACP, path, &pathUnheld);
        }
        if (given.lpszFileName != nullptr)
            ansiName = win32::bytesFromWide(CP_ACP, win32::wideFromUtf8(given.lpszFileName), &nameUnheld);
        if ((pathUnheld || nameUnheld) && !path.empty()) {
            const std::wstring shortPath = shortPathOf(path);
            bool shortUnheld = true;
            const std::string ansiShort =
                shortPath.empty() ? std::string() : win32::bytesFromWide(CP_ACP, shortPath, &shortUnheld);
            if (!shortUnheld) {
                if (pathUnheld)
                    ansiPath = ansiShort;
                if (nameUnheld)
                    ansiName = win32::bytesFromWide(CP_ACP, lastPart(shortPath));
            }
        }
        copy.lpszPathName = given.lpszPathName != nullptr ? keep(std::move(ansiPath)) : nullptr;
        copy.lpszFileName = given.lpszFileName != nullptr ? keep(std::move(ansiName)) : nullptr;
        return copy;
    }

private:
    mapi::LPSTR keep(std::string text)
    {
        texts_.push_back(std::move(text));
        return texts_.back().data();
    }

    std::deque<std::string> texts_;
};

mapi::ULONG sendConverted(SendMailProc send, mapi::LHANDLE session, mapi::ULONG_PTR window, MapiMessage* given,
                          mapi::FLAGS flags, mapi::ULONG reserved)
{
    if (given == nullptr)
        return send(session, window, nullptr, flags, reserved);

    AnsiTexts texts;
    MapiMessage message = *given;
    message.lpszSubject = texts.program(given->lpszSubject);
    message.lpszNoteText = texts.program(given->lpszNoteText);
    message.lpszMessageType = texts.program(given->lpszMessageType);
    message.lpszDateReceived = texts.program(given->lpszDateReceived);
    message.lpszConversationID = texts.program(given->lpszConversationID);

    MapiRecipDesc originator{};
    if (given->lpOriginator != nullptr) {
        originator = texts.recipient(*given->lpOriginator);
        message.lpOriginator = &originator;
    }
    // Without entries an array pointer is passed as it came: there is nothing in it to convert.
    std::vector<MapiRecipDesc> recipients;
    if (given->lpRecips != nullptr && given->nRecipCount > 0) {
        recipients.reserve(given->nRecipCount);
        for (mapi::ULONG i = 0; i < given->nRecipCount; ++i)
            recipients.push_back(texts.recipient(given->lpRecips[i]));
        message.lpRecips = recipients.data();
    }
    std::vector<MapiFileDesc> files;
    if (given->lpFiles != nullptr && given->nFileCount > 0) {
        files.reserve(given->nFileCount);
        for (mapi::ULONG i = 0; i < given->nFileCount; ++i)
            files.push_back(texts.attachment(given->lpFiles[i]));
        message.lpFiles = files.data();
    }
    return send(session, window, &message, flags, reserved);
}

MapiEntryPoints tableOf(const std::shared_ptr<const Module>& module)
{
    MapiEntryPoints table;
    if (const auto logon = module->find<LogonProc>("MAPILogon"))
        table.MAPILogon = [module, logon](mapi::ULONG_PTR window, mapi::LPSTR profile, mapi::LPSTR password,
                                          mapi::FLAGS flags, mapi::ULONG reserved, mapi::LHANDLE* session) {
            AnsiTexts texts;
            return logon(window, texts.program(profile), texts.program(password), flags, reserved, session);
        };
    if (const auto logoff = module->find<LogoffProc>("MAPILogoff"))
        table.MAPILogoff = [module, logoff](mapi::LHANDLE session, mapi::ULONG_PTR window, mapi::FLAGS flags,
                                            mapi::ULONG reserved) { return logoff(session, window, flags, reserved); };
    if (const auto resolve = module->find<ResolveNameProc>("MAPIResolveName"))
        table.MAPIResolveName = [module, resolve](mapi::LHANDLE session, mapi::ULONG_PTR window, mapi::LPSTR name,
                                                  mapi::FLAGS flags, mapi::ULONG reserved, MapiRecipDesc** record) {
            AnsiTexts texts;
            return resolve(session, window, texts.program(name), flags, reserved, record);
        };
    if (const auto freeBuffer = module->find<FreeBufferProc>("MAPIFreeBuffer"))
        table.MAPIFreeBuffer = [module, freeBuffer](void* buffer) { return freeBuffer(buffer); };
    if (const auto send = module->find<SendMailProc>("MAPISendMail"))
        table.MAPISendMail = [module, send](mapi::LHANDLE session, mapi::ULONG_PTR window, MapiMessage* message,
                                            mapi::FLAGS flags, mapi::ULONG reserved) {
            return sendConverted(send, session, window, message, flags, reserved);
        };
    return table;
}

} // namespace

LoadedMapiLibrary::Loader win32MapiLoader(std::wstring dllName)
{
    return [dllName = std::move(dllName)]() -> std::optional<MapiEntryPoints> {
        const HMODULE handle = loadDll(dllName);
        if (handle == nullptr)
            return std::nullopt;
        return tableOf(std::make_shared<const Module>(handle));
    };
}

MapiLibrary& win32MapiLibrary()
{
    // Never destroyed, so never unloaded (see the header).
    static LoadedMapiLibrary* const library = new LoadedMapiLibrary(win32MapiLoader());
    return *library;
}

} // namespace torvena
