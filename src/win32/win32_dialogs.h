#pragma once
// The system's message boxes behind the toolkit-free face.
#include <windows.h>

#include "platform/dialogs.h"

namespace torvena {

// MessageBoxW with one OK button. With an owner window set, every box belongs to it and keeps the
// user from it until closed (application modal); without one, a box keeps the user from every
// window of the calling thread (task modal), so that no window of the program is left usable
// behind it either way.
class Win32Dialogs final : public Dialogs {
public:
    // The window the boxes belong to; null for none. A window that no longer exists counts as none.
    void setOwner(HWND owner) { owner_ = owner; }
    HWND owner() const { return owner_; }

    // The error icon; the system places the box over its owner.
    void showError(const std::string& title, const std::string& text) override;
    // The error icon; the box stands in the middle of the work area of the screen that holds its
    // owner (the primary screen without one), not over the owner.
    void showErrorMessage(const std::string& caption, const std::string& text) override;
    // The information icon; placed as showError's box.
    void showInformation(const std::string& title, const std::string& text) override;
    // The warning icon, Yes and No, No the default; placed as showError's box.
    bool askWhetherTo(const std::string& title, const std::string& text) override;

private:
    HWND owner_ = nullptr;
};

} // namespace torvena
