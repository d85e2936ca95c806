// Simple MAPI on Windows: the program's table on a real MAPI32.DLL, the recording one that lies
// in the system folder (tests/win32/recording_mapi32, put there by tests/win32/install_system_mapi32.sh),
// which writes down every call with every field it was handed. The texts must arrive in the
// system's ANSI code page, everything else as the program gave it; a DLL or an entry point that is
// not there yields 1. Beside this program lies a planted MAPI32.DLL, which writes into the same
// record that it was loaded: it never may be.
//
// Win32MapiSend runs in two ANSI code pages (windows.win32_services with Wine's default, Windows-1252,
// and windows.win32_services.ansi_1250); Win32MapiDisabled runs where Wine loads no MAPI32.DLL at
// all (windows.win32_services.without_mapi32); Win32DllSearch restricts this process's search for
// DLLs, for good, and runs on its own (windows.win32_services.dll_search).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/file_api.h"
#include "mail/send_mail.h"
#include "output/mail_handoff.h"
#include "win32/dll_search.h"
#include "win32/win32_text.h"
#include "win32/win32_mapi.h"
#include "support/memory_registry.h"
#include "support/temp_folder.h"

namespace torvena {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Call {
    std::string name;
    Fields fields;
    const std::string& operator[](const std::string& key) const
    {
        for (const auto& [k, v] : fields)
            if (k == key)
                return v;
        throw std::out_of_range("no field " + key + " in the record of " + name);
    }
};

std::wstring wide(const std::string& text) { return win32::wideFromUtf8(text); }

std::string utf8(const std::wstring& text) { return win32::utf8FromWide(text); }

// Bytes as the recorder writes a text: in quotes, \\ and \" escaped, other bytes outside
// printable ASCII as \xHH.
std::string quoted(const std::string& bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out + '"';
}

// The bytes of a recorded text.
std::string unquoted(const std::string& text)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        throw std::invalid_argument("not a recorded text: " + text);
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (text[i + 1] == 'x') {
            out += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[++i];
        }
    }
    return out;
}

std::string hex(const void* p)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

// The recording DLL's script and record for one test: the record file in a folder of its own, the
// results in the environment, which the DLL reads at every call.
class Recorder {
public:
    explicit Recorder(const wchar_t* logonResult = nullptr, const wchar_t* sendResult = nullptr)
        : record_(folder_.file("mapi.record"))
    {
        ::SetEnvironmentVariableW(L"TORVENA_MAPI_RECORD", wide(record_).c_str());
        ::SetEnvironmentVariableW(L"TORVENA_MAPI_LOGON_RESULT", logonResult);
        ::SetEnvironmentVariableW(L"TORVENA_MAPI_SEND_RESULT", sendResult);
    }
    ~Recorder()
    {
        ::SetEnvironmentVariableW(L"TORVENA_MAPI_RECORD", nullptr);
        ::SetEnvironmentVariableW(L"TORVENA_MAPI_LOGON_RESULT", nullptr);
        ::SetEnvironmentVariableW(L"TORVENA_MAPI_SEND_RESULT", nullptr);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<Call> calls() const
    {
        std::vector<Call> calls;
        std::ifstream in(std::filesystem::path(wide(record_)), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("  ", 0) != 0) {
                calls.push_back(Call{line, {}});
                continue;
            }
            const std::size_t is = line.find(" = ");
            if (calls.empty() || is == std::string::npos)
                throw std::runtime_error("a record line out of place: " + line);
            calls.back().fields.emplace_back(line.substr(2, is - 2), line.substr(is + 3));
        }
        return calls;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls())
            names.push_back(c.name);
        return names;
    }
    const test::TempFolder& folder() const { return folder_; }

private:
    test::TempFolder folder_;
    std::string record_;
};

