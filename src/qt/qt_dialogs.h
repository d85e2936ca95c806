#pragma once
#include "platform/dialogs.h"

namespace torvena {

// The desktop's own message boxes.
class QtDialogs final : public Dialogs {
public:
    void showError(const std::string& title, const std::string& text) override;
    void showErrorMessage(const std::string& caption, const std::string& text) override;
    void showInformation(const std::string& title, const std::string& text) override;
};

} // namespace torvena
