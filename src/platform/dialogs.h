#pragma once
// Modal message boxes. Texts are UTF-8. Tests put a recorder in place of the real one, so they
// never block.
#include <string>

namespace torvena {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The application's standard error box: the error icon and one OK button.
    virtual void showError(const std::string& title, const std::string& text) = 0;
    // A modal error message dialog centred on the screen, with its own caption and one OK button.
    virtual void showErrorMessage(const std::string& caption, const std::string& text) = 0;
    // A modal notice with the information icon and one OK button.
    virtual void showInformation(const std::string& title, const std::string& text) = 0;
    // A modal question with the warning icon and the buttons Yes and No, No the default (Enter and
    // Escape answer No): true when the user answers Yes.
    virtual bool askWhetherTo(const std::string& title, const std::string& text) = 0;
};

} // namespace torvena
