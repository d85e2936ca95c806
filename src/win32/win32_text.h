#pragma once
// The texts of the Windows services: the program's own encodings (UTF-8 for what the file system
// and the message boxes take, Windows-1250 for the data files' texts) to the system's UTF-16, and
// UTF-16 to the byte code page a narrow interface such as Simple MAPI expects.
#include <windows.h>

#include <string>
#include <string_view>

namespace torvena::win32 {

inline constexpr UINT CentralEuropean = 1250;

std::wstring wideFromBytes(UINT codePage, std::string_view bytes);
inline std::wstring wideFromUtf8(std::string_view utf8) { return wideFromBytes(CP_UTF8, utf8); }

// Never a best-fit look-alike: a character that the code page cannot hold becomes "?", and
// `*unheld`, when given, tells whether that happened.
std::string bytesFromWide(UINT codePage, std::wstring_view text, bool* unheld = nullptr);
inline std::string utf8FromWide(std::wstring_view text) { return bytesFromWide(CP_UTF8, text); }

// The data files' Windows-1250 bytes to UTF-16 and back ("?" for a character Windows-1250 does not
// have).
inline std::wstring wideFromCp1250(std::string_view bytes) { return wideFromBytes(CentralEuropean, bytes); }
inline std::string cp1250FromWide(std::wstring_view text) { return bytesFromWide(CentralEuropean, text); }

} // namespace torvena::win32
