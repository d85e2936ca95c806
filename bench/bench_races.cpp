/*
 * Generates the race folders the benchmarks work on from a fixed pseudo-random sequence, so a
 * given size yields the same race each time. The RaceFolder constructor describes the race in
 * memory, has the organiser files written to two folders, and builds two entries files over the
 * same athletes, one in sittings and one scrambled. Both are held as bytes in the object and saved
 * beside the race, where a later run finds them and skips the generation. Restoring the entries
 * file and making work folders draw on those bytes. Sample and scratch folders are independent of
 * this.
 */
#include "bench_races.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <algorithm>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#include "data/entries_file.h"
#include "data/organiser_files.h"
#include "data/records.h"
#include "qt/cp1250.h"
#include "race_writer.h"

namespace torvena::bench {

namespace {

// The tables are UTF-8 and are indexed modulo their length, so adding or moving an element changes
// the generated races.
constexpr const char* Prefixes[] = {"AK", "TJ", "ŠK", "KAŠ", "MŠK", "AC", "ŠKP", "TJ Slávia", "AŠK", "TJ Slovan", "MAC"};
constexpr const char* Towns[] = {
    "Žilina",       "Košice",          "Bratislava",      "Trnava",         "Nitra",         "Prešov",
    "Banská Bystrica", "Trenčín",      "Martin",          "Poprad",         "Zvolen",        "Považská Bystrica",
    "Michalovce",   "Spišská Nová Ves", "Komárno",        "Levice",         "Humenné",       "Bardejov",
    "Liptovský Mikuláš", "Ružomberok", "Lučenec",         "Piešťany",       "Topoľčany",     "Čadca",
    "Dubnica",      "Rimavská Sobota", "Partizánske",     "Šaľa",           "Hlohovec",      "Senica",
    "Brezno",       "Nové Zámky",      "Malacky",         "Pezinok",        "Dunajská Streda", "Skalica",
    "Šamorín",      "Kežmarok",        "Stará Ľubovňa",   "Snina",          "Rožňava",       "Revúca",
    "Detva",        "Žiar nad Hronom", "Handlová",        "Prievidza",      "Bojnice",       "Myjava",
    "Sereď",        "Galanta"};
constexpr const char* MaleSurnames[] = {
    "Kováč",  "Horváth", "Varga",   "Tóth",    "Baláž",  "Szabó",  "Molnár", "Lukáč",  "Novák",   "Kollár",
    "Németh", "Polák",   "Šimko",   "Kučera",  "Marek",  "Hudák",  "Ďurica", "Čierny", "Žiak",    "Ľupták",
    "Mráz",   "Šťastný", "Krajčí",  "Ondruš",  "Gregor", "Blaho",  "Bartoš", "Zeman",  "Hruška",  "Mikuláš",
    "Beňo",   "Rusnák",  "Sloboda", "Jurík",   "Hlaváč", "Kráľ",   "Vlček",  "Bôrik",  "Mäsiar",  "Medveď"};
constexpr const char* MaleNames[] = {"Ján",   "Peter", "Martin", "Tomáš", "Michal", "Lukáš",   "Jakub", "Marek",
                                     "Juraj", "Ľubomír", "Ondrej", "Šimon", "Matúš", "Dávid", "Adam",  "Samuel"};
constexpr const char* FemaleNames[] = {"Eva",   "Zuzana", "Lucia",  "Katarína", "Mária",    "Jana",  "Simona", "Petra",
                                       "Ľudmila", "Žofia", "Dominika", "Natália", "Soňa", "Júlia", "Tímea",  "Lenka"};
constexpr const char* DisciplineNames[] = {
    "60 m",        "100 m",       "200 m",         "400 m",      "800 m",      "1500 m",
    "3000 m",      "60 m prek.",  "110 m prek.",   "skok do diaľky", "skok do výšky", "trojskok",
    "vrh guľou",   "hod oštepom", "hod diskom",    "skok o žrdi", "chôdza 3 km", "štafeta 4x100 m"};
constexpr const char* Categories[] = {"mladšie žiačky", "mladší žiaci", "staršie žiačky", "starší žiaci",
                                      "dorastenky",     "dorastenci",   "juniorky",       "juniori",
                                      "ženy",           "muži",         "veteráni 35+",   "veteránky 35+"};

// A fixed sequence, so that every run works on the same folders.
class Steps {
public:
    // Advances a 64-bit xorshift state and reduces it to 0 .. n - 1; `n` must not be 0. Every call
    // moves the one shared sequence on, so an added, dropped or reordered draw changes all data
    // generated after it.
    std::size_t below(std::size_t n)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return std::size_t(state_ % n);
    }
    template <class T>
    void shuffle(std::vector<T>& v)
    {
        // Works from the back: position i - 1 is swapped with one of 0 .. i - 1, itself included.
        // Three elements take below(3) and then below(2); an empty or single-element vector draws
        // nothing.
        for (std::size_t i = v.size(); i > 1; --i)
            {
            using std::swap;
            swap(v[i - 1], v[below(i)]);
        }
    }

private:
    // Must not be 0: shifts and xors of zero stay zero, and below() would return 0 for good.
    std::uint64_t state_ = 0x2027'0614'1500'0001ull;
};

template <class T, std::size_t N>
const char* pick(Steps& steps, const T (&list)[N])
{
    return list[steps.below(N)];
}

// A female form of a Slovak surname: Kováč -> Kováčová, Šťastný -> Šťastná, Krajčí stays.
QString femaleSurname(const QString& male)
{
    // Done on QString, where each of these accented letters is a single QChar, while in UTF-8 it
    // takes two bytes.
    if (male.endsWith(QChar(u'ý')))
        return male.left(male.size() - 1) + QChar(u'á');
    if (male.endsWith(QChar(u'í')))
        return male;
    // The final vowel gives way to the ending: Varga -> Vargová, Blaho -> Blahová.
    if (male.endsWith(QChar(u'o')) || male.endsWith(QChar(u'a')))
        return male.left(male.size() - 1) + QStringLiteral("ová");
    return male + QStringLiteral("ová");
}

std::string athleteName(Steps& steps)
{
    const QString surname = QString::fromUtf8(pick(steps, MaleSurnames));
    const QString name = steps.below(2) == 0
                             ? surname + ' ' + QString::fromUtf8(pick(steps, MaleNames))
                             : femaleSurname(surname) + ' ' + QString::fromUtf8(pick(steps, FemaleNames));
    // Counts characters, not bytes, so no accented letter is split. 20 is also the width of the
    // name in an entry record, where cp1250 takes one byte a character.
    return name.left(20).toStdString();
}

std::string base36(std::size_t n)
{
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    // Digits come out lowest first and are put in front. The loop runs at least once, so 0 gives
    // "0"; 36 gives "10" and 500 gives "DW" (13 * 36 + 32).
    do {
        s.insert(s.begin(), digits[n % 36]);
        n /= 36;
    } while (n);
    return s;
}

std::string leftPadded(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

// Cuts bytes, so text with accents has to be in a single-byte encoding before it gets here.
std::string cut(std::string s, std::size_t width)
{
    if (s.size() > width)
        s.resize(width);
    return s;
}

// An entry record as the program writes it: texts at their full widths, nothing else set.
void appendEntry(std::string& out, const RaceDescription::Athlete& a, const std::string& discCode)
{
    TEntryRec rec{};
    TEntryForm& e = rec.entry;
    e.AthleteNo.set(a.number);
    // The conversion comes first because the width of 20 counts cp1250 bytes; cutting the UTF-8
    // text would shorten accented names and could split a letter.
    e.AthleteName.assign(padded(cut(toCp1250(QString::fromStdString(a.name)), 20), 20));
    e.AthleteBorn.assign(padded(cut(a.born, 8), 8));
    e.ClubCode.assign(padded(a.club, 10));
    // Discipline codes are right-aligned, unlike the other texts: "1" is stored as two blanks and
    // "1".
    e.DiscCode.assign(leftPadded(discCode, 3));
    e.EntryActive = 1;
    // The record goes out as its bytes in memory, so the layout of TEntryRec is the layout of the
    // file.
    out.append(reinterpret_cast<const char*>(&rec), sizeof rec);
}

} // namespace

void writeWholeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // fclose belongs to the check: buffered bytes may reach the file only then, and a full disk
    // can show up that late.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

namespace {
// The entries files as generated, kept in the folder: their presence says the folder is complete.
constexpr const char* GeneratedEntries = "odd_torvena.generated";
constexpr const char* ScrambledEntries = "odd_torvena.scrambled";

// A file that cannot be opened gives an empty string, which the RaceFolder constructor takes as
// not generated yet.
std::string readWholeFile(const std::string& path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[1 << 16];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}
} // namespace

// Generating needs at least two clubs, one discipline and a `clubAthletes` above 0 and below
// `athletes`, because these counts serve as divisors or as ranges to draw from.
RaceFolder::RaceFolder(const std::string& root, const RaceSize& size)
    : size_(size), path_(root + "/" + size.name), startPath_(root + "/" + size.name + "-start")
{
    entries_ = readWholeFile(path_ + "/" + GeneratedEntries);
    scrambled_ = readWholeFile(path_ + "/" + ScrambledEntries);
    // The folder is recognised by its name and these two files alone. After a change to a size's
    // counts or to the generator, a kept folder must be deleted to be generated anew.
    if (!entries_.empty() && !scrambled_.empty()) {
        restoreEntries();
        return;
    }
    Steps steps;
    RaceDescription race;
    race.race = {"Majstrovstvá Slovenska", "Štadión Dubnica", "14.06.2027", "15.06.2027"};

    // Codes count from 1 in base 36, so they are distinct and stay within the three characters of
    // an entry's code up to 46,655 disciplines; the 1,000th is "RS".
    for (std::size_t i = 0; i < size.disciplines; ++i)
        race.disciplines.push_back({base36(i + 1), pick(steps, DisciplineNames), pick(steps, Categories)});

    // The chosen club and every other one, in no particular order in the file.
    race.clubs.push_back({ChosenClubCode, "Žilina, AK"});
    const std::size_t perTown = std::size(Prefixes) * std::size(Towns);
    // The prefix changes fastest, then the town. With 11 prefixes and 50 towns the pairs run out
    // after 550 clubs, and a number then keeps the names apart: 11 is "AK Košice", 561 is "AK
    // Košice 1".
    for (std::size_t i = 1; i < size.clubs; ++i) {
        std::string name = std::string(Prefixes[i % std::size(Prefixes)]) + " " +
                           Towns[(i / std::size(Prefixes)) % std::size(Towns)];
        if (i >= perTown)
            name += " " + std::to_string(i / perTown);
        char code[24];
        std::snprintf(code, sizeof code, "K%06zu", i);
        race.clubs.push_back({code, name});
    }
    steps.shuffle(race.clubs);

    // The chosen club's athletes scattered among all the others.
    std::vector<char> ofClub(size.athletes, 0);
    // Setting exactly `clubAthletes` flags and shuffling them gives the exact count at random
    // places, which a separate draw for each athlete would only approximate.
    for (std::size_t i = 0; i < size.clubAthletes; ++i)
        ofClub[i] = 1;
    steps.shuffle(ofClub);
    std::vector<std::size_t> clubAthletes, otherAthletes;
    for (std::size_t i = 0; i < size.athletes; ++i) {
        RaceDescription::Athlete a;
        a.name = athleteName(steps);
        a.born = std::to_string(1975 + steps.below(42));
        a.number = std::int32_t(100'000 + i);
        if (ofClub[i]) {
            a.club = ChosenClubCode;
            clubAthletes.push_back(i);
        } else {
            char code[24];
            // Gives 1 .. clubs - 1, the numbers used for the club codes above. Both formats must
            // stay the same, or athletes would belong to clubs that are not in the club file.
            std::snprintf(code, sizeof code, "K%06zu", 1 + steps.below(size.clubs - 1));
            a.club = code;
            otherAthletes.push_back(i);
        }
        race.athletes.push_back(std::move(a));
    }

    std::string error;
    if (!writeRaceFolder(race, path_, &error) || !writeRaceFolder(race, startPath_, &error))
        throw std::runtime_error(error);

    // The entries as they come about: a club's user enters athletes in sittings, going down the
    // roster, which is in name order, and adds an athlete once per discipline; the sittings of all
    // clubs follow each other in the file. The chosen club's athletes each have several entries
    // and their entries span many sittings; every other club entered in one sitting. All active.
    const auto byName = [&](std::size_t a, std::size_t b) {
        return std::tie(race.athletes[a].name, race.athletes[a].born) < std::tie(race.athletes[b].name, race.athletes[b].born);
    };
    std::vector<std::vector<std::size_t>> sittings;
    {
        std::vector<std::size_t> club = clubAthletes;
        std::sort(club.begin(), club.end(), byName);
        // 20,000 entries for 5,000 athletes make 4 each. The division drops a remainder, so
        // `clubEntries` should be a multiple of `clubAthletes`; with 0 entries the chosen club
        // gets no sitting at all.
        const std::size_t perAthlete = size.clubEntries / size.clubAthletes;
        std::vector<std::size_t> entered;
        for (std::size_t a : club)
            entered.insert(entered.end(), perAthlete, a);
        for (std::size_t at = 0; at < entered.size();) {
            // A sitting takes 50 to 500 entries, the last one whatever is left. The cut falls
            // anywhere, so one athlete's entries may continue in the next sitting.
            const std::size_t n = std::min(entered.size() - at, 50 + steps.below(451));
            sittings.emplace_back(entered.begin() + std::ptrdiff_t(at), entered.begin() + std::ptrdiff_t(at + n));
            at += n;
        }
        // An ordered map, so that the sittings are collected in the same order in every run before
        // they are shuffled.
        std::map<std::string, std::vector<std::size_t>> otherClubs;
        for (std::size_t i = size.clubEntries; i < size.entries; ++i) {
            const std::size_t a = otherAthletes[steps.below(otherAthletes.size())];
            otherClubs[race.athletes[a].club].push_back(a);
        }
        for (auto& [code, athletes] : otherClubs) {
            std::sort(athletes.begin(), athletes.end(), byName);
            sittings.push_back(std::move(athletes));
        }
        // Only whole sittings change places; inside each one the name order remains.
        steps.shuffle(sittings);
    }
    std::vector<std::size_t> inSittings;
    for (const auto& sitting : sittings)
        inSittings.insert(inSittings.end(), sitting.begin(), sitting.end());
    std::vector<std::size_t> scrambled = inSittings;
    steps.shuffle(scrambled);

    // The header fills one record of the same type as the entries, so a file of 100,000 entries
    // has 100,001 records.
    TEntryRec header{};
    header.header.RaceName.assign(toCp1250(QString::fromStdString(race.race.name)));
    header.header.RaceExtra.assign(toCp1250(QString::fromStdString(race.race.extra)));
    header.header.RaceFrom.assign(race.race.from);
    // The discipline is drawn while each entry is appended, so the order in which the two files
    // are built is part of the fixed sequence.
    for (auto [order, athletes] : {std::pair{&entries_, &inSittings}, std::pair{&scrambled_, &scrambled}}) {
        order->append(reinterpret_cast<const char*>(&header), sizeof header);
        for (std::size_t a : *athletes)
            appendEntry(*order, race.athletes[a], race.disciplines[steps.below(race.disciplines.size())].code);
    }
    restoreEntries();
    // Written last, since a later run takes these two files as the sign of a finished folder; a
    // run stopped before this point is simply generated again.
    writeWholeFile(path_ + "/" + GeneratedEntries, entries_);
    writeWholeFile(path_ + "/" + ScrambledEntries, scrambled_);
}

void RaceFolder::restoreEntries() const { writeWholeFile(path_ + "/" + EntriesFileName, entries_); }

// `purpose` becomes part of the folder's name. A second call with the same one deletes the earlier
// folder, so cases that stay open side by side need different purposes.
std::string RaceFolder::workFolder(const std::string& purpose, EntryOrder order) const
{
    const std::string folder = path_ + "-" + purpose;
    QDir(QString::fromStdString(folder)).removeRecursively();
    if (!QDir().mkpath(QString::fromStdString(folder)))
        throw std::runtime_error("cannot create " + folder);
    for (const char* name : {RaceHeaderFileName, DisciplineFileName, ClubFileName, RosterFileName}) {
        const QString from = QString::fromStdString(path_ + "/" + name);
        // QFile::copy does not overwrite, which is why the old folder is removed first.
        if (!QFile::copy(from, QString::fromStdString(folder + "/" + name)))
            throw std::runtime_error("cannot copy " + from.toStdString());
    }
    // Taken from memory, so changes a case has made to the entries file in path() do not carry
    // over.
    writeWholeFile(folder + "/" + EntriesFileName, order == EntryOrder::Sittings ? entries_ : scrambled_);
    return folder;
}

std::string writeSampleFolder(const std::string& root)
{
    const std::string path = root + "/sample";
    // The roster file's presence is enough to reuse the folder; its content is not compared with
    // the sample race.
    if (QFile::exists(QString::fromStdString(path + "/vd06.dat")))
        return path;
    std::string error;
    if (!writeRaceFolder(sampleRace(), path, &error))
        throw std::runtime_error(error);
    return path;
}

ScratchFolder::ScratchFolder()
{
    // In memory where the system has a memory file system for it: a change's sync to the disk then
    // costs the case and its floor alike next to nothing, instead of what the disk, shared with
    // every other program on the machine, happens to take at that moment.
    const std::string under = QDir("/dev/shm").isReadable() && ::access("/dev/shm", W_OK) == 0
                                  ? std::string("/dev/shm")
                                  : QDir::tempPath().toStdString();
    std::string pattern = under + "/torvena-bench-XXXXXX";
    // mkdtemp replaces the six X in place with a unique ending and creates the folder, so
    // `pattern` holds the real path afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder under " + under);
    path_ = pattern;
}

// Whatever still uses path() has to be finished by now. A removal that fails is not reported.
ScratchFolder::~ScratchFolder() { QDir(QString::fromStdString(path_)).removeRecursively(); }

} // namespace torvena::bench
