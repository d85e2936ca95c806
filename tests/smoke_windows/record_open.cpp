// Stands in for the programs the shell opens in the smoke test (the word processor for the listing,
// the mail client for a mailto link): appends each argument it was started with, as UTF-8, one
// per line, to the file that TORVENA_OPEN_RECORD names, and ends.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    const wchar_t* record = _wgetenv(L"TORVENA_OPEN_RECORD");
    if (!record)
        return 2;
    FILE* out = _wfopen(record, L"ab");
    if (!out)
        return 3;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const int n = ::WideCharToMultiByte(CP_UTF8, 0, arg.data(), int(arg.size()), nullptr, 0, nullptr, nullptr);
        std::string utf8(std::size_t(n), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, arg.data(), int(arg.size()), utf8.data(), n, nullptr, nullptr);
        std::fprintf(out, "%s\n", utf8.c_str());
    }
    std::fclose(out);
    return 0;
}
