#pragma once
#include <QPushButton>

namespace torvena {

// A push button that Enter presses as well as Space, as the desktop's buttons do when they have
// the focus. A held key presses it once.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace torvena
