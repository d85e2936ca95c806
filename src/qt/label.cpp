#include "qt/label.h"

#include "qt/cp1250.h"
#include "qt/fonts.h"
#include "ui/form_layout.h"

namespace torvena {

TLabel::TLabel(QWidget* parent) : QLabel(parent), WidgetControl<ILabel>(this)
{
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TLabel::setCaption(const std::string& caption)
{
    caption_ = caption;
    const QString text = fromCp1250(caption);
    const QString shown = fromCp1250(layout::shownCaption(caption));
    // A text that does not fit at the form's size is drawn smaller, as far as the form's smallest
    // size; what does not fit then is cut.
    setFont(fittedFormFont(shown, width(), font().bold()));
    // A caption without an access-key mark is drawn as plain text, which costs no text document;
    // one with a mark needs the underline.
    const bool marked = text.contains(u'&');
    setTextFormat(marked ? Qt::RichText : Qt::PlainText);
    setText(marked ? displayText(text) : text);
    // Assistive tools read the label by what it shows: the race title, the club's name.
    setAccessibleName(shown);
}

QString TLabel::shownText(const QString& caption)
{
    return QString::fromStdString(layout::shownCaption(caption.toStdString()));
}

QString TLabel::displayText(const QString& caption)
{
    QString html = QStringLiteral("<span style=\"white-space:pre\">");
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        if (c == u'&' && i + 1 < caption.size()) {
            ++i;
            c = caption[i];
            if (c != u'&') {
                html += QStringLiteral("<u>") + QString(c).toHtmlEscaped() + QStringLiteral("</u>");
                continue;
            }
        }
        html += QString(c).toHtmlEscaped();
    }
    html += QStringLiteral("</span>");
    return html;
}

} // namespace torvena
