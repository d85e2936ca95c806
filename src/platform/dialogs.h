#pragma once
#include <QString>

class QWidget;

namespace torvena {

// Modal message boxes. Tests put a recorder in place of the real one, so they never block.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The application's standard error box: the error icon and one OK button.
    virtual void showError(const QString& title, const QString& text) = 0;
    // A modal error message dialog centred on the screen that holds the main window, with the
    // error icon, its own caption and one OK button.
    virtual void showErrorMessage(const QString& caption, const QString& text) = 0;
    // A modal notice with the information icon and one OK button.
    virtual void showInformation(const QString& title, const QString& text) = 0;
};

// The desktop's own message boxes.
class QtDialogs final : public Dialogs {
public:
    void showError(const QString& title, const QString& text) override;
    void showErrorMessage(const QString& caption, const QString& text) override;
    void showInformation(const QString& title, const QString& text) override;
};

} // namespace torvena
