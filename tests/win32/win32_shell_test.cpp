// The Windows shell through its face: what the user is told for each answer of ShellExecuteW, the
// answers a fresh Wine prefix really gives (a file that is not there, a file type without a
// program), and a target handed to the program of its file type. That program is this test
// program itself, registered for a file type of the test's own: started with "--opened TARGET",
// it writes down the target it was given and ends. So this file holds the program's main.
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/file_api.h"
#include "win32/win32_text.h"
#include "win32/win32_shell.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

constexpr const wchar_t* OpenedRecord = L"TORVENA_TEST_OPENED";

std::string utf8(const std::wstring& text) { return win32::utf8FromWide(text); }

std::wstring wide(const std::string& text) { return win32::wideFromUtf8(text); }

std::wstring environment(const wchar_t* name)
{
    wchar_t value[MAX_PATH * 2];
    const DWORD n = ::GetEnvironmentVariableW(name, value, DWORD(std::size(value)));
    return n > 0 && n < std::size(value) ? std::wstring(value, n) : std::wstring();
}

TEST(Win32Shell, TellsTheUserWhatKeptTheShellFromOpening)
{
    const std::string file = "C:\\preteky\\torvena.rtf";
    const std::string link = "mailto:sem_napiste_mailovu_adresu?subject=prihl\xC3\xA1\xC5\xA1ka";
    struct Case {
        const std::string& target;
        INT_PTR result;
        const char* text;
    };
    const Case cases[] = {
        {file, ERROR_FILE_NOT_FOUND, "Nedá sa otvoriť súbor C:\\preteky\\torvena.rtf: súbor sa nenašiel."},
        {file, ERROR_PATH_NOT_FOUND, "Nedá sa otvoriť súbor C:\\preteky\\torvena.rtf: súbor sa nenašiel."},
        {link, ERROR_FILE_NOT_FOUND,
         "Poštový program, ktorý má otvárať e-mailové odkazy (mailto), sa nenašiel. Nastavte predvolený poštový "
         "program a skúste to znova."},
        {file, SE_ERR_NOASSOC, "V systéme nie je program, ktorý by otvoril súbor C:\\preteky\\torvena.rtf."},
        {file, SE_ERR_ASSOCINCOMPLETE, "V systéme nie je program, ktorý by otvoril súbor C:\\preteky\\torvena.rtf."},
        {link, SE_ERR_NOASSOC,
         "Nie je nastavený poštový program: v systéme nie je program pre e-mailové odkazy (mailto). Nastavte "
         "predvolený poštový program a skúste to znova."},
        {file, SE_ERR_ACCESSDENIED, "Nedá sa otvoriť súbor C:\\preteky\\torvena.rtf: prístup bol odmietnutý."},
        {link, 0, "Program pre e-mailový odkaz (mailto) sa nepodarilo spustiť: nedostatok pamäte."},
        {file, SE_ERR_OOM, "Program pre súbor C:\\preteky\\torvena.rtf sa nepodarilo spustiť: nedostatok pamäte."},
        {file, SE_ERR_DDETIMEOUT,
         "Program pre súbor C:\\preteky\\torvena.rtf sa nepodarilo spustiť (ShellExecute vrátil kód 28)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " / " + std::to_string(c.result));
        EXPECT_EQ(shellFailureText(c.target, c.result), c.text);
    }
}

TEST(Win32Shell, ReportsWhatTheShellAnsweredForATargetItCannotOpen)
{
    const test::TempFolder folder;
    const std::string missing = systemFileApi().fullPath(folder.file("chyba.rtf"));
    const std::string unknown = systemFileApi().fullPath(folder.file("x.torvena-none"));
    std::ofstream(std::filesystem::path(wide(unknown))) << "x";

    std::vector<std::string> told;
    Win32Shell shell([&told](const std::string& text) { told.push_back(text); });
    shell.open(missing);
    shell.open(unknown);
    EXPECT_EQ(told, (std::vector<std::string>{shellFailureText(missing, ERROR_FILE_NOT_FOUND),
                                              shellFailureText(unknown, SE_ERR_NOASSOC)}));

    // Without anyone to tell, a failure is dropped.
    Win32Shell quiet;
    quiet.open(missing);
}

// The file type ".torvena-test", opened by this program, among the user's classes while the object
// lives. Windows sees those in HKEY_CLASSES_ROOT; Wine 8 does not merge them in, so there the type
// goes into HKEY_CLASSES_ROOT itself as well.
class TestFileType {
public:
    TestFileType()
    {
        wchar_t self[MAX_PATH];
        const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        const std::wstring command = L"\"" + std::wstring(self, n) + L"\" --opened \"%1\"";
        for (const Root& root : roots_) {
            set(root.key, root.prefix + L".torvena-test", L"Torvena.TestFile");
            set(root.key, root.prefix + L"Torvena.TestFile\\shell\\open\\command", command);
            HKEY seen = nullptr;
            if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, L".torvena-test", 0, KEY_READ, &seen) == ERROR_SUCCESS) {
                ::RegCloseKey(seen);
                break;
            }
        }
    }
    ~TestFileType()
    {
        for (const Root& root : roots_) {
            for (const wchar_t* key : {L".torvena-test", L"Torvena.TestFile"}) {
                ::RegDeleteTreeW(root.key, (root.prefix + key).c_str());
                ::RegDeleteKeyW(root.key, (root.prefix + key).c_str());
            }
        }
    }
    TestFileType(const TestFileType&) = delete;
    TestFileType& operator=(const TestFileType&) = delete;

