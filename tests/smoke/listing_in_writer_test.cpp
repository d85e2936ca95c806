// The listing opened by the real word processor: LibreOffice Writer (soffice, headless) converts
// torvena.rtf to text and to PDF, and what it reads must be the listing, letter for letter, for a
// race whose texts hold every Slovak letter, a backslash and braces. The first page of the PDF is
// kept as a picture (listing.png among the screenshots, for the README).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <vector>

#include "data/entries_file.h"
#include "output/listing.h"
#include "rtf_text.h"
#include "output_fixtures.h"
#include "qt/cp1250.h"
#include "support/private_desktop.h"

namespace torvena::output_test {
namespace {

constexpr const char* SlovakLetters = "áäčďéíĺľňóôŕšťúýžÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ";

std::string cp(const char* utf8) { return toCp1250(QString::fromUtf8(utf8)); }
std::string padded(const std::string& s, std::size_t width) { return s + std::string(width - s.size(), ' '); }
std::string clubCode(const std::string& code) { return padded(code, 10); }
std::string discCode(const std::string& code) { return code.empty() ? code : std::string(3 - code.size(), ' ') + code; }

struct Athlete {
    const char *club, *name, *born, *disc;
};

// The race as its organiser wrote it (UTF-8), and the listing the program makes of it.
struct Race {
    const char* name = "2. Memoriál Ľudovíta Šťastného";
    const char* extra = "{Štadión \\ Dubeň}";
    const char* from = "14.06.2027";
    std::vector<std::array<const char*, 2>> clubs = {
        {"ZIL", "ŠK Žilina"}, {"TRN", "AK Slávia Trnava"}, {"BRE", "TJ Ďumbier Brezno"}, {"KLC", "TJ Kĺčovany"}};
    std::vector<std::array<const char*, 3>> disciplines = {
        {"1", "60 m", "mladší žiaci"},
        {"2", "skok do diaľky", "starší žiaci"},
        {"3", "päťboj {ženy}", "ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ"},
        {"4", "vrh guľou \\ 3 kg", "mladšie žiačky a dorastenky"},
    };
    std::vector<Athlete> athletes = {
        {"ZIL", "Ďurica Ján", "2011", "2"},   {"ZIL", "Šťastná Ľubica", "2010", "3"},
        {"TRN", "Vŕbová Lívia", "2012", "4"}, {"TRN", "Nový Móric", "2009", "1"},
        {"BRE", "Maďarová Éva", "2007", "1"}, {"BRE", "Bôrik Ďalibor", "2008", ""},
        {"KLC", "Lúčny Ivan", "2006", "2"},
    };
};

// The listing's lines as the user should see them.
std::vector<QString> expectedListing()
{
    const auto pad = [](const char* text, int width) { return QString::fromUtf8(text).leftJustified(width, u' ', true); };
    const auto entry = [&](const char* name, const char* born, const char* disc, const char* category) {
        QString line = QString(5, u' ') + pad(name, 20) + QString(3, u' ') + pad(born, 8) + QString(3, u' ');
        if (disc)
            line += pad(disc, 20) + QString(2, u' ') + pad(category, 30).left(18);
        return line;
    };
    const QString separator(79, u'-');
    return {
        QStringLiteral("2. Memoriál Ľudovíta Šťastného {Štadión \\ Dubeň}  14.06.2027"),
        QString(),
        QStringLiteral("Opis prihlášky"),
        QString(), separator, pad("AK Slávia Trnava", 40),
        entry("Nový Móric", "2009", "60 m", "mladší žiaci"),
        entry("Vŕbová Lívia", "2012", "vrh guľou \\ 3 kg", "mladšie žiačky a dorastenky"),
        QString(), separator, pad("ŠK Žilina", 40),
        entry("Ďurica Ján", "2011", "skok do diaľky", "starší žiaci"),
        entry("Šťastná Ľubica", "2010", "päťboj {ženy}", "ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ"),
        QString(), separator, pad("TJ Ďumbier Brezno", 40),
        entry("Bôrik Ďalibor", "2008", nullptr, nullptr),
        entry("Maďarová Éva", "2007", "60 m", "mladší žiaci"),
        QString(), separator, pad("TJ Kĺčovany", 40),
        entry("Lúčny Ivan", "2006", "skok do diaľky", "starší žiaci"),
    };
}

// Writes the race's entries file and its listing into `folder`; returns the listing's path.
std::string writeListing(const TempFolder& folder)
{
    const Race race;
    std::vector<EntryImage> entries;
    // As the program stores them: codes padded, the discipline's to the right.
    for (const Athlete& a : race.athletes)
        entries.push_back({clubCode(a.club), cp(a.name), padded(a.born, 8), discCode(a.disc)});
    writeFile(folder.file("odd_torvena.dat"),
               entriesFileImage(headerRecord(cp(race.name), cp(race.extra), race.from), entries));
    FakeValueList clubs, disciplines;
    for (const auto& [code, name] : race.clubs)
        clubs.appendLine(clubLine(code, cp(name)));
    for (const auto& [code, name, category] : race.disciplines)
        disciplines.appendLine(disciplineLine(code, cp(name), cp(category)));

    TRaceHeaderRec header{};
    EntriesFile file(systemFileApi(), folder.file("odd_torvena.dat"), header);
    file.open();
    EXPECT_TRUE(writeEntriesListing(systemFileApi(), folder.path(), file, clubs, disciplines));
    file.close();
    return folder.file(ListingFileName);
}

struct ProcessRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out, err;
    qint64 ms = 0;
    std::string said() const { return (out + err).toStdString(); }
};

// Runs the program in the test's private desktop, which the fixture holds.
ProcessRun run(const QString& program, const QStringList& args)
{
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    ProcessRun r;
    r.finished = p.waitForFinished(150000);
    if (!r.finished)
        p.kill();
    r.ms = clock.elapsed();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Converts the document with LibreOffice Writer into `format` in `out`, with a profile of its
// own under `work`, so that runs never share one (nor use the profile of the machine's user);
// returns the converted file's path.
std::string convert(const std::string& document, const char* format, const TempFolder& work, const char* extension)
{
    const QString profile = QString::fromStdString(work.file("profile"));
    const ProcessRun r = run("soffice",
                      {"-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--convert-to",
                       QString::fromLatin1(format), "--outdir", QString::fromStdString(work.file("out")),
                       QString::fromStdString(document)});
    EXPECT_TRUE(r.finished) << "soffice did not finish";
    EXPECT_EQ(r.exitCode, 0) << r.said();
    std::cout << "soffice --convert-to " << format << ": " << r.ms << " ms\n";
    return work.file(std::string("out/torvena.") + extension);
}

std::vector<QString> linesOf(QString text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    const QStringList lines = text.split(u'\n');
    return std::vector<QString>(lines.begin(), lines.end());
}

// The lines in UTF-8, which a failed comparison prints readably.
std::vector<std::string> utf8(const std::vector<QString>& lines)
{
    std::vector<std::string> out;
    for (const QString& line : lines)
        out.push_back(line.toStdString());
    return out;
}

class ListingInTheWordProcessor : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ProcessRun version = run("soffice", {"--version"});
        ASSERT_TRUE(version.finished && version.exitCode == 0)
            << "LibreOffice Writer (soffice) is needed: tools/setup.sh installs libreoffice-writer-nogui";
        listing = writeListing(folder);
        // The fixture holds every Slovak letter.
        QString all;
        for (const QString& line : expectedListing())
            all += line;
        for (const QChar letter : QString::fromUtf8(SlovakLetters))
            ASSERT_TRUE(all.contains(letter)) << QString(letter).toStdString();
    }

