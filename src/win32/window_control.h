#pragma once
// The toolkit-free control face of a native window: shown, focus, usable, place. The place is kept
// at 96 dpi, as the form gives it, and the window is put at the pixels of the current scale.
#include <windows.h>

#include "ui/control_faces.h"
#include "win32/dpi.h"

namespace torvena::win32 {

template <class Interface>
class WindowControl : public Interface {
public:
    WindowControl() = default;
    WindowControl(HWND window, const Scale& scale) : window_(window), scale_(&scale) {}

    HWND handle() const { return window_; }

    void setShown(bool shown) override { ::ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE); }
    bool isShown() const override { return (::GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }
    void takeFocus() override { ::SetFocus(window_); }
    void setUsable(bool usable) override { ::EnableWindow(window_, usable ? TRUE : FALSE); }
    bool isUsable() const override { return ::IsWindowEnabled(window_) != FALSE; }
    void setBounds(const Bounds& b) override
    {
        bounds_ = b;
        place();
    }
    Bounds bounds() const override { return bounds_; }

    // Puts the window at its place again, at the scale as it is now (after a change of monitor).
    void place() const
    {
        ::MoveWindow(window_, scale_->px(bounds_.left), scale_->px(bounds_.top), scale_->px(bounds_.width),
                     scale_->px(bounds_.height), TRUE);
    }

protected:
    const Scale& scale() const { return *scale_; }

private:
    HWND window_ = nullptr;
    const Scale* scale_ = nullptr;
    Bounds bounds_;
};

} // namespace torvena::win32