// Whether the system folder's MAPI32.DLL is the recorder: it exports the five entry points and no
// other (Wine's own MAPI32, which it loads unless told to prefer the DLL file, has the whole
// interface, and its MAPISendMail may start the desktop's mail client).
testing::AssertionResult theRecorderIsMapi32()
{
    const HMODULE dll = ::LoadLibraryExW(win32::systemDllPath(L"MAPI32.DLL").c_str(), nullptr, 0);
    if (dll == nullptr)
        return testing::AssertionFailure() << "no MAPI32.DLL loads from the system folder";
    const bool recorder =
        ::GetProcAddress(dll, "MAPISendMail") != nullptr && ::GetProcAddress(dll, "MAPIAddress") == nullptr;
    ::FreeLibrary(dll);
    if (!recorder)
        return testing::AssertionFailure()
               << "the system folder's MAPI32.DLL is not the recorder: install it there "
                  "(tests/win32/install_system_mapi32.sh) and run with WINEDLLOVERRIDES=mapi32=n,b";
    return testing::AssertionSuccess();
}

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

std::wstring modulePath(HMODULE module)
{
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, n < MAX_PATH ? n : 0);
}

bool samePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

// The race folder of a test: a folder of its own with a planted MAPI32.DLL in it (a copy of the one
// beside this program), the working folder while it lives, as when the program is started there.
class PlantedRaceFolder {
public:
    explicit PlantedRaceFolder(const test::TempFolder& folder)
        : path_(wide(systemFileApi().fullPath(folder.path())))
    {
        wchar_t before[MAX_PATH];
        const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, before);
        previous_.assign(before, n < MAX_PATH ? n : 0);
        const std::wstring planted = folderOf(modulePath(nullptr)) + L"\\MAPI32.dll";
        planted_ = ::GetFileAttributesW(planted.c_str()) != INVALID_FILE_ATTRIBUTES &&
                   ::CopyFileW(planted.c_str(), (path_ + L"\\MAPI32.dll").c_str(), TRUE) &&
                   ::SetCurrentDirectoryW(path_.c_str());
    }
    ~PlantedRaceFolder() { ::SetCurrentDirectoryW(previous_.c_str()); }
    PlantedRaceFolder(const PlantedRaceFolder&) = delete;
    PlantedRaceFolder& operator=(const PlantedRaceFolder&) = delete;

    // Whether the planted DLL lies beside this program and in the race folder, the working folder.
    bool planted() const { return planted_; }

private:
    std::wstring path_;
    std::wstring previous_;
    bool planted_ = false;
};

constexpr const char* FirstProfileKey = "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles";
constexpr mapi::ULONG_PTR AppWindow = 0xA11CE;

MemoryRegistry withDefaultProfile(std::string_view name)
{
    MemoryRegistry registry;
    registry.setString(RegistryRoot::CurrentUser, FirstProfileKey, "DefaultProfile", name);
    return registry;
}

// The Slovak texts of these tests as the DLL receives them, by the ANSI code page: Windows-1250
// holds all of them; Windows-1252 has "á", "š", "ý", but not "ľ", "Č", "Ď", which become "?".
struct AnsiTexts {
    UINT codePage;
    const char* subject;   // mailSubject("ABC", "Veľká cena Čadce")
    const char* profile;   // "Pošta Čadca"
    const char* recipient; // "Ján Ďurica"
};
constexpr AnsiTexts AnsiCases[] = {
    {1250, "\"prihl\\xE1\\x9Aka ABC na Ve\\xBEk\\xE1 cena \\xC8adce\"", "\"Po\\x9Ata \\xC8adca\"",
     "\"J\\xE1n \\xCFurica\""},
    {1252, "\"prihl\\xE1\\x9Aka ABC na Ve?k\\xE1 cena ?adce\"", "\"Po\\x9Ata ?adca\"", "\"J\\xE1n ?urica\""},
};
// The expected texts of the ANSI code page this run has. A run that stands for a particular code
// page names it in TORVENA_TEST_ANSI_CODE_PAGE, and fails when Wine gave it another.
const AnsiTexts* ansiTexts()
{
    wchar_t expected[16];
    const DWORD n = ::GetEnvironmentVariableW(L"TORVENA_TEST_ANSI_CODE_PAGE", expected, DWORD(std::size(expected)));
    if (n > 0 && n < std::size(expected) && std::wcstoul(expected, nullptr, 10) != ::GetACP()) {
        ADD_FAILURE() << "the ANSI code page is " << ::GetACP() << ", not the one this run stands for";
        return nullptr;
    }
    for (const AnsiTexts& a : AnsiCases)
        if (a.codePage == ::GetACP())
            return &a;
    return nullptr;
}

