// The race folders the menu start remembers, in the registry of Windows: written and read back as
// the chooser keeps them, under a key of the test's own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win32/folder_chooser.h"

namespace torvena::win32 {
namespace {

struct OwnKey {
    std::wstring path = L"Software\\Torvena-Test\\chooser-" + std::to_wstring(::GetCurrentProcessId());
    ~OwnKey()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Torvena-Test");
    }
};

TEST(FolderChooser, TheRaceFoldersAreKeptPerUserAndReadBackInTheirOrder)
{
    const OwnKey key;
    EXPECT_TRUE(rememberedRaceFolders(key.path.c_str()).empty()) << "nothing kept yet";

    const std::vector<std::string> folders = {"C:\\Users\\klub\\Preteky 2027, Žilina", "D:\\ľšč ťž\\Ďáblice",
                                              "\\\\server\\share\\race"};
    ASSERT_TRUE(rememberRaceFolders(folders, key.path.c_str()));
    EXPECT_EQ(rememberedRaceFolders(key.path.c_str()), folders);

    // A shorter list replaces the longer one whole.
    ASSERT_TRUE(rememberRaceFolders({folders[1]}, key.path.c_str()));
    EXPECT_EQ(rememberedRaceFolders(key.path.c_str()), std::vector<std::string>{folders[1]});

    // A value of another type, written by something else, is no list of folders.
    HKEY settings = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, key.path.c_str(), 0, KEY_SET_VALUE, &settings), ERROR_SUCCESS);
    const wchar_t text[] = L"C:\\Preteky";
    ::RegSetValueExW(settings, L"RaceFolders", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    ::RegCloseKey(settings);
    EXPECT_TRUE(rememberedRaceFolders(key.path.c_str()).empty());
}

} // namespace
} // namespace torvena::win32
