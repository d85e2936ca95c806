// A MAPI32.DLL for tests: it stands where a mail client's Simple MAPI would, writes down every
// call with everything it was handed, and answers as the environment scripts it.
//
// TORVENA_MAPI_RECORD        the file each call's record is appended to (none: nothing is written)
// TORVENA_MAPI_LOGON_RESULT  what MAPILogon returns (default 0; a session is handed out on 0 only)
// TORVENA_MAPI_SEND_RESULT   what MAPISendMail returns (default 0)
//
// A record is the entry point's name on a line of its own, then one indented line per argument and
// per field that the argument points at, "  NAME = VALUE", and last the result:
//   null          a null pointer
//   set           a pointer given, its fields on the lines that follow
//   0x...         a handle, window, flag set or pointer value, in hexadecimal
//   decimal       a count, size, class, reserved value or result
//   "..."         a text (or an entry identifier's bytes) byte for byte: printable ASCII as it is,
//                 but \\ and \", every other byte as \xHH
// Records of a message, say, name its fields lpMessage.lpszSubject, lpMessage.lpRecips[0].lpszName,
// lpMessage.lpFiles[0].nPosition and so on, in the published order.
//
// MAPIResolveName succeeds for every name with a record of its own making (class MAPI_TO, the name,
// the address "SMTP:" and the name, the entry identifier "EID:" and the name), which MAPIFreeBuffer
// releases; a pointer that MAPIFreeBuffer does not know, or knows as released, gives
// MAPI_E_FAILURE.
//
// The records are the published ones of the system's own <mapi.h>, not the program's, so that a
// difference between the two layouts shows.
#include <windows.h>

#include <mapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <set>
#include <string>

namespace {

constexpr LHANDLE SessionHandedOut = 0x5E55;

std::wstring environment(const wchar_t* name)
{
    wchar_t buffer[1024];
    const DWORD n = ::GetEnvironmentVariableW(name, buffer, DWORD(std::size(buffer)));
    return n > 0 && n < std::size(buffer) ? std::wstring(buffer, n) : std::wstring();
}

ULONG scriptedResult(const wchar_t* name)
{
    const std::wstring value = environment(name);
    return value.empty() ? SUCCESS_SUCCESS : ULONG(std::wcstoul(value.c_str(), nullptr, 0));
}

std::string hex(ULONG_PTR value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string hex(const void* pointer) { return pointer == nullptr ? "null" : hex(reinterpret_cast<ULONG_PTR>(pointer)); }

std::string decimal(ULONG value) { return std::to_string(value); }

std::string quotedBytes(const char* bytes, std::size_t size)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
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

std::string text(const char* value) { return value == nullptr ? "null" : quotedBytes(value, std::strlen(value)); }

class Record {
public:
    explicit Record(const char* call) : text_(std::string(call) + "\n") {}

    void field(const std::string& name, const std::string& value) { text_ += "  " + name + " = " + value + "\n"; }

    void recipient(const std::string& name, const MapiRecipDesc& r)
    {
        field(name + ".ulReserved", decimal(r.ulReserved));
        field(name + ".ulRecipClass", decimal(r.ulRecipClass));
        field(name + ".lpszName", text(r.lpszName));
        field(name + ".lpszAddress", text(r.lpszAddress));
        field(name + ".ulEIDSize", decimal(r.ulEIDSize));
        field(name + ".lpEntryID", hex(r.lpEntryID));
        if (r.lpEntryID != nullptr)
            field(name + ".lpEntryID[]", quotedBytes(static_cast<const char*>(r.lpEntryID), r.ulEIDSize));
    }

    void file(const std::string& name, const MapiFileDesc& f)
    {
        field(name + ".ulReserved", decimal(f.ulReserved));
        field(name + ".flFlags", hex(ULONG_PTR(f.flFlags)));
        field(name + ".nPosition", hex(ULONG_PTR(f.nPosition)));
        field(name + ".lpszPathName", text(f.lpszPathName));
        field(name + ".lpszFileName", text(f.lpszFileName));
        field(name + ".lpFileType", hex(f.lpFileType));
    }

    void message(const std::string& name, const MapiMessage& m)
    {
        field(name + ".ulReserved", decimal(m.ulReserved));
        field(name + ".lpszSubject", text(m.lpszSubject));
        field(name + ".lpszNoteText", text(m.lpszNoteText));
        field(name + ".lpszMessageType", text(m.lpszMessageType));
        field(name + ".lpszDateReceived", text(m.lpszDateReceived));
        field(name + ".lpszConversationID", text(m.lpszConversationID));
        field(name + ".flFlags", hex(ULONG_PTR(m.flFlags)));
        field(name + ".lpOriginator", m.lpOriginator == nullptr ? "null" : "set");
        if (m.lpOriginator != nullptr)
            recipient(name + ".lpOriginator", *m.lpOriginator);
        field(name + ".nRecipCount", decimal(m.nRecipCount));
        field(name + ".lpRecips", m.lpRecips == nullptr ? "null" : "set");
        for (ULONG i = 0; m.lpRecips != nullptr && i < m.nRecipCount; ++i)
            recipient(name + ".lpRecips[" + decimal(i) + "]", m.lpRecips[i]);
        field(name + ".nFileCount", decimal(m.nFileCount));
        field(name + ".lpFiles", m.lpFiles == nullptr ? "null" : "set");
        for (ULONG i = 0; m.lpFiles != nullptr && i < m.nFileCount; ++i)
            file(name + ".lpFiles[" + decimal(i) + "]", m.lpFiles[i]);
    }

    // Appends the record to the file and gives back the result.
    ULONG result(ULONG value)
    {
        field("result", decimal(value));
        const std::wstring path = environment(L"TORVENA_MAPI_RECORD");
        if (path.empty())
            return value;
        const HANDLE out = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            ::WriteFile(out, text_.data(), DWORD(text_.size()), &written, nullptr);
            ::CloseHandle(out);
        }
        return value;
    }

private:
    std::string text_;
};

// A record MAPIResolveName hands out: one block that MAPIFreeBuffer releases.
struct Resolved {
    MapiRecipDesc record{};
    std::string name;
    std::string address;
    std::string entryID;
};

std::set<const void*>& handedOut()
{
    static std::set<const void*> records;
    return records;
}

} // namespace

