#pragma once
// Functions of the system DLLs that only some actions need: the shell's (opening a file, the
// command line's words), COM's (the folder chooser, the shell's extensions) and accessibility's
// (a screen reader asking a list). Each DLL is loaded from the system folder at the first call of
// one of its functions and stays loaded, instead of at the program's start, where loading them
// all would cost every start what only some runs use.
#include <windows.h>

namespace torvena::win32 {

// The system DLLs the program binds late.
enum class LateDll { Shell32, Ole32, OleAut32, OleAcc };

// The address of `function` in `dll`, the DLL loaded at the first call; null when the DLL or the
// function is missing.
FARPROC lateBoundAddress(LateDll dll, const char* function);

// The same, typed as the function whose declaration the system's header gives:
//   static const auto shellExecute = lateBound<decltype(::ShellExecuteW)>(LateDll::Shell32, "ShellExecuteW");
template <typename Function>
Function* lateBound(LateDll dll, const char* function)
{
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(lateBoundAddress(dll, function)));
}

} // namespace torvena::win32