// "Veľká cena Čadce", "Pošta Čadca" in Windows-1250.
const std::string Subject = mailSubject("ABC       ", "Ve\xBEk\xE1 cena \xC8\x61\x64\x63\x65");
const std::string Profile = "Po\x9Ata \xC8\x61\x64\x63\x61";

TEST(Win32MapiSend, TheProgramsHandOffReachesTheDllFieldByField)
{
    ASSERT_TRUE(theRecorderIsMapi32());
    const AnsiTexts* ansi = ansiTexts();
    if (ansi == nullptr)
        GTEST_SKIP() << "no expected texts for the ANSI code page " << ::GetACP();
    const Recorder recorder;
    const std::string entries = systemFileApi().fullPath(recorder.folder().file("odd_torvena.dat"));
    std::ofstream(std::filesystem::path(wide(entries))).put('\0');
    const MemoryRegistry registry = withDefaultProfile(Profile);
    LoadedMapiLibrary mapi(win32MapiLoader());

    EXPECT_EQ(handOverByMapi(mapi, registry, AppWindow, Subject, entries), 0u);

    const std::vector<Call> calls = recorder.calls();
    ASSERT_EQ(recorder.names(), (std::vector<std::string>{"MAPILogon", "MAPISendMail", "MAPILogoff"}));
    EXPECT_EQ(calls[0].fields, (Fields{{"ulUIParam", "0x0"},
                                       {"lpszProfileName", ansi->profile},
                                       {"lpszPassword", "null"},
                                       {"flFlags", "0x2"},
                                       {"ulReserved", "0"},
                                       {"lplhSession", "set"},
                                       {"*lplhSession", "0x5e55"},
                                       {"result", "0"}}));
    EXPECT_EQ(calls[1].fields, (Fields{{"lhSession", "0x0"},
                                       {"ulUIParam", "0xa11ce"},
                                       {"lpMessage", "set"},
                                       {"lpMessage.ulReserved", "0"},
                                       {"lpMessage.lpszSubject", ansi->subject},
                                       {"lpMessage.lpszNoteText", "\"\""},
                                       {"lpMessage.lpszMessageType", "null"},
                                       {"lpMessage.lpszDateReceived", "null"},
                                       {"lpMessage.lpszConversationID", "null"},
                                       {"lpMessage.flFlags", "0x0"},
                                       {"lpMessage.lpOriginator", "null"},
                                       {"lpMessage.nRecipCount", "1"},
                                       {"lpMessage.lpRecips", "set"},
                                       {"lpMessage.lpRecips[0].ulReserved", "0"},
                                       {"lpMessage.lpRecips[0].ulRecipClass", "1"},
                                       {"lpMessage.lpRecips[0].lpszName", "\"sem_napiste_mailovu_adresu\""},
                                       {"lpMessage.lpRecips[0].lpszAddress", "\"sem_napiste_mailovu_adresu\""},
                                       {"lpMessage.lpRecips[0].ulEIDSize", "0"},
                                       {"lpMessage.lpRecips[0].lpEntryID", "null"},
                                       {"lpMessage.nFileCount", "1"},
                                       {"lpMessage.lpFiles", "set"},
                                       {"lpMessage.lpFiles[0].ulReserved", "0"},
                                       {"lpMessage.lpFiles[0].flFlags", "0x0"},
                                       {"lpMessage.lpFiles[0].nPosition", "0xffffffff"},
                                       {"lpMessage.lpFiles[0].lpszPathName", quoted(entries)},
                                       {"lpMessage.lpFiles[0].lpszFileName", "\"odd_torvena.dat\""},
                                       {"lpMessage.lpFiles[0].lpFileType", "null"},
                                       {"flFlags", "0x9"},
                                       {"ulReserved", "0"},
                                       {"result", "0"}}));
    EXPECT_EQ(
        calls[2].fields,
        (Fields{
            {"lhSession", "0x5e55"}, {"ulUIParam", "0x0"}, {"flFlags", "0x0"}, {"ulReserved", "0"}, {"result", "0"}}));
}

