#pragma once
// What a list box shows, for assistive tools (Microsoft Active Accessibility): the list answers
// WM_GETOBJECT with this object, whose children are its lines, each read by its text. A no-data
// list keeps no strings, so the system's own object of a list box knows no lines; everything about
// the list as a whole (its place, parent, state) comes from the system's object.
#include <windows.h>

#include <string>
#include <string_view>

namespace torvena::win32 {

// IAccessible's interface id. The import library's IID_IAccessible names a data export of
// oleacc.dll; linked without the import marker it is the address of a jump, not the id.
inline constexpr GUID AccessibleIid{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The list's side: its lines and its current line.
class ListLinesSource {
public:
    virtual int accessibleLineCount() const = 0;
    virtual std::wstring accessibleLine(int row) const = 0;
    virtual int accessibleCurrent() const = 0;
    virtual std::wstring accessibleListName() const = 0;

protected:
    ~ListLinesSource() = default;
};

class ListAccessible;

// Owned by the list: made on the first WM_GETOBJECT, cut off from the list when the list goes (a
// tool may hold the object longer than the window lives).
class ListAccessibility {
public:
    ListAccessibility(HWND list, const ListLinesSource& source) : list_(list), source_(source) {}
    ~ListAccessibility() { detach(); }
    ListAccessibility(const ListAccessibility&) = delete;
    ListAccessibility& operator=(const ListAccessibility&) = delete;

    // The answer to WM_GETOBJECT; false when the message asks for another object than the client.
    bool answer(WPARAM wParam, LPARAM lParam, LRESULT& result);
    void detach();

private:
    HWND list_;
    const ListLinesSource& source_;
    ListAccessible* object_ = nullptr;
};

} // namespace torvena::win32
