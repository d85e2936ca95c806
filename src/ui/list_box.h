#pragma once
#include <QListView>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/widget_control.h"

namespace torvena {

class ListLines;
class LineDelegate;

// A list box of Windows-1250 lines. The lines are kept as their original bytes, back to back in
// one buffer behind a list model, so that reading a line back never depends on a round trip
// through Unicode and a list of a million lines costs little more than its text; the view asks
// for the few lines it shows.
class TListBox : public QListView, public WidgetControl<IListBox> {
    Q_OBJECT
public:
    // The order of a list that keeps its lines sorted: appends the line's sort key to `key`.
    // Comparing two keys byte by byte orders their lines; lines with equal keys keep the order
    // in which they came.
    using LineKey = std::function<void(std::string_view line, std::string& key)>;

    explicit TListBox(QWidget* parent = nullptr);
    ~TListBox() override;

    // The font the lines are drawn in; the program's line font unless set otherwise.
    void setLineFont(const LineFont& font);

    // From now on every added line goes to its sorted place.
    void setSorted(LineKey key) { key_ = std::move(key); }

    void addLine(const std::string& line) override;
    void beginUpdate() override { ++batch_; }
    void endUpdate() override;
    int lineCount() const override;
    std::string line(int index) const override;
    int itemIndex() const override { return currentIndex().row(); }
    void setItemIndex(int index) override;

    // Where line `row` stands, for a pointer and the tests that act like one.
    int count() const { return lineCount(); }
    QModelIndex item(int row) const;
    QRect visualItemRect(const QModelIndex& index) const { return visualRect(index); }

signals:
    // A double click anywhere in the list.
    void dblClick();
    // A key pressed while the list has the focus, as its virtual key code (13 for Enter).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the lines gathered during the update at their sorted places.
    void placeGathered();

    ListLines* lines_;
    LineDelegate* delegate_;
    LineKey key_;
    bool clearing_ = false; // setItemIndex(-1) is taking the selection away
    int batch_ = 0;         // open updates
};

} // namespace torvena
