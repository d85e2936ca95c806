#include "tool_run.h"

#include <windows.h>

#include "win32/win32_text.h"
#include "support/temp_folder.h"
#include "temp_folder.h"

namespace torvena::tools_test {

namespace {

std::wstring wide(const std::string& text) { return win32::wideFromUtf8(text); }

// One argument as CommandLineToArgvW reads it back: in quotes when it has a space, a tab or a
// quote (or is empty), a quote as \", and backslashes doubled where a quote follows them.
std::wstring quoted(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

std::wstring besideThisProgram(const std::string& name)
{
    if (name.find_first_of(":\\/") != std::string::npos)
        return wide(name);
    std::wstring self(MAX_PATH, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
    self.resize(n);
    return self.substr(0, self.find_last_of(L"\\/") + 1) + wide(name);
}

HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

ToolRun runTool(const std::string& program, const std::vector<std::string>& args)
{
    // The output goes to files, so that neither stream can fill up and stall the tool.
    TempFolder streams;
    const std::string outPath = streams.file("out"), errPath = streams.file("err");
    const HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = inheritable(wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);

    const std::wstring application = besideThisProgram(program);
    std::wstring commandLine = L"\"" + application + L"\"";
    for (const std::string& a : args)
        commandLine += L" " + quoted(wide(a));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(in);
    ::CloseHandle(out);
    ::CloseHandle(err);
    ToolRun r;
    if (!started)
        return r;
    DWORD code = 0;
    if (::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, INFINITE);
    } else if (::GetExitCodeProcess(process.hProcess, &code) && code < 0xC0000000u) {
        // 0xC0000000 and above are the system's exception codes: the tool crashed.
        r.exitCode = int(code);
        r.out = readFile(outPath);
        r.err = readFile(errPath);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return r;
}

} // namespace torvena::tools_test
