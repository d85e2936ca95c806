#pragma once
#include <QPushButton>

namespace torvena {

// A push button that Enter presses as well as Space, as the desktop's buttons do when they have
// the focus. A held key presses it once. Its access key (Alt with the underlined letter) presses it
// at once, without the toolkit's animated click, which would act a tenth of a second later, and
// leaves the focus where it was.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(const QString& caption, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace torvena