extern "C" {

ULONG WINAPI MAPILogon(ULONG_PTR ulUIParam, LPSTR lpszProfileName, LPSTR lpszPassword, FLAGS flFlags, ULONG ulReserved,
                       LPLHANDLE lplhSession)
{
    Record record("MAPILogon");
    record.field("ulUIParam", hex(ulUIParam));
    record.field("lpszProfileName", text(lpszProfileName));
    record.field("lpszPassword", text(lpszPassword));
    record.field("flFlags", hex(ULONG_PTR(flFlags)));
    record.field("ulReserved", decimal(ulReserved));
    record.field("lplhSession", lplhSession == nullptr ? "null" : "set");
    const ULONG result = scriptedResult(L"TORVENA_MAPI_LOGON_RESULT");
    if (result == SUCCESS_SUCCESS && lplhSession != nullptr) {
        *lplhSession = SessionHandedOut;
        record.field("*lplhSession", hex(SessionHandedOut));
    }
    return record.result(result);
}

ULONG WINAPI MAPILogoff(LHANDLE lhSession, ULONG_PTR ulUIParam, FLAGS flFlags, ULONG ulReserved)
{
    Record record("MAPILogoff");
    record.field("lhSession", hex(lhSession));
    record.field("ulUIParam", hex(ulUIParam));
    record.field("flFlags", hex(ULONG_PTR(flFlags)));
    record.field("ulReserved", decimal(ulReserved));
    return record.result(SUCCESS_SUCCESS);
}

ULONG WINAPI MAPIResolveName(LHANDLE lhSession, ULONG_PTR ulUIParam, LPSTR lpszName, FLAGS flFlags, ULONG ulReserved,
                             lpMapiRecipDesc* lppRecip)
{
    Record record("MAPIResolveName");
    record.field("lhSession", hex(lhSession));
    record.field("ulUIParam", hex(ulUIParam));
    record.field("lpszName", text(lpszName));
    record.field("flFlags", hex(ULONG_PTR(flFlags)));
    record.field("ulReserved", decimal(ulReserved));
    record.field("lppRecip", lppRecip == nullptr ? "null" : "set");
    if (lppRecip == nullptr || lpszName == nullptr)
        return record.result(MAPI_E_FAILURE);
    auto* resolved = new Resolved;
    resolved->name = lpszName;
    resolved->address = "SMTP:" + resolved->name;
    resolved->entryID = "EID:" + resolved->name;
    resolved->record.ulRecipClass = MAPI_TO;
    resolved->record.lpszName = resolved->name.data();
    resolved->record.lpszAddress = resolved->address.data();
    resolved->record.ulEIDSize = ULONG(resolved->entryID.size());
    resolved->record.lpEntryID = resolved->entryID.data();
    handedOut().insert(&resolved->record);
    *lppRecip = &resolved->record;
    record.field("*lppRecip", hex(*lppRecip));
    return record.result(SUCCESS_SUCCESS);
}

ULONG WINAPI MAPIFreeBuffer(LPVOID pv)
{
    Record record("MAPIFreeBuffer");
    record.field("pv", hex(pv));
    const bool known = handedOut().erase(pv) == 1;
    record.field("pv.known", known ? "yes" : "no");
    if (!known)
        return record.result(MAPI_E_FAILURE);
    // The record is the first member of its block.
    delete reinterpret_cast<Resolved*>(pv);
    return record.result(SUCCESS_SUCCESS);
}

ULONG WINAPI MAPISendMail(LHANDLE lhSession, ULONG_PTR ulUIParam, lpMapiMessage lpMessage, FLAGS flFlags,
                          ULONG ulReserved)
{
    Record record("MAPISendMail");
    record.field("lhSession", hex(lhSession));
    record.field("ulUIParam", hex(ulUIParam));
    record.field("lpMessage", lpMessage == nullptr ? "null" : "set");
    if (lpMessage != nullptr)
        record.message("lpMessage", *lpMessage);
    record.field("flFlags", hex(ULONG_PTR(flFlags)));
    record.field("ulReserved", decimal(ulReserved));
    return record.result(scriptedResult(L"TORVENA_MAPI_SEND_RESULT"));
}

} // extern "C"
