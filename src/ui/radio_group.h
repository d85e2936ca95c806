#pragma once
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace torvena {

// A framed group of radio buttons, one column; itemIndex() is the selected item or -1.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const { return buttons_->checkedId(); }
    void setItemIndex(int index);
    QAbstractButton* item(int index) const { return buttons_->button(index); }

private:
    QButtonGroup* buttons_;
};

} // namespace torvena
