/*
 * Joins a recipient with a percent-encoded subject and body into one mailto: link.
 */
#include "platform/mailto.h"

#include <QByteArray>

#include "platform/cp1250.h"

namespace torvena {

namespace {
// Letters, digits and "-._~" stay bare; other bytes become %XX, so "a&b" gives "a%26b".
std::string encoded(const std::string& text)
{
    const QByteArray e = QByteArray::fromStdString(text).toPercentEncoding();
    return std::string(e.constData(), std::size_t(e.size()));
}
} // namespace

std::string mailtoLink(const std::string& recipient, const std::string& subject, const std::string& body)
{
    return "mailto:" + recipient + "?subject=" + encoded(subject) + "&Body=" + encoded(body);
}

} // namespace torvena