TEST(Win32MapiSend, ResolvedRecordsGoBackToTheDllBeforeTheSendAndTheSessionEndsLast)
{
    ASSERT_TRUE(theRecorderIsMapi32());
    const AnsiTexts* ansi = ansiTexts();
    if (ansi == nullptr)
        GTEST_SKIP() << "no expected texts for the ANSI code page " << ::GetACP();
    const Recorder recorder(nullptr, L"1");
    const MemoryRegistry registry = withDefaultProfile("Outlook");
    LoadedMapiLibrary mapi(win32MapiLoader());
    TMAPIMail mail(AppWindow, mapi, registry);
    mail.setSubject("Prihl\xE1\x9Aky");
    mail.setResolveNames(true);
    mail.setEditDialog(false);
    mail.Recipients() = {"J\xE1n \xCFurica", "CC:org@preteky.sk"};

    EXPECT_FALSE(mail.Send()); // the mail client says the user cancelled
    EXPECT_EQ(mail.LastResult(), 1);

    const std::vector<Call> calls = recorder.calls();
    ASSERT_EQ(recorder.names(),
              (std::vector<std::string>{"MAPILogon", "MAPIResolveName", "MAPIFreeBuffer", "MAPIResolveName",
                                        "MAPIFreeBuffer", "MAPISendMail", "MAPILogoff"}));
    EXPECT_EQ(calls[1]["lpszName"], ansi->recipient);
    EXPECT_EQ(calls[3]["lpszName"], "\"org@preteky.sk\"");
    for (const int resolve : {1, 3}) {
        SCOPED_TRACE("resolve call " + std::to_string(resolve));
        EXPECT_EQ(calls[resolve]["lhSession"], "0x0");
        EXPECT_EQ(calls[resolve]["flFlags"], "0x0");
        EXPECT_EQ(calls[resolve + 1]["pv"], calls[resolve]["*lppRecip"]);
        EXPECT_EQ(calls[resolve + 1]["pv.known"], "yes");
    }
    // The DLL's record, in the ANSI code page, comes back as the DLL made it.
    const Call& send = calls[5];
    const std::string name = unquoted(ansi->recipient);
    EXPECT_EQ(send["lpMessage.lpRecips[0].ulRecipClass"], "1");
    EXPECT_EQ(send["lpMessage.lpRecips[0].lpszName"], ansi->recipient);
    EXPECT_EQ(send["lpMessage.lpRecips[0].lpszAddress"], quoted("SMTP:" + name));
    EXPECT_EQ(send["lpMessage.lpRecips[0].ulEIDSize"], std::to_string(4 + name.size()));
    EXPECT_EQ(send["lpMessage.lpRecips[0].lpEntryID[]"], quoted("EID:" + name));
    EXPECT_EQ(send["lpMessage.lpRecips[1].ulRecipClass"], "2");
    EXPECT_EQ(send["lpMessage.lpRecips[1].lpEntryID[]"], "\"EID:org@preteky.sk\"");
    EXPECT_EQ(send["lpMessage.lpszSubject"], "\"Prihl\\xE1\\x9Aky\"");
    EXPECT_EQ(send["lpMessage.nFileCount"], "0");
    EXPECT_EQ(send["lpMessage.lpFiles"], "null");
    EXPECT_EQ(send["flFlags"], "0x1");
    EXPECT_EQ(send["result"], "1");
    EXPECT_EQ(calls[6]["lhSession"], "0x5e55");
}

