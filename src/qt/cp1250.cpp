#include "qt/cp1250.h"

#include <unordered_map>

#include "platform/cp1250_table.h"

namespace torvena {

namespace {

// Windows-1250 gives every byte one character of its own (cp1250_table.h, written from the
// converter that QStringDecoder uses), so a text decodes byte by byte without opening a converter.
// The way back: each of the 256 characters to its byte.
const std::unordered_map<char16_t, char>& encodeTable()
{
    static const std::unordered_map<char16_t, char> table = [] {
        std::unordered_map<char16_t, char> t;
        for (int b = 0; b < 256; ++b)
            t.emplace(Cp1250Chars[std::size_t(b)], char(b));
        return t;
    }();
    return table;
}

} // namespace

QString fromCp1250(std::string_view bytes)
{
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes)
        *out++ = QChar(Cp1250Chars[static_cast<unsigned char>(c)]);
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
