/*
 * Hands a file or mail link to the Windows shell and words the failure when nothing was started.
 * Win32Shell::open looks up ShellExecuteW at run time, holds COM on the thread for the length of
 * the call, and keeps the call's result. A failing result goes through shellFailureText to the
 * failure callback, after COM has been let go.
 */
#include "win32/win32_shell.h"

#include <objbase.h>
#include <shellapi.h>

#include "win32/late_bound.h"
#include "win32/win32_text.h"

namespace torvena {

namespace {

// Searching backwards from position 0 tests the start of the text alone.
bool isMailLink(const std::string& target) { return target.rfind("mailto:", 0) == 0; }

// The phrase is set into the sentences below; a mail link is named only by its kind, a file by its
// path.
std::string what(const std::string& target)
{
    return isMailLink(target) ? "e-mailový odkaz (mailto)" : "súbor " + target;
}

// The shell may hand the target to a shell extension, which needs COM on the calling thread. A
// thread that already has it, in whichever model, keeps it as it is.
struct ComForTheShell {
    ComForTheShell()
    {
        static const auto initialise =
            win32::lateBound<decltype(::CoInitializeEx)>(win32::LateDll::Ole32, "CoInitializeEx");
        // S_FALSE, for a thread already in this model, counts as success and must be balanced too.
        // RPC_E_CHANGED_MODE is a failure, so the destructor then leaves COM alone.
        initialised = initialise && SUCCEEDED(initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    ~ComForTheShell()
    {
        static const auto uninitialise =
            win32::lateBound<decltype(::CoUninitialize)>(win32::LateDll::Ole32, "CoUninitialize");
        if (initialised)
            uninitialise();
    }
    ComForTheShell(const ComForTheShell&) = delete;
    ComForTheShell& operator=(const ComForTheShell&) = delete;
    bool initialised = false;
};

} // namespace

std::string shellFailureText(const std::string& target, INT_PTR result)
{
    switch (result) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        if (isMailLink(target))
            return "Poštový program, ktorý má otvárať e-mailové odkazy (mailto), sa nenašiel. Nastavte predvolený "
                   "poštový program a skúste to znova.";
        return "Nedá sa otvoriť " + what(target) + ": súbor sa nenašiel.";
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        if (isMailLink(target))
            return "Nie je nastavený poštový program: v systéme nie je program pre e-mailové odkazy (mailto). "
                   "Nastavte predvolený poštový program a skúste to znova.";
        return "V systéme nie je program, ktorý by otvoril " + what(target) + ".";
    case SE_ERR_ACCESSDENIED:
        return "Nedá sa otvoriť " + what(target) + ": prístup bol odmietnutý.";
    case 0:
    case SE_ERR_OOM:
        return "Program pre " + what(target) + " sa nepodarilo spustiť: nedostatok pamäte.";
    // Also reached when ShellExecuteW could not be looked up: open passes SE_ERR_DLLNOTFOUND, and
    // the text shows code 32.
    default:
        return "Program pre " + what(target) + " sa nepodarilo spustiť (ShellExecute vrátil kód " +
               std::to_string(result) + ").";
    }
}

void Win32Shell::open(const std::string& target)
{
    // The stored handle can outlive its window; the call then goes without an owner.
    const HWND owner = owner_ != nullptr && ::IsWindow(owner_) ? owner_ : nullptr;
    INT_PTR result = 0;
    {
        static const auto shellExecute =
            win32::lateBound<decltype(::ShellExecuteW)>(win32::LateDll::Shell32, "ShellExecuteW");
        // Lives to the end of this block, so COM is released before the failure callback runs.
        const ComForTheShell com;
        result = shellExecute
                     ? reinterpret_cast<INT_PTR>(shellExecute(owner, L"open", win32::wideFromUtf8(target).c_str(),
                                                              nullptr, nullptr, SW_SHOWNORMAL))
                     : INT_PTR(SE_ERR_DLLNOTFOUND);
    }
    // ShellExecuteW reports success by a value above 32: 2 (file not found) gives a message, 42
    // gives none.
    if (result <= 32 && failure_)
        failure_(shellFailureText(target, result));
}

} // namespace torvena
