// The registry of Windows through its face: real keys and values, written with the wide-character
// API into a key of the test's own under HKEY_CURRENT_USER and removed afterwards, read back as
// the program reads them (Windows-1250 names and texts); and the default messaging profile found
// by the mail component in the real profile keys.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "mail/send_mail.h"
#include "win32/win32_registry.h"

namespace torvena {
namespace {

// HKEY_CURRENT_USER\Software\Torvena-Test\<process>-<n>: a key of this test's own, which it
// removes with everything under it. Tests running at the same time in one prefix keep apart.
class TestKey {
public:
    TestKey()
    {
        static int made = 0;
        path_ = L"Software\\Torvena-Test\\" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                              nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot create the test's registry key");
    }
    ~TestKey()
    {
        ::RegCloseKey(key_);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Torvena-Test"); // only when no other test has one there
    }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    HKEY handle() const { return key_; }
    // The key's path under HKEY_CURRENT_USER, as the program names it: Windows-1250 (ASCII here).
    std::string path() const { return std::string(path_.begin(), path_.end()); }

    // Creates the subkey (and those above it) and stores the value in it, the data as given.
    void set(const std::wstring& subkey, const std::wstring& name, DWORD type, const void* data, DWORD size) const
    {
        HKEY sub = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(key_, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(::RegSetValueExW(sub, name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        ::RegCloseKey(sub);
    }
    // A text with its closing zero, as programs store texts.
    void setText(const std::wstring& subkey, const std::wstring& name, DWORD type, const std::wstring& text) const
    {
        set(subkey, name, type, text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
    }
    void addKey(const std::wstring& subkey) const
    {
        HKEY sub = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(key_, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_SUCCESS);
        ::RegCloseKey(sub);
    }

private:
    std::wstring path_;
    HKEY key_ = nullptr;
};

std::string bytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }

TEST(Win32Registry, GivesEveryValueTypeAsStoredAndTextsInWindows1250)
{
    const TestKey key;
    const std::wstring sub = L"Hodnoty";
    const DWORD number = 0x01020304;
    const unsigned char binary[] = {0x00, 0xFF, 0x80, 0x0A};
    const wchar_t multi[] = L"a\0\u0161\0"; // "a", "š", and the list's closing zero
    const std::wstring unterminated = L"bez nuly";
    key.setText(sub, L"Text", REG_SZ, L"\u017Dilina \u2013 \u013Duboch\u0148a");  // Žilina – Ľubochňa
    key.setText(sub, L"Rozvinute\u013E\u0148", REG_EXPAND_SZ, L"%TEMP%\\\u0161"); // a name with ľ, ň
    key.set(sub, L"Bez nuly", REG_SZ, unterminated.data(), DWORD(unterminated.size() * sizeof(wchar_t)));
    key.setText(sub, L"Mimo", REG_SZ, L"\u03A9 \u00F1"); // Ω ñ: neither is in Windows-1250
    key.setText(sub, L"", REG_SZ, L"predvolen\u00E1");   // the key's default value
    key.setText(sub, L"Pr\u00E1zdny", REG_SZ, L"");
    key.set(sub, L"Cislo", REG_DWORD, &number, sizeof number);
    key.set(sub, L"Bajty", REG_BINARY, binary, sizeof binary);
    key.set(sub, L"Zoznam", REG_MULTI_SZ, multi, sizeof multi);

    const std::unique_ptr<RegistryKey> opened =
        Win32Registry().openKey(RegistryRoot::CurrentUser, key.path() + "\\Hodnoty");
    ASSERT_NE(opened, nullptr);

    using T = RegistryValueType;
    struct Case {
        std::string name; // Windows-1250
        T type;
        std::string data;
    };
    const Case cases[] = {
        {"Text", T::String, bytes("\x8Eilina \x96 \xBCuboch\xF2\x61\0", 18)},
        {"Rozvinute\xBE\xF2", T::ExpandString, bytes("%TEMP%\\\x9A\0", 9)},
        {"Mimo", T::String, bytes("? ?\0", 4)},
        {"", T::String, bytes("predvolen\xE1\0", 11)},
        {"Pr\xE1zdny", T::String, bytes("\0", 1)},
        {"Cislo", T::DWord, bytes("\x04\x03\x02\x01", 4)},
        {"Bajty", T::Binary, bytes(binary, sizeof binary)},
        {"Zoznam", T::MultiString, bytes(multi, sizeof multi)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value '" + c.name + "'");
        const std::optional<RegistryValue> value = opened->value(c.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, c.type);
        EXPECT_EQ(value->data, c.data);
    }
    EXPECT_FALSE(opened->value("Nie je").has_value());
    // A text stored without its zero: Windows gives its bytes as stored, Wine adds the zero.
    const std::optional<RegistryValue> unended = opened->value("Bez nuly");
    ASSERT_TRUE(unended.has_value());
    EXPECT_EQ(unended->type, T::String);
    EXPECT_TRUE(unended->data == "bez nuly" || unended->data == bytes("bez nuly\0", 9)) << unended->data;
    EXPECT_EQ(opened->readString("Bez nuly"), "bez nuly");
    // Names are found whatever their letter case.
    EXPECT_EQ(opened->value("TEXT")->data, cases[0].data);

    // As the mail component reads a text: up to its zero; a missing value is empty; a number fails.
    EXPECT_EQ(opened->readString("Text"), "\x8Eilina \x96 \xBCuboch\xF2\x61");
    EXPECT_EQ(opened->readString("Rozvinute\xBE\xF2"), "%TEMP%\\\x9A");
    EXPECT_EQ(opened->readString("Nie je"), "");
    EXPECT_THROW(opened->readString("Cislo"), RegistryError);
}

TEST(Win32Registry, OpensOnlyKeysThatExistUnderTheirOwnRoot)
{
    const TestKey key;
    key.addKey(L"Preteky \u010Cadca\\Ro\u010Dn\u00EDk"); // Preteky Čadca\Ročník
    const Win32Registry registry;
    const std::string base = key.path();

    EXPECT_NE(registry.openKey(RegistryRoot::CurrentUser, base + "\\Preteky \xC8\x61\x64\x63\x61\\Ro\xE8n\xEDk"),
              nullptr);
    EXPECT_NE(registry.openKey(RegistryRoot::CurrentUser, base + "\\PRETEKY \xC8\x41\x44\x43\x41"), nullptr);
    EXPECT_EQ(registry.openKey(RegistryRoot::CurrentUser, base + "\\Preteky Cadca"), nullptr);

    // Opening never creates: the missing key is still missing afterwards.
    EXPECT_EQ(registry.openKey(RegistryRoot::CurrentUser, base + "\\Chyba"), nullptr);
    HKEY probe = nullptr;
    EXPECT_EQ(::RegOpenKeyExW(key.handle(), L"Chyba", 0, KEY_READ, &probe), ERROR_FILE_NOT_FOUND);

    // The two roots are the two hives: the test's key is the user's, the system's control set the
    // machine's.
    EXPECT_EQ(registry.openKey(RegistryRoot::LocalMachine, base), nullptr);
    EXPECT_NE(registry.openKey(RegistryRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Control"), nullptr);
    EXPECT_EQ(registry.openKey(RegistryRoot::CurrentUser, "SYSTEM\\CurrentControlSet\\Control"), nullptr);
}

// HKEY_CURRENT_USER, for this process, is the test's key while the object lives, so that the mail
// component reads the real profile paths without touching a profile of the prefix's user.
class UserHiveInTestKey {
public:
    explicit UserHiveInTestKey(const TestKey& key)
    {
        if (::RegOverridePredefKey(HKEY_CURRENT_USER, key.handle()) != ERROR_SUCCESS)
            throw std::runtime_error("RegOverridePredefKey failed");
    }
    ~UserHiveInTestKey() { ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr); }
    UserHiveInTestKey(const UserHiveInTestKey&) = delete;
    UserHiveInTestKey& operator=(const UserHiveInTestKey&) = delete;
};

constexpr DWORD ProfileNumber = 1;
constexpr wchar_t ProfileWithZero[] = L"Prof\0il";

TEST(Win32Registry, TheMailComponentFindsTheDefaultProfileInEitherKey)
{
    const std::wstring first = L"Software\\Microsoft\\Windows Messaging Subsystem\\Profiles";
    const std::wstring second =
        L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
    struct Case {
        const char* name;
        void (*setUp)(const TestKey&, const std::wstring& first, const std::wstring& second);
        bool found;
        std::string profile; // Windows-1250
    };
    const Case cases[] = {
        {"a text in the first key",
         [](const TestKey& k, const std::wstring& f, const std::wstring&) {
             k.setText(f, L"DefaultProfile", REG_SZ, L"Po\u0161ta \u010Cadca"); // Pošta Čadca
         },
         true, "Po\x9Ata \xC8\x61\x64\x63\x61"},
        {"an expandable text in the second key only",
         [](const TestKey& k, const std::wstring&, const std::wstring& s) {
             k.setText(s, L"DefaultProfile", REG_EXPAND_SZ, L"Outlook %USERNAME%");
         },
         true, "Outlook %USERNAME%"},
        {"the first key decides",
         [](const TestKey& k, const std::wstring& f, const std::wstring& s) {
             k.setText(f, L"DefaultProfile", REG_SZ, L"prv\u00FD");
             k.setText(s, L"DefaultProfile", REG_SZ, L"druh\u00FD");
         },
         true, "prv\xFD"},
        {"the first key without the value: an empty name",
         [](const TestKey& k, const std::wstring& f, const std::wstring& s) {
             k.addKey(f);
             k.setText(s, L"DefaultProfile", REG_SZ, L"druh\u00FD");
         },
         true, ""},
        {"a number fails, also with a text in the second key",
         [](const TestKey& k, const std::wstring& f, const std::wstring& s) {
             k.set(f, L"DefaultProfile", REG_DWORD, &ProfileNumber, sizeof ProfileNumber);
             k.setText(s, L"DefaultProfile", REG_SZ, L"druh\u00FD");
         },
         false, ""},
        {"the text ends at its first zero",
         [](const TestKey& k, const std::wstring& f, const std::wstring&) {
             k.set(f, L"DefaultProfile", REG_SZ, ProfileWithZero, sizeof ProfileWithZero);
         },
         true, "Prof"},
        {"neither key", [](const TestKey&, const std::wstring&, const std::wstring&) {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestKey key;
        c.setUp(key, first, second);
        const UserHiveInTestKey redirected(key);
        std::string profile = "left over";
        EXPECT_EQ(GetDefaultProfile(Win32Registry(), profile), c.found);
        EXPECT_EQ(profile, c.profile);
    }
}

} // namespace
} // namespace torvena
