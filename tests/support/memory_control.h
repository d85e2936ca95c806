#pragma once
// The control face of a control held in memory, for tests and fuzz targets: shown, usable, place,
// and the focus, which a group of controls shares through one FocusOwner.
#include "ui/control_faces.h"

namespace torvena::test {

// Which control of a window has the keyboard focus.
struct FocusOwner {
    const IControl* control = nullptr;
};

template <class Interface>
class MemoryControl : public Interface {
public:
    explicit MemoryControl(FocusOwner* focus = nullptr) : focus_(focus) {}

    void useFocus(FocusOwner& focus) { focus_ = &focus; }
    bool hasFocus() const { return focus_ != nullptr && focus_->control == this; }

    void setShown(bool shown) override { shown_ = shown; }
    bool isShown() const override { return shown_; }
    void takeFocus() override
    {
        if (focus_ != nullptr)
            focus_->control = this;
    }
    void setUsable(bool usable) override { usable_ = usable; }
    bool isUsable() const override { return usable_; }
    void setBounds(const Bounds& bounds) override { bounds_ = bounds; }
    Bounds bounds() const override { return bounds_; }

private:
    FocusOwner* focus_;
    bool shown_ = true;
    bool usable_ = true;
    Bounds bounds_;
};

} // namespace torvena::test