TEST(Win32MapiLoader, PassesEverythingButTheTextsAsItCame)
{
    ASSERT_TRUE(theRecorderIsMapi32());
    const Recorder recorder(L"3", L"17");
    LoadedMapiLibrary mapi(win32MapiLoader());
    char entryID[] = {'\x01', '\x00', '\x7F', '\xFF'};
    int fileType = 0;
    char org[] = "Org", orgAddress[] = "org@preteky.sk", a[] = "A", empty[] = "", subject[] = "S", type[] = "IPM.Note",
         date[] = "2005/06/01 10:00", path[] = "C:\\preteky\\a.dat";
    MapiRecipDesc originator{5, mapi::MAPI_ORIG, org, orgAddress, 0, nullptr};
    MapiRecipDesc recips[] = {{6, mapi::MAPI_BCC, a, nullptr, 4, entryID},
                              {0, mapi::MAPI_TO, nullptr, empty, 0, nullptr}};
    MapiFileDesc files[] = {{7, 0x2, 12, path, nullptr, &fileType}};
    MapiMessage message{9, subject, nullptr, type, date, empty, 0x4, &originator, 2, recips, 1, files};
    mapi::LHANDLE session = 0x77;

    EXPECT_EQ(mapi.MAPILogon(0xA11CE, nullptr, empty, 0x8002, 4, &session), 3u);
    EXPECT_EQ(session, 0x77u); // a failed logon hands out nothing
    EXPECT_EQ(mapi.MAPISendMail(0x5E55, AppWindow, &message, 0x9, 3), 17u);
    EXPECT_EQ(mapi.MAPISendMail(1, 2, nullptr, 4, 5), 17u);

    const std::vector<Call> calls = recorder.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].fields, (Fields{{"ulUIParam", "0xa11ce"},
                                       {"lpszProfileName", "null"},
                                       {"lpszPassword", "\"\""},
                                       {"flFlags", "0x8002"},
                                       {"ulReserved", "4"},
                                       {"lplhSession", "set"},
                                       {"result", "3"}}));
    EXPECT_EQ(calls[1].fields, (Fields{{"lhSession", "0x5e55"},
                                       {"ulUIParam", "0xa11ce"},
                                       {"lpMessage", "set"},
                                       {"lpMessage.ulReserved", "9"},
                                       {"lpMessage.lpszSubject", "\"S\""},
                                       {"lpMessage.lpszNoteText", "null"},
                                       {"lpMessage.lpszMessageType", "\"IPM.Note\""},
                                       {"lpMessage.lpszDateReceived", "\"2005/06/01 10:00\""},
                                       {"lpMessage.lpszConversationID", "\"\""},
                                       {"lpMessage.flFlags", "0x4"},
                                       {"lpMessage.lpOriginator", "set"},
                                       {"lpMessage.lpOriginator.ulReserved", "5"},
                                       {"lpMessage.lpOriginator.ulRecipClass", "0"},
                                       {"lpMessage.lpOriginator.lpszName", "\"Org\""},
                                       {"lpMessage.lpOriginator.lpszAddress", "\"org@preteky.sk\""},
                                       {"lpMessage.lpOriginator.ulEIDSize", "0"},
                                       {"lpMessage.lpOriginator.lpEntryID", "null"},
                                       {"lpMessage.nRecipCount", "2"},
                                       {"lpMessage.lpRecips", "set"},
                                       {"lpMessage.lpRecips[0].ulReserved", "6"},
                                       {"lpMessage.lpRecips[0].ulRecipClass", "3"},
                                       {"lpMessage.lpRecips[0].lpszName", "\"A\""},
                                       {"lpMessage.lpRecips[0].lpszAddress", "null"},
                                       {"lpMessage.lpRecips[0].ulEIDSize", "4"},
                                       {"lpMessage.lpRecips[0].lpEntryID", hex(entryID)},
                                       {"lpMessage.lpRecips[0].lpEntryID[]", "\"\\x01\\x00\\x7F\\xFF\""},
                                       {"lpMessage.lpRecips[1].ulReserved", "0"},
                                       {"lpMessage.lpRecips[1].ulRecipClass", "1"},
                                       {"lpMessage.lpRecips[1].lpszName", "null"},
                                       {"lpMessage.lpRecips[1].lpszAddress", "\"\""},
                                       {"lpMessage.lpRecips[1].ulEIDSize", "0"},
                                       {"lpMessage.lpRecips[1].lpEntryID", "null"},
                                       {"lpMessage.nFileCount", "1"},
                                       {"lpMessage.lpFiles", "set"},
                                       {"lpMessage.lpFiles[0].ulReserved", "7"},
                                       {"lpMessage.lpFiles[0].flFlags", "0x2"},
                                       {"lpMessage.lpFiles[0].nPosition", "0xc"},
                                       {"lpMessage.lpFiles[0].lpszPathName", "\"C:\\\\preteky\\\\a.dat\""},
                                       {"lpMessage.lpFiles[0].lpszFileName", "null"},
                                       {"lpMessage.lpFiles[0].lpFileType", hex(&fileType)},
                                       {"flFlags", "0x9"},
                                       {"ulReserved", "3"},
                                       {"result", "17"}}));
    EXPECT_EQ(calls[2].fields, (Fields{{"lhSession", "0x1"},
                                       {"ulUIParam", "0x2"},
                                       {"lpMessage", "null"},
                                       {"flFlags", "0x4"},
                                       {"ulReserved", "5"},
                                       {"result", "17"}}));
}

