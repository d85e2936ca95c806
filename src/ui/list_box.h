#pragma once
#include <QListWidget>
#include <functional>
#include <string>

#include "ui/controls.h"

namespace torvena {

// A list box of Windows-1250 lines. Each item keeps its original bytes, so reading a line back
// never depends on a round trip through Unicode.
class TListBox : public QListWidget, public IListBox {
    Q_OBJECT
public:
    // Orders two lines for a list that keeps its lines sorted.
    using LineLess = std::function<bool(const std::string&, const std::string&)>;

    explicit TListBox(QWidget* parent = nullptr);

    // From now on every added line goes to its sorted place.
    void setSorted(LineLess less) { less_ = std::move(less); }

    void addLine(const std::string& line) override;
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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LineLess less_;
};

} // namespace torvena
