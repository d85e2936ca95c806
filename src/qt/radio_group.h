#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

#include "qt/widget_control.h"

namespace torvena {

// A framed group of radio buttons, one column; itemIndex() is the selected item or -1. The group
// is one tab stop: Tab lands on the selected item (the first while none is), and the arrow keys
// move the selection within the group.
class TRadioGroup : public QGroupBox, public WidgetControl<IRadioGroup> {
    Q_OBJECT
public:
    // The items' distance from the group's left edge.
    static constexpr int ItemIndent = 3;

    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const override { return buttons_->checkedId(); }
    void setItemIndex(int index);
    QAbstractButton* item(int index) const { return buttons_->button(index); }
    int itemCount() const { return int(buttons_->buttons().size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only the item that Tab should land on takes the focus from the keyboard.
    void placeTabStop();

    QButtonGroup* buttons_;
};

} // namespace torvena
