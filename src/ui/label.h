#pragma once
#include <QLabel>
#include <string>

namespace torvena {

// A label of fixed size that shows a Windows-1250 caption. A single "&" is not shown and
// underlines the character after it; "&&" shows one "&". What does not fit is cut.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);

    // The caption as it is drawn: rich text with the access-key underline.
    static QString displayText(const QString& caption);

private:
    std::string caption_;
};

} // namespace torvena
