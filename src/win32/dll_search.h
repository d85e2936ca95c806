#pragma once
// Where the process looks for the DLLs it loads after its start.
//
// Torvena.exe is meant to be copied into the race folder, which other people's files fill: a DLL
// there must never be taken for one of the system's. So every DLL that the program or a library
// inside it loads by name comes from the system folder alone: neither the program's folder nor the
// working folder is searched. DLLs that a manifest names (the common controls 6) still come from
// the side-by-side store, and the system's own DLLs load as before.
#include <string>

namespace torvena::win32 {

// Restricts the process's DLL search to the system folder, for every later load by name. Call it
// first thing in the program. On a system that cannot restrict the search (Windows 7 without
// update KB2533623) the working folder at least is taken out of it. False when neither could be
// done.
bool searchDllsInTheSystemFolderOnly();

// The full path of a DLL of that name in the system folder ("C:\Windows\System32\NAME"); empty
// when the system folder is not known.
std::wstring systemDllPath(const std::wstring& name);

} // namespace torvena::win32
