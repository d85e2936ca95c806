#include "form_fixture.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

#include "platform/cp1250.h"

namespace torvena::test {

TempFolder::TempFolder()
{
    char templ[] = "/tmp/torvena-test-XXXXXX";
    const char* made = ::mkdtemp(templ);
    if (!made)
        throw std::runtime_error("cannot make a temporary folder");
    path_ = made;
}

TempFolder::~TempFolder()
{
    // Give back write bits a test may have taken away, then remove everything.
    QDir dir(QString::fromStdString(path_));
    ::chmod(path_.c_str(), 0700);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    dir.removeRecursively();
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string cp(const char* utf8) { return toCp1250(QString::fromUtf8(utf8)); }

RaceDescription smallRace()
{
    RaceDescription race;
    race.race = {"Jarná cena", "Žilina", "12.05.2027", "13.05.2027"};
    race.disciplines = {{"1", "100 m", "mladší žiaci"}, {"LJ", "skok do diaľky", "staršie žiačky"}};
    race.clubs = {{"ZIL", "ŠK Žilina"}, {"BA01", "AK Bratislava"}, {"TT", "Ľubochňa, TJ"}};
    race.athletes = {{"Novák Peter", "2010", "ZIL", 11},
                     {"Ďurica Ján", "2011", "ZIL", 12},
                     {"Kováčová Eva", "2010", "BA01", 21}};
    return race;
}

FormFixture::~FormFixture() { destroy(); }

void FormFixture::writeRace(const RaceDescription& race)
{
    std::string error;
    ASSERT_TRUE(writeRaceFolder(race, folder.path(), &error)) << error;
}

TfrmTorvena& FormFixture::create()
{
    if (!form_)
        form_ = std::make_unique<TfrmTorvena>(Services{files_, dialogs, shell, folder.path(), "Torvena"});
    return *form_;
}

TfrmTorvena& FormFixture::activate()
{
    TfrmTorvena& f = create();
    f.show();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_TRUE(f.activated());
    return f;
}

void FormFixture::destroy() { form_.reset(); }

} // namespace torvena::test
