#include "platform/cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace torvena {

QString fromCp1250(std::string_view bytes)
{
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string toCp1250(const QString& text)
{
    QStringEncoder encoder("windows-1250", QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace torvena