private:
    struct Root {
        HKEY key;
        std::wstring prefix;
    };
    const Root roots_[2] = {{HKEY_CURRENT_USER, L"Software\\Classes\\"}, {HKEY_CLASSES_ROOT, L""}};

    static void set(HKEY root, const std::wstring& key, const std::wstring& text)
    {
        HKEY made = nullptr;
        if (::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made, nullptr) !=
            ERROR_SUCCESS)
            throw std::runtime_error("cannot register the test's file type");
        ::RegSetValueExW(made, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         DWORD((text.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(made);
    }
};

TEST(Win32Shell, HandsATargetInAnyLettersToItsProgram)
{
    const TestFileType type;
    const test::TempFolder folder;
    const std::wstring record = wide(systemFileApi().fullPath(folder.file("opened.record")));
    ::SetEnvironmentVariableW(OpenedRecord, record.c_str());
    // Čadca-Ж: letters of Windows-1250 and one of no single-byte code page of the region.
    const std::string target = systemFileApi().fullPath(folder.file("\xC4\x8C\x61\x64\x63\x61-\xD0\x96.torvena-test"));
    std::ofstream(std::filesystem::path(wide(target))) << "x";

    std::vector<std::string> told;
    Win32Shell shell([&told](const std::string& text) { told.push_back(text); });
    shell.open(target);
    EXPECT_TRUE(told.empty()) << told.front();

    // The program runs on its own; wait until it has written what it got.
    std::string opened;
    for (int i = 0; i < 300 && opened.find('\n') == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(std::filesystem::path(record), std::ios::binary);
        opened.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ::SetEnvironmentVariableW(OpenedRecord, nullptr);
    EXPECT_EQ(opened, target + "\n");
}

// The program of the test's file type: appends its target, in UTF-8, to the record file.
int recordOpened(const std::wstring& target)
{
    const std::wstring record = environment(OpenedRecord);
    if (record.empty())
        return 2;
    std::ofstream out(std::filesystem::path(record), std::ios::binary | std::ios::app);
    out << utf8(target) << '\n';
    return out ? 0 : 3;
}

} // namespace
} // namespace torvena

int main(int argc, char** argv)
{
    int wideCount = 0;
    wchar_t** wideArgs = ::CommandLineToArgvW(::GetCommandLineW(), &wideCount);
    if (wideArgs != nullptr && wideCount == 3 && std::wstring(wideArgs[1]) == L"--opened")
        return torvena::recordOpened(wideArgs[2]);
    ::LocalFree(wideArgs);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
