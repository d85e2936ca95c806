#include "platform/cp1250.h"

#include <QStringDecoder>
#include <array>
#include <unordered_map>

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

// The way back: each of the 256 characters to its byte.
const std::unordered_map<char16_t, char>& encodeTable()
{
    static const std::unordered_map<char16_t, char> table = [] {
        std::unordered_map<char16_t, char> t;
        for (int b = 0; b < 256; ++b) {
            const QString one = fromCp1250(std::string(1, char(b)));
            if (one.size() == 1)
                t.emplace(one.front().unicode(), char(b));
        }
        return t;
    }();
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

std::string utf8FromCp1250(std::string_view bytes)
{
    const QByteArray utf8 = fromCp1250(bytes).toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

namespace {
class QtCodePage final : public CodePage {
public:
    std::string utf8FromCp1250(std::string_view bytes) const override { return torvena::utf8FromCp1250(bytes); }
    std::string cp1250FromUtf8(std::string_view utf8) const override
    {
        return toCp1250(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
};
} // namespace

const CodePage& cp1250CodePage()
{
    static const QtCodePage codePage;
    return codePage;
}

std::string toCp1250(const QString& text)
{
    const auto& table = encodeTable();
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const auto found = table.find(c);
        if (found != table.end()) {
            bytes.push_back(found->second);
            continue;
        }
        // One "?" for a character outside the code page, also when it takes two UTF-16 units.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.push_back('?');
    }
    return bytes;
}

} // namespace torvena