TEST(Win32MapiLoader, TheProcessWideTableReachesMapi32)
{
    ASSERT_TRUE(theRecorderIsMapi32());
    const Recorder recorder;
    EXPECT_EQ(win32MapiLibrary().MAPILogoff(0x77, AppWindow, 1, 2), 0u);
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MAPILogoff"});
    EXPECT_EQ(recorder.calls()[0]["lhSession"], "0x77");
}

TEST(Win32MapiLoader, LoadsAtTheFirstCallAndAMissingEntryPointYieldsOne)
{
    const Recorder recorder;
    const wchar_t* const dll = L"TorvenaMapiWithoutSend.dll";
    const std::string entries = systemFileApi().fullPath(recorder.folder().file("odd_torvena.dat"));
    {
        LoadedMapiLibrary mapi(win32MapiLoader(dll));
        EXPECT_EQ(::GetModuleHandleW(dll), nullptr);
        // The logon and the logoff are there; the send call is not, so nothing was handed over.
        EXPECT_EQ(handOverByMapi(mapi, withDefaultProfile("Outlook"), AppWindow, Subject, entries),
                  LoadedMapiLibrary::NotAvailable);
        EXPECT_NE(::GetModuleHandleW(dll), nullptr);
        EXPECT_EQ(mapi.MAPISendMail(0, 0, nullptr, 0, 0), LoadedMapiLibrary::NotAvailable);
    }
    EXPECT_EQ(::GetModuleHandleW(dll), nullptr); // unloaded with its last entry point
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"MAPILogon", "MAPILogoff"}));
}

// Every entry point of a table whose DLL did not load, and its record: nothing reaches any DLL.
void expectEveryEntryPointYieldsOne(MapiLibrary& mapi)
{
    MapiMessage message{};
    mapi::LHANDLE session = 0x77;
    MapiRecipDesc* resolved = nullptr;
    char name[] = "org";
    EXPECT_EQ(mapi.MAPILogon(0, nullptr, nullptr, 0, 0, &session), 1u);
    EXPECT_EQ(mapi.MAPILogoff(0x77, 0, 0, 0), 1u);
    EXPECT_EQ(mapi.MAPIResolveName(0, 0, name, 0, 0, &resolved), 1u);
    EXPECT_EQ(mapi.MAPIFreeBuffer(&message), 1u);
    EXPECT_EQ(mapi.MAPISendMail(0, 0, &message, 0, 0), 1u);
    EXPECT_EQ(session, 0x77u);
    EXPECT_EQ(resolved, nullptr);
}

TEST(Win32MapiLoader, ADllThatDoesNotLoadYieldsOneEverywhere)
{
    const Recorder recorder;
    LoadedMapiLibrary mapi(win32MapiLoader(L"TorvenaNoSuchMapi.dll"));
    expectEveryEntryPointYieldsOne(mapi);
    EXPECT_TRUE(recorder.calls().empty());
}

