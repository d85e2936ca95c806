#include "qt/label.h"

#include "qt/cp1250.h"
#include "ui/form_layout.h"

namespace torvena {

TLabel::TLabel(QWidget* parent) : QLabel(parent), WidgetControl<ILabel>(this)
{
    setTextFormat(Qt::RichText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TLabel::setCaption(const std::string& caption)
{
    caption_ = caption;
    setText(displayText(fromCp1250(caption)));
    // Assistive tools read the label by what it shows: the race title, the club's name.
    setAccessibleName(fromCp1250(layout::shownCaption(caption)));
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
