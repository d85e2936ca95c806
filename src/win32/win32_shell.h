#pragma once
// The Windows shell behind the toolkit-free face.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/shell.h"

namespace torvena {

// Opens the target with ShellExecuteW and the verb "open", as the program associated with it would
// be started from Explorer, and tells the user when that did not happen.
class Win32Shell final : public Shell {
public:
    // Receives, as UTF-8, what the user must be told when the shell could not open a target; the
    // program shows it in its error box. Unset, it is dropped.
    using Failure = std::function<void(const std::string& text)>;

    explicit Win32Shell(Failure failure = {}) : failure_(std::move(failure)) {}

    // The window that the started program's windows and the shell's own belong to; null for none.
    void setOwner(HWND owner) { owner_ = owner; }

    // `target` is a path in UTF-8 or a link.
    void open(const std::string& target) override;

private:
    Failure failure_;
    HWND owner_ = nullptr;
};

// What the user is told, in Slovak and UTF-8, when ShellExecuteW gave `result` (32 or less) for
// the target.
std::string shellFailureText(const std::string& target, INT_PTR result);

} // namespace torvena
