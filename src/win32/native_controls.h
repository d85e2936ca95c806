#pragma once
// The form's controls on Windows, as native windows behind the toolkit-free faces: list boxes that
// draw their Windows-1250 lines themselves, labels, the radio group, push buttons, the panel and
// the hidden look-up lists. Texts are kept as Windows-1250 bytes and shown through the wide API.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/win32_text.h"
#include "ui/control_faces.h"
#include "ui/sorted_lines.h"
#include "win32/dpi.h"
#include "win32/list_accessible.h"
#include "win32/window_control.h"

namespace torvena::win32 {

// Registers the window classes of this file (the panel); once per process.
void registerControlClasses(HINSTANCE instance);

// A list box of Windows-1250 lines, single selection, one line per item. The lines live in the
// shared lines (ui/sorted_lines.h), the native list holds only their number (a no-data list): a
// club or roster list of any length costs little more than its text. Each line is drawn by the
// list itself in the line font.
//
// The selected line is drawn as ui/list_look.h says, by whether the list has the focus. Typed
// characters go to the shared type-ahead (ui/sorted_lines.h). Assistive tools read the lines
// through the list's own accessible object (list_accessible.h).
class ListBox : public WindowControl<IListBox>, private SortedLines::Listener, private ListLinesSource {
public:
    using LineKey = SortedLines::LineKey;

    ListBox(HWND parent, int id, const Scale& scale, COLORREF background);

    void setSorted(LineKey key) { lines_.setSorted(std::move(key)); }
    // The font, the line's height and where in the line a text is drawn from (its cell's top).
    void setLineFont(HFONT font, int lineHeight, int textTop);

    void addLine(const std::string& line) override { lines_.add(line); }
    int lineCount() const override { return lines_.rows(); }
    std::string line(int index) const override { return lines_.lineAt(index); }
    int itemIndex() const override;
    void setItemIndex(int index) override;
    void beginUpdate() override { lines_.beginUpdate(); }
    void endUpdate() override;

    // Called by the window for the list's WM_DRAWITEM.
    void draw(const DRAWITEMSTRUCT& item) const;
    HBRUSH backgroundBrush() const { return brush_; }
    COLORREF background() const { return background_; }

    // The list's own events: a double click, and a key pressed while it has the focus (as its
    // virtual key code; Enter is 13).
    std::function<void()> onDblClick;
    std::function<void(int key)> onKeyDown;

    // The subclass procedure's work: true when the message was handled.
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The name assistive tools read for the list as a whole.
    void setAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }

private:
    // A row that comes in alone is inserted into the native list at once; rows that come in
    // during an update, or take their places as it ends, are counted in when it has ended.
    void insertingRows(int, int) override {}
    void insertedRows(int first, int count) override;
    void reordering() override {}
    void reordered() override {}

    int accessibleLineCount() const override { return lines_.rows(); }
    std::wstring accessibleLine(int row) const override;
    int accessibleCurrent() const override { return itemIndex(); }
    std::wstring accessibleListName() const override { return accessibleName_; }

    // A typed character: the line the type-ahead finds becomes the current one, as an arrow key
    // makes it.
    void typed(wchar_t character);

    COLORREF background_;
    HBRUSH brush_;
    HFONT font_ = nullptr;
    int textTop_ = 0;
    bool endingUpdate_ = false;
    bool focused_ = false; // between the list's WM_SETFOCUS and its WM_KILLFOCUS
    SortedLines lines_{this};
    TypeAhead typeAhead_;
    std::wstring accessibleName_;
    ListAccessibility accessibility_{handle(), *this};
};

// A label of fixed size with a Windows-1250 caption; "&" underlines the next character and "&&"
// shows one "&". The label draws itself, so that its access key moves no focus.
class Label : public WindowControl<ILabel> {
public:
    Label(HWND parent, int id, const Scale& scale, COLORREF colour);
    ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;
    const std::string& caption() const override { return caption_; }
    // What the caption shows is the label's window text too, which assistive tools read.
    void setCaption(const std::string& caption) override;
    void setFont(HFONT font);
    // The font the caption is drawn in: the label's, or a smaller one of its face when the caption
    // would not fit at its size.
    HFONT shownFont() const { return fitted_ ? fitted_ : font_; }
    void draw(const DRAWITEMSTRUCT& item) const;

private:
    void fit();

    std::string caption_;
    COLORREF colour_;
    HFONT font_ = nullptr;
    HFONT fitted_ = nullptr; // owned
};

// A framed group of radio buttons in one column: the frame with its caption and one button per
// item, siblings in the parent so that the dialog manager's arrows and Tab treat them as a group.
class RadioGroup : public IRadioGroup {
public:
    RadioGroup(HWND parent, int firstId, const Scale& scale, const wchar_t* caption,
               const std::vector<std::wstring>& items);

    // The items' distance from the frame's left edge, and the gap between an item's check mark and
    // its text, at 96 dpi; the width of an item's window in a frame of `bounds`.
    static constexpr int ItemIndent = 8;
    static constexpr int TextGap = 5;
    static int itemWidth(const Bounds& bounds, const Scale& scale) { return scale.px(bounds.width - 12); }

    int itemIndex() const override;
    void setItemIndex(int index);
    HWND frame() const { return frame_.handle(); }
    HWND item(int index) const { return items_.at(std::size_t(index)); }
    int itemCount() const { return int(items_.size()); }

    void setShown(bool shown) override;
    bool isShown() const override { return frame_.isShown(); }
    void takeFocus() override;
    void setUsable(bool usable) override;
    bool isUsable() const override { return frame_.isUsable(); }
    void setBounds(const Bounds& bounds) override;
    Bounds bounds() const override { return frame_.bounds(); }
    void place() const;

private:
    WindowControl<IControl> frame_;
    std::vector<HWND> items_;
    const Scale& scale_;
};

// A push button with a caption and a hint. Enter presses it while it has the focus, as Space does.
HWND createButton(HWND parent, int id, const wchar_t* caption);

// The panel: a raised frame around the grid and the buttons, which passes its children's
// notifications on to the window.
HWND createPanel(HWND parent, int id);

// The bevel: a sunken line.
HWND createBevel(HWND parent, int id);

} // namespace torvena::win32
