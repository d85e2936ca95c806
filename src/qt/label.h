#pragma once
#include <QLabel>
#include <string>

#include "qt/widget_control.h"

namespace torvena {

// A label of fixed size that shows a Windows-1250 caption. A single "&" is not shown and
// underlines the character after it; "&&" shows one "&". What does not fit is cut.
class TLabel : public QLabel, public WidgetControl<ILabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    const std::string& caption() const override { return caption_; }
    void setCaption(const std::string& caption) override;

    // The caption as it is drawn: rich text with the access-key underline.
    static QString displayText(const QString& caption);

private:
    std::string caption_;
};

} // namespace torvena
