#include "data_text.h"

#include "platform/cp1250.h"

namespace torvena {

namespace {

bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void appendHex(QString& out, char16_t c)
{
    static const char digits[] = "0123456789ABCDEF";
    out += QLatin1String("\\x");
    out += QLatin1Char(digits[(c >> 4) & 0xF]);
    out += QLatin1Char(digits[c & 0xF]);
}

} // namespace

QString withVisibleControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (isControl(ch.unicode()))
            appendHex(out, ch.unicode());
        else
            out += ch;
    }
    return out;
}

QString quotedText(std::string_view cp1250)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : fromCp1250(cp1250)) {
        const char16_t c = ch.unicode();
        if (isControl(c))
            appendHex(out, c);
        else if (c == u'"' || c == u'\\')
            out += QLatin1Char('\\') + ch;
        else
            out += ch;
    }
    out += QLatin1Char('"');
    return out;
}

std::string quotedUtf8(std::string_view cp1250)
{
    return quotedText(cp1250).toStdString();
}

} // namespace torvena
