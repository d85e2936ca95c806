#pragma once
// The menu start's choice of the race folder on Windows: the system's common item dialog picking a
// folder, and the folders remembered per user in the registry.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "form/start_folder.h"
#include "platform/dialogs.h"

namespace torvena::win32 {

// Where the remembered folders are kept: HKEY_CURRENT_USER\<this>, value RaceFolders (REG_MULTI_SZ).
inline constexpr const wchar_t* SettingsKey = L"Software\\Torvena";

// The folders kept under `key` of HKEY_CURRENT_USER, the last one first (UTF-8); none when there
// are none or the value is of another type.
std::vector<std::string> rememberedRaceFolders(const wchar_t* key = SettingsKey);
// Keeps `folders` under `key`; false when the registry refused.
bool rememberRaceFolders(const std::vector<std::string>& folders, const wchar_t* key = SettingsKey);

// The common item dialog in folder mode, titled in Slovak, opened at `startAt` (the system's choice
// when empty or gone) with `earlier` among its places; the folder picked (UTF-8), or nothing when
// the user cancels. When the dialog cannot be shown, `dialogs` says so and nothing is picked.
std::optional<std::string> askForFolder(HWND owner, const std::string& startAt, const std::vector<std::string>& earlier,
                                        Dialogs& dialogs, const std::string& title);

// The chooser of the race folder on this system's services.
RaceFolderChooser raceFolderChooser(Dialogs& dialogs, const std::string& title);

} // namespace torvena::win32