    // LibreOffice, poppler and fontconfig read the home, the XDG folders (a user's fonts and
    // settings among them) and the session bus: a desktop of the test's own.
    test::PrivateDesktop desktop;
    TempFolder folder, work;
    std::string listing;
};

TEST_F(ListingInTheWordProcessor, ReadsTheListingLetterForLetter)
{
    const std::string text = convert(listing, "txt:Text (encoded):UTF8", work, "txt");
    const std::optional<std::string> bytes = readFileIfPresent(text);
    ASSERT_TRUE(bytes) << "no " << text;
    const std::vector<QString> seen = linesOf(QString::fromUtf8(*bytes));
    EXPECT_EQ(utf8(seen), utf8(expectedListing()));

    // The program's own reader sees the same text.
    const RtfText own = readRtfText(*readFileIfPresent(listing));
    std::vector<QString> ownLines;
    for (const std::string& line : own.lines)
        ownLines.push_back(fromCp1250(line));
    EXPECT_EQ(utf8(ownLines), utf8(expectedListing()));
}

// On an A4 page every line stays one line, the 79 characters of a separator or a full entry line
// included: the PDF's text, line for line, holds the listing's words in the listing's order.
TEST_F(ListingInTheWordProcessor, PrintsOnA4WithoutWrappingALine)
{
    const std::string pdf = convert(listing, "pdf", work, "pdf");
    const ProcessRun info = run("pdfinfo", {QString::fromStdString(pdf)});
    ASSERT_EQ(info.exitCode, 0) << "pdfinfo (poppler-utils) is needed: " << info.said();
    const QString pages = QString::fromUtf8(info.out);
    EXPECT_TRUE(pages.contains(QStringLiteral("(A4)"))) << info.said();
    EXPECT_TRUE(pages.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.said();

    const ProcessRun text = run("pdftotext", {"-layout", "-enc", "UTF-8", QString::fromStdString(pdf), "-"});
    ASSERT_EQ(text.exitCode, 0) << text.said();
    std::vector<QString> printed, expected;
    for (const QString& line : linesOf(QString::fromUtf8(text.out)))
        if (!line.simplified().isEmpty())
            printed.push_back(line.simplified());
    for (const QString& line : expectedListing())
        if (!line.simplified().isEmpty())
            expected.push_back(line.simplified());
    EXPECT_EQ(utf8(printed), utf8(expected));

    // The page as the user sees it, down to below the last line.
    QDir().mkpath(QStringLiteral(TORVENA_SCREENSHOT_DIR));
    const ProcessRun png = run("pdftoppm", {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", "-x", "0", "-y", "0",
                                     "-W", "910", "-H", "560", QString::fromStdString(pdf),
                                     QStringLiteral(TORVENA_SCREENSHOT_DIR "/listing")});
    EXPECT_EQ(png.exitCode, 0) << png.said();
}

} // namespace
} // namespace torvena::output_test

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
