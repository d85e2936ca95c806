#pragma once
// Sizes on the Windows skin: every place and size of the form is given at 96 dots per inch and
// turned into the monitor's pixels by the window's current scale.
#include <windows.h>

namespace torvena::win32 {

class Scale {
public:
    explicit Scale(int dpi = 96) : dpi_(dpi) {}
    int dpi() const { return dpi_; }
    void setDpi(int dpi) { dpi_ = dpi > 0 ? dpi : 96; }
    // Pixels at this scale for `logical` pixels at 96 dpi.
    int px(int logical) const { return ::MulDiv(logical, dpi_, 96); }
    // Pixels at 96 dpi for `device` pixels at this scale.
    int logical(int device) const { return ::MulDiv(device, 96, dpi_); }

private:
    int dpi_;
};

// The dots per inch of the monitor that shows `window` (the system's setting where the system
// knows no per-monitor value, as before Windows 10).
int dpiOf(HWND window);

} // namespace torvena::win32
