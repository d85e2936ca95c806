#pragma once
#include <QCollatorSortKey>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/widget_control.h"

class QStyledItemDelegate;

namespace torvena {

// A list box of Windows-1250 lines. Each item keeps its original bytes, so reading a line back
// never depends on a round trip through Unicode.
class TListBox : public QListWidget, public WidgetControl<IListBox> {
    Q_OBJECT
public:
    // The order of a list that keeps its lines sorted: a line's sort key is made once, when the
    // line is added, and lines are ordered by their keys.
    using LineKey = std::function<QCollatorSortKey(const std::string& line)>;

    explicit TListBox(QWidget* parent = nullptr);

    // The font the lines are drawn in; the program's line font unless set otherwise.
    void setLineFont(const LineFont& font);

    // From now on every added line goes to its sorted place.
    void setSorted(LineKey key) { key_ = std::move(key); }

    void addLine(const std::string& line) override;
    void beginUpdate() override { ++batch_; }
    void endUpdate() override;
    int lineCount() const override { return count(); }
    std::string line(int index) const override;
    int itemIndex() const override { return currentRow(); }
    void setItemIndex(int index) override;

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
    struct Gathered {
        QCollatorSortKey key;
        std::string line;
    };
    // Inserts the line after every line whose key is not greater.
    void insertSorted(QCollatorSortKey key, const std::string& line);

    QStyledItemDelegate* delegate_;
    LineKey key_;
    // The sort keys of the lines, line for line, while the list keeps its lines sorted.
    std::vector<QCollatorSortKey> keys_;
    bool clearing_ = false;          // setItemIndex(-1) is taking the selection away
    int batch_ = 0;                  // open updates
    std::vector<Gathered> gathered_; // lines added during the update, in the order they came
};

} // namespace torvena