// Attachments whose path or name the ANSI code page cannot hold, in one send of the mail component:
// such a path goes in its short form, which still names the file, and such a name becomes the short
// form's last part.
TEST(Win32MapiPaths, APathTheAnsiCodePageCannotHoldGoesInItsShortForm)
{
    ASSERT_TRUE(theRecorderIsMapi32());
    const UINT acp = ::GetACP();
    if (acp != 1250 && acp != 1252)
        GTEST_SKIP() << "no expectations for the ANSI code page " << acp;
    const Recorder recorder;
    const std::wstring base = wide(systemFileApi().fullPath(recorder.folder().path())); // ASCII
    struct Case {
        const wchar_t* folder; // made in the base folder; null for none
        const wchar_t* file;   // made in that folder unless `exists` is false
        bool exists;
        bool shortPath;   // the path goes in its short form
        bool shortName;   // the display name is the short form's last part
        std::string held; // otherwise: the path after the base folder, in the ANSI code page
    };
    const bool cp1250 = acp == 1250;
    const Case cases[] = {
        // Ж is in neither code page.
        {L"preteky-\u0416", L"odd_torvena.dat", true, true, false, {}},
        // Č is in Windows-1250 only.
        {L"\u010Cadca-\u00E1", L"odd_torvena.dat", true, !cp1250, false,
         "\\\xC8\x61\x64\x63\x61-\xE1\\odd_torvena.dat"},
        {nullptr, L"prihl\u00E1\u0161ka-\u0416.dat", true, true, true, {}},
        // A file that is not there has no short form: "?" where the letter was.
        {L"chyba-\u0416", L"odd_torvena.dat", false, false, false, "\\chyba-?\\odd_torvena.dat"},
    };
    LoadedMapiLibrary mapi(win32MapiLoader());
    const MemoryRegistry noProfile;
    TMAPIMail mail(AppWindow, mapi, noProfile);
    std::vector<std::wstring> paths;
    for (const Case& c : cases) {
        std::wstring folder = base;
        if (c.folder != nullptr) {
            folder += L"\\" + std::wstring(c.folder);
            if (c.exists) {
                ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
            }
        }
        paths.push_back(folder + L"\\" + c.file);
        if (c.exists) {
            const HANDLE made = ::CreateFileW(paths.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(made, INVALID_HANDLE_VALUE);
            ::CloseHandle(made);
        }
        mail.Attachments().push_back(utf8(paths.back()));
    }
    EXPECT_TRUE(mail.Send());

    const std::vector<Call> calls = recorder.calls();
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MAPISendMail"});
    const std::string baseBytes = utf8(base);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(utf8(paths[i]));
        const std::string field = "lpMessage.lpFiles[" + std::to_string(i) + "].";
        const std::string path = unquoted(calls[0][field + "lpszPathName"]);
        const std::string name = unquoted(calls[0][field + "lpszFileName"]);
        if (c.shortPath) {
            wchar_t shortPath[MAX_PATH];
            const DWORD n = ::GetShortPathNameW(paths[i].c_str(), shortPath, MAX_PATH);
            ASSERT_GT(n, 0u);
            EXPECT_EQ(path, utf8(std::wstring(shortPath, n))); // 8.3 names are ASCII here
        } else {
            EXPECT_EQ(path, baseBytes + c.held);
        }
        // What the mail client gets names the very file, read in the ANSI code page.
        if (c.exists) {
            const HANDLE opened =
                ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            EXPECT_NE(opened, INVALID_HANDLE_VALUE);
            ::CloseHandle(opened);
        }
        EXPECT_EQ(name, c.shortName ? path.substr(path.rfind('\\') + 1) : std::string("odd_torvena.dat"));
    }
}

