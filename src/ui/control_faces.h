#pragma once
// What the editing and output layers need of the form's controls, without any toolkit type. Every
// text is a Windows-1250 byte string; the Qt controls in this folder implement these interfaces.
#include <optional>
#include <string>

namespace torvena {

// A control's place in its parent's client area, in pixels.
struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Bounds&) const = default;
};

// What every control of the form offers: being shown or hidden, the keyboard focus, being
// usable, and its place. isShown() is the control's own setting, whatever its parent shows.
class IControl {
public:
    virtual ~IControl() = default;
    virtual void setShown(bool shown) = 0;
    virtual bool isShown() const = 0;
    virtual void takeFocus() = 0;
    virtual void setUsable(bool usable) = 0;
    virtual bool isUsable() const = 0;
    virtual void setBounds(const Bounds& bounds) = 0;
    virtual Bounds bounds() const = 0;
};

// A label with a Windows-1250 caption ("&" marks the access key).
class ILabel : public IControl {
public:
    virtual const std::string& caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
};

// A group of radio buttons; itemIndex() is the selected item or -1.
class IRadioGroup : public IControl {
public:
    virtual int itemIndex() const = 0;
};

// A list box: one text line per item, single selection.
class IListBox : public IControl {
public:
    // Appends the line, or inserts it at its place when the list keeps its lines sorted.
    virtual void addLine(const std::string& line) = 0;
    virtual int lineCount() const = 0;
    // Throws ListIndexError when there is no line `index`.
    virtual std::string line(int index) const = 0;
    // -1 when nothing is selected.
    virtual int itemIndex() const = 0;
    virtual void setItemIndex(int index) = 0;
    // The selected line; throws ListIndexError(-1) when nothing is selected.
    std::string selectedLine() const { return line(itemIndex()); }
    // Between the two, added lines are gathered and take their places when the outermost
    // endUpdate() comes, each where addLine() alone would have put it. For filling a list that
    // keeps its lines sorted with many lines at once.
    virtual void beginUpdate() {}
    virtual void endUpdate() {}
};

// A hidden list of "key=value" lines in the order added; a look-up by key finds the first line
// whose key equals the given one, letter case ignored.
class IValueList {
public:
    virtual ~IValueList() = default;
    virtual void appendLine(const std::string& line) = 0;
    virtual int lineCount() const = 0;
    virtual std::string line(int index) const = 0;
    virtual std::optional<std::string> valueOf(const std::string& key) const = 0;
};

// A string grid: row 0 is the fixed header row, rows 1 .. rowCount()-1 hold data; four columns.
class IStringGrid : public IControl {
public:
    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    // Rows written beyond the row count are kept and appear when the count grows.
    virtual void setRowCount(int rows) = 0;
    virtual std::string cell(int col, int row) const = 0;
    virtual void setCell(int col, int row, const std::string& text) = 0;
    // The focused cell; its row is never the header row.
    virtual int row() const = 0;
    virtual int col() const = 0;
    virtual void setCurrentCell(int col, int row) = 0;
    // Moves every row below `row` up by one and drops the last row.
    virtual void deleteRow(int row) = 0;
    // The in-place cell editor opens on the focused cell.
    virtual void setEditorMode(bool on) = 0;
    // Between the two, cells change without the grid repainting each one as it changes: the rows
    // that changed are shown at once when the outermost endUpdate() comes. For refilling many rows.
    virtual void beginUpdate() {}
    virtual void endUpdate() {}
};

// Opens an update of a control now and closes it when the scope is left, however it is left.
template <class Control>
class UpdateScope {
public:
    explicit UpdateScope(Control& control) : control_(control) { control_.beginUpdate(); }
    ~UpdateScope() { control_.endUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    Control& control_;
};

} // namespace torvena
