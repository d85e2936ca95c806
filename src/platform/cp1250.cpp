#include "platform/cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace torvena {

namespace {

// Windows-1250 gives every byte one character of its own, so a text decodes byte by byte. The
// table of the 256 characters is taken once from the converter: opening the converter costs far
// more than decoding a line, and lines are decoded for every list item and every grid cell shown.
struct DecodeTable {
    std::array<char16_t, 256> chars{};
    bool byteForByte = true; // false if some byte did not decode to exactly one character

    DecodeTable()
    {
        QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString one = decoder.decode(QByteArrayView(&byte, 1));
            if (one.size() != 1)
                byteForByte = false;
            else
                chars[std::size_t(b)] = one.front().unicode();
        }
    }
};

const DecodeTable& decodeTable()
{
    static const DecodeTable table;
    return table;
}

} // namespace

QString fromCp1250(std::string_view bytes)
{
    const DecodeTable& table = decodeTable();
    if (!table.byteForByte) {
        QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
        return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    }
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(table.chars[static_cast<unsigned char>(c)]);
    return text;
}

std::string toCp1250(const QString& text)
{
    QStringEncoder encoder("windows-1250", QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace torvena
