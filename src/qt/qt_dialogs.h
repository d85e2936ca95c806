#pragma once
#include <QString>

#include "platform/dialogs.h"

namespace torvena {

// A part of a message, a path for one, that the box must not break across lines: the box breaks a
// long line wherever the text allows it, after a "/" and at a space as well, and a path broken
// inside reads as two. Its spaces become no-break spaces and an invisible word joiner (U+2060)
// stands between every two of its characters; it reads as before.
QString wholeOnOneLine(const QString& text);

// The desktop's own message boxes.
class QtDialogs final : public Dialogs {
public:
    void showError(const std::string& title, const std::string& text) override;
    void showErrorMessage(const std::string& caption, const std::string& text) override;
    void showInformation(const std::string& title, const std::string& text) override;
    bool askWhetherTo(const std::string& title, const std::string& text) override;
};

} // namespace torvena