// The program is copied into the race folder, which other people's files fill: a MAPI32.DLL there
// (beside the program, and in the working folder) is never loaded, and the hand-off reaches the
// system's Simple MAPI with every field.
TEST(Win32MapiLoader, APlantedMapi32BesideTheProgramOrInTheWorkingFolderIsNeverLoaded)
{
    ASSERT_TRUE(theRecorderIsMapi32());
    const Recorder recorder;
    const test::TempFolder raceFolder;
    const PlantedRaceFolder race(raceFolder);
    ASSERT_TRUE(race.planted()) << "no planted MAPI32.DLL beside this program";
    const std::string entries = systemFileApi().fullPath(raceFolder.file("odd_torvena.dat"));
    std::ofstream(std::filesystem::path(wide(entries))).put('\0');
    LoadedMapiLibrary mapi(win32MapiLoader());

    EXPECT_EQ(handOverByMapi(mapi, withDefaultProfile("Outlook"), AppWindow, Subject, entries), 0u);

    ASSERT_EQ(recorder.names(), (std::vector<std::string>{"MAPILogon", "MAPISendMail", "MAPILogoff"}));
    EXPECT_EQ(recorder.calls()[1]["lpMessage.lpFiles[0].lpszPathName"], quoted(entries));
    const HMODULE loaded = ::GetModuleHandleW(L"MAPI32.DLL");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(samePath(modulePath(loaded), win32::systemDllPath(L"MAPI32.DLL"))) << utf8(modulePath(loaded));
}

// After the program's first step no DLL that anything loads by name comes from the program's folder
// or the working folder; the system's own DLLs, which the window and its dialogs need, still load.
TEST(Win32DllSearch, AfterTheStartEveryDllLoadedByNameComesFromTheSystemFolder)
{
    const Recorder recorder;
    const test::TempFolder raceFolder;
    const PlantedRaceFolder race(raceFolder);
    ASSERT_TRUE(race.planted()) << "no planted MAPI32.DLL beside this program";

    ASSERT_TRUE(win32::searchDllsInTheSystemFolderOnly());

    for (const wchar_t* name : {L"MAPI32.DLL", L"mapi32", L"comctl32.dll", L"oleacc.dll", L"comdlg32.dll",
                                L"shell32.dll", L"uxtheme.dll"}) {
        SCOPED_TRACE(utf8(name));
        const HMODULE module = ::LoadLibraryW(name);
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(samePath(folderOf(modulePath(module)), folderOf(win32::systemDllPath(L"x.dll"))))
            << utf8(modulePath(module));
        ::FreeLibrary(module);
    }
    // The planted DLL writes into the record when it loads.
    EXPECT_TRUE(recorder.calls().empty()) << recorder.names().front();
}

// Run where Wine loads no MAPI32.DLL (WINEDLLOVERRIDES=mapi32=), as on a system without a mail
// client's Simple MAPI.
TEST(Win32MapiDisabled, EveryEntryPointYieldsOneAndTheHandOffEndsAsTheFormExpects)
{
    const HMODULE loaded = ::LoadLibraryExW(win32::systemDllPath(L"MAPI32.DLL").c_str(), nullptr, 0);
    if (loaded != nullptr)
        ::FreeLibrary(loaded);
    ASSERT_EQ(loaded, nullptr) << "a MAPI32.DLL loads: run with WINEDLLOVERRIDES=mapi32=";
    const Recorder recorder;
    LoadedMapiLibrary mapi(win32MapiLoader());
    expectEveryEntryPointYieldsOne(mapi);
    expectEveryEntryPointYieldsOne(win32MapiLibrary());

    const std::string entries = systemFileApi().fullPath(recorder.folder().file("odd_torvena.dat"));
    // Without a default profile the send call is made and yields 1: nothing handed over, and the
    // form lets the user try again.
    EXPECT_EQ(handOverByMapi(mapi, MemoryRegistry(), AppWindow, Subject, entries), LoadedMapiLibrary::NotAvailable);
    // With one the logon yields 1, which the form's error box shows.
    try {
        handOverByMapi(mapi, withDefaultProfile("Outlook"), AppWindow, Subject, entries);
        ADD_FAILURE() << "the logon did not fail";
    } catch (const MapiError& e) {
        EXPECT_STREQ(e.what(), "MAPI Error 1: User cancelled request");
    }
    EXPECT_TRUE(recorder.calls().empty());
}

} // namespace
} // namespace torvena
