#pragma once
// A file name given as UTF-8, for std::filesystem and the file streams. On POSIX a name is its
// bytes, whatever they are, and stays so; on Windows the narrow constructor of path would read the
// name in the ANSI code page, so the name is handed over as UTF-8 explicitly.
#include <filesystem>
#include <string_view>

namespace torvena {

inline std::filesystem::path pathFromUtf8(std::string_view utf8)
{
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

} // namespace torvena
