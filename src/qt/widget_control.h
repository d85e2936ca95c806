#pragma once
// The toolkit-free control face of a Qt widget: shown, focus, usable, place.
#include <QWidget>

#include "ui/control_faces.h"

namespace torvena {

template <class Interface>
class WidgetControl : public Interface {
public:
    explicit WidgetControl(QWidget* widget = nullptr) : widget_(widget) {}

    void setShown(bool shown) override { widget_->setVisible(shown); }
    bool isShown() const override { return !widget_->isHidden(); }
    void takeFocus() override { widget_->setFocus(); }
    void setUsable(bool usable) override { widget_->setEnabled(usable); }
    bool isUsable() const override { return widget_->isEnabled(); }
    void setBounds(const Bounds& b) override { widget_->setGeometry(b.left, b.top, b.width, b.height); }
    Bounds bounds() const override
    {
        const QRect g = widget_->geometry();
        return {g.x(), g.y(), g.width(), g.height()};
    }

private:
    QWidget* widget_;
};

} // namespace torvena
