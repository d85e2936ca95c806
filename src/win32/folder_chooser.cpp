/*
 * Asks the user for a folder in the system's dialog and keeps a list of folders in the registry
 * between runs. The shell and COM functions are bound at run time, and the dialog is tried only
 * when all of them were found. Texts are UTF-8 for the callers and are turned to wide characters
 * at the system's calls. The last function ties reading, writing and asking together as three
 * callbacks for the code that picks the folder.
 */
#include "win32/folder_chooser.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "win32/late_bound.h"
#include "win32/win32_text.h"

namespace torvena::win32 {

namespace {

// Releases a COM object at the end of its scope.
template <class T> struct Held {
    T* p = nullptr;
    Held() = default;
    // A copy would release the same object twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

// The shell's and COM's functions the chooser calls, bound at its first use.
struct ChooserFunctions {
    decltype(::SHCreateItemFromParsingName)* itemFromName =
        lateBound<decltype(::SHCreateItemFromParsingName)>(LateDll::Shell32, "SHCreateItemFromParsingName");
    decltype(::CoInitializeEx)* initialise = lateBound<decltype(::CoInitializeEx)>(LateDll::Ole32, "CoInitializeEx");
    decltype(::CoUninitialize)* uninitialise = lateBound<decltype(::CoUninitialize)>(LateDll::Ole32, "CoUninitialize");
    decltype(::CoCreateInstance)* create = lateBound<decltype(::CoCreateInstance)>(LateDll::Ole32, "CoCreateInstance");
    decltype(::CoTaskMemFree)* free = lateBound<decltype(::CoTaskMemFree)>(LateDll::Ole32, "CoTaskMemFree");
    // One missing function rules out the whole chooser, so the code past this check calls them
    // without testing each.
    bool complete() const { return itemFromName && initialise && uninitialise && create && free; }
};

const ChooserFunctions& chooserFunctions()
{
    static const ChooserFunctions functions;
    return functions;
}

// The shell's item for a folder, or none when the folder is not there.
bool itemOf(const std::string& folder, Held<IShellItem>& item)
{
    // Calls itemFromName untested: askForFolder gets here only after the dialog was created, which
    // needs the complete set.
    return !folder.empty() &&
           SUCCEEDED(chooserFunctions().itemFromName(wideFromUtf8(folder).c_str(), nullptr, IID_PPV_ARGS(&item.p)));
}

} // namespace

std::vector<std::string> rememberedRaceFolders(const wchar_t* key)
{
    std::vector<std::string> folders;
    DWORD size = 0;
    // The first call asks only for the size in bytes, the second fetches the text. A value that is
    // missing or of another type ends here with an empty list.
    if (::RegGetValueW(HKEY_CURRENT_USER, key, L"RaceFolders", RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return folders;
    // Two characters more than the size asked for leave room for closing zeros that the stored
    // value may lack: 20 bytes give 12 characters.
    std::wstring stored(size / sizeof(wchar_t) + 2, L'\0');
    size = DWORD(stored.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CURRENT_USER, key, L"RaceFolders", RRF_RT_REG_MULTI_SZ, nullptr, stored.data(), &size) !=
        ERROR_SUCCESS)
        return folders;
    // The size now tells the bytes really delivered, so the spare characters go.
    stored.resize(size / sizeof(wchar_t));
    // Names one after another, each ending in a zero; an empty name ends the list.
    for (std::size_t at = 0; at < stored.size() && stored[at] != L'\0';) {
        // With "C:\A", zero, "D:\B", zero, zero, the names start at 0 and 5, and the zero at 10
        // ends the loop. A last name without its zero runs to the end of the text.
        const std::size_t end = stored.find(L'\0', at);
        const std::size_t stop = end == std::wstring::npos ? stored.size() : end;
        folders.push_back(utf8FromWide(stored.substr(at, stop - at)));
        at = stop + 1;
    }
    return folders;
}

bool rememberRaceFolders(const std::vector<std::string>& folders, const wchar_t* key)
{
    std::wstring stored;
    // An empty name would read back as the end of the list and hide the folders after it.
    for (const std::string& folder : folders)
        if (!folder.empty())
            stored += wideFromUtf8(folder) + L'\0';
    stored += L'\0';
    HKEY settings = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &settings, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The size is in bytes and counts the closing zeros, as REG_MULTI_SZ requires.
    const LSTATUS status = ::RegSetValueExW(settings, L"RaceFolders", 0, REG_MULTI_SZ,
                                            reinterpret_cast<const BYTE*>(stored.data()),
                                            DWORD(stored.size() * sizeof(wchar_t)));
    ::RegCloseKey(settings);
    return status == ERROR_SUCCESS;
}

std::optional<std::string> askForFolder(HWND owner, const std::string& startAt, const std::vector<std::string>& earlier,
                                        Dialogs& dialogs, const std::string& title)
{
    const ChooserFunctions& com = chooserFunctions();
    // The outcome is kept because only a successful call, S_FALSE included, may be paired with
    // uninitialise() at the end.
    const HRESULT initialised =
        com.complete() ? com.initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE) : E_FAIL;
    std::optional<std::string> picked;
    {
        // The holders live in this inner block so that their objects are released before COM is
        // closed below.
        Held<IFileOpenDialog> dialog;
        HRESULT result = com.complete()
                             ? com.create(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog.p))
                             : E_FAIL;
        if (FAILED(result)) {
            dialogs.showError(title, "Výber priečinka pretekov sa nedá zobraziť. Spustite Torvenu v priečinku "
                                     "pretekov alebo ho zadajte na príkazovom riadku.");
        } else {
            // The dialog's own options are read first, so that the flags are added to them rather
            // than replacing them.
            FILEOPENDIALOGOPTIONS options = 0;
            dialog->GetOptions(&options);
            // The program enters the folder itself, once it is known to be a race folder.
            dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
            dialog->SetTitle(L"Vyberte priečinok pretekov");
            dialog->SetOkButtonLabel(L"Vybrať");
            dialog->SetFileNameLabel(L"Priečinok:");
            // A remembered folder that yields no shell item is left out of the places, without a
            // message.
            for (const std::string& folder : earlier) {
                Held<IShellItem> place;
                if (itemOf(folder, place))
                    dialog->AddPlace(place.p, FDAP_BOTTOM);
            }
            Held<IShellItem> start;
            if (itemOf(startAt, start))
                dialog->SetFolder(start.p);
            // Returns once the dialog is closed. `result` keeps this answer alone: if the user
            // picks something but its path cannot be had, it is still a success code, so the
            // message below appears, while a cancel stays silent.
            result = dialog->Show(owner);
            Held<IShellItem> chosen;
            PWSTR path = nullptr;
            if (SUCCEEDED(result) && SUCCEEDED(dialog->GetResult(&chosen.p)) &&
                SUCCEEDED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                picked = utf8FromWide(path);
                // GetDisplayName hands the path over to the caller, to be freed by COM's own
                // allocator once it is copied.
                com.free(path);
            } else if (result != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
                dialogs.showError(title, "Vybraný priečinok sa nedá použiť ako priečinok pretekov.");
            }
        }
    }
    if (SUCCEEDED(initialised))
        com.uninitialise();
    return picked;
}

RaceFolderChooser raceFolderChooser(Dialogs& dialogs, const std::string& title)
{
    // The title is copied into the callback but `dialogs` is held by reference, so it must outlive
    // the chooser. Both registry callbacks use the default key, and the dialog opens without an
    // owner window.
    return {[] { return rememberedRaceFolders(); },
            [](const std::vector<std::string>& folders) { rememberRaceFolders(folders); },
            [&dialogs, title](const std::string& startAt, const std::vector<std::string>& earlier) {
                return askForFolder(nullptr, startAt, earlier, dialogs, title);
            }};
}

} // namespace torvena::win32
