#pragma once
#include <QAccessible>
#include <QListView>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/control_faces.h"
#include "qt/fonts.h"
#include "ui/sorted_lines.h"
#include "qt/widget_control.h"

namespace torvena {

class ListLines;
class LineDelegate;

// A list box of Windows-1250 lines: the shared lines (ui/sorted_lines.h) behind a list model; the
// view asks for the few lines it shows.
class TListBox : public QListView, public WidgetControl<IListBox> {
    Q_OBJECT
public:
    using LineKey = SortedLines::LineKey;

    explicit TListBox(QWidget* parent = nullptr);
    ~TListBox() override;

    // The font the lines are drawn in; the program's line font unless set otherwise.
    void setLineFont(const LineFont& font);

    // From now on every added line goes to its sorted place.
    void setSorted(LineKey key);

    void addLine(const std::string& line) override;
    void beginUpdate() override;
    void endUpdate() override;
    int lineCount() const override;
    std::string line(int index) const override;
    int itemIndex() const override { return currentIndex().row(); }
    void setItemIndex(int index) override;

    // Where line `row` stands, for a pointer and the tests that act like one.
    int count() const { return lineCount(); }
    QModelIndex item(int row) const;
    QRect visualItemRect(const QModelIndex& index) const { return visualRect(index); }

    // Type-ahead: the characters typed go to the shared rule (ui/sorted_lines.h), timed by the key
    // event that brought them; the line found becomes current and selected, as an arrow key makes it.
    void keyboardSearch(const QString& search) override;

signals:
    // A double click anywhere in the list.
    void dblClick();
    // A key pressed while the list has the focus, as its virtual key code (13 for Enter).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

public:
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;

protected:
    // Every line is one line high and as wide as the list, one under another: where a line stands
    // follows from its row and the first row in view (the scroll bar's value, in lines), and the
    // toolkit's list layout, which walks every line of the list, is never run. Keys, scrolling and
    // the pointer behave as in the toolkit's own list of such lines.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The first line in view, and how many lines the view shows whole.
    int firstShown() const;
    int wholeLinesShown() const;
    // Tells assistive tools which line became current or selected.
    void announce(QAccessible::Event event, const QModelIndex& index);

    ListLines* lines_;
    LineDelegate* delegate_;
    bool clearing_ = false; // setItemIndex(-1) is taking the selection away
    TypeAhead typeAhead_;
    std::uint32_t keyTime_ = 0; // when the key being handled was pressed, in milliseconds
};

} // namespace torvena
