// Windows-1250 at the edge: decoding byte by byte from the table gives exactly what the code
// page converter gives for whole texts.
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <string>

#include "qt/cp1250.h"
#include "sort/letter_case.h"

namespace torvena {
namespace {

QString convertedWhole(const std::string& bytes)
{
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string everyByte()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(char(b));
    return bytes;
}

TEST(Cp1250, EachByteDecodesAsTheConverterDecodesIt)
{
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, char(b));
        EXPECT_EQ(fromCp1250(one), convertedWhole(one)) << "byte " << b;
    }
}

TEST(Cp1250, WholeTextsDecodeAsTheConverterDecodesThem)
{
    const std::string texts[] = {
        "",
        everyByte(),
        "\x8A\x9D\x61stn\xFD \xC8\x61\x64\x63\x61, \xBC\x75\x62ochn\xF2\x61", // Šťastný Čadca, Ľubochňa
        std::string("\x00\x81\xFF a\x00", 6),
    };
    for (const std::string& text : texts)
        EXPECT_EQ(fromCp1250(text), convertedWhole(text)) << text.size() << " bytes";
    EXPECT_EQ(fromCp1250("\x8A\x9D\x61stn\xFD"), QString::fromUtf8("Šťastný"));
}

TEST(Cp1250, EveryByteComesBackFromItsCharacter)
{
    EXPECT_EQ(toCp1250(fromCp1250(everyByte())), everyByte());
    EXPECT_EQ(toCp1250(QString::fromUtf8("Ž€ł")), "\x8E\x80\xB3");
}

TEST(Cp1250, ACharacterOutsideTheCodePageBecomesOneQuestionMark)
{
    const std::pair<const char*, std::string> cases[] = {
        {"Ł\u00F1a", "\xA3?a"},        // ñ is not in Windows-1250
        {"x\U0001F600y", "x?y"},        // outside the BMP: one mark for the pair
        {"\u0141\u0301", "\xA3?"},     // a combining accent alone
    };
    for (const auto& [utf8, bytes] : cases)
        EXPECT_EQ(toCp1250(QString::fromUtf8(utf8)), bytes) << utf8;
}

// The core's letter case of the code page (what type-ahead ignores) is Unicode's: two bytes are the
// same letter but for case exactly when their characters compare equal, case ignored.
TEST(Cp1250, TheCoreLetterCaseIsUnicodeLetterCase)
{
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const bool unicode = QString::compare(fromCp1250(std::string(1, char(a))), fromCp1250(std::string(1, char(b))),
                                                  Qt::CaseInsensitive) == 0;
            if (a >= 0x20 && b >= 0x20 && unicode != sameIgnoringCase(char(a), char(b)))
                ADD_FAILURE() << "bytes " << a << " and " << b << ": Unicode says " << unicode;
        }
}

} // namespace
} // namespace torvena
