#include "race_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <utility>

#include "data/organiser_files.h"
#include "data/records.h"
#include "platform/cp1250.h"

namespace torvena {

// ---------------------------------------------------------------------------------------------
// Reading the description

namespace {

// Thrown inside the parser only; parseRaceDescription turns it into the error text.
struct BadInput {
    QString message;
};

QString kindOf(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "true/false";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a text";
    case QJsonValue::Array: return "a list";
    case QJsonValue::Object: return "an object";
    default: return "nothing";
    }
}

[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw BadInput{where.isEmpty() ? what : where + ": " + what};
}

// Checks that `obj` has exactly the members `names`, no more and no fewer.
void requireMembers(const QJsonObject& obj, const QString& where, std::initializer_list<const char*> names)
{
    QStringList expected;
    for (const char* n : names)
        expected << QString::fromLatin1(n);
    // A misspelt field shows up as both unknown and missing; naming the unknown one helps more.
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!expected.contains(it.key()))
            fail(where, QString("unknown field \"%1\" (expected %2)").arg(it.key(), expected.join(", ")));
    for (const QString& n : expected)
        if (!obj.contains(n))
            fail(where, QString("missing field \"%1\"").arg(n));
}

QString dotted(const QString& where, const char* field)
{
    return where + "." + QString::fromLatin1(field);
}

std::string textField(const QJsonObject& obj, const QString& where, const char* field)
{
    const QJsonValue v = obj.value(QString::fromLatin1(field));
    if (!v.isString())
        fail(dotted(where, field), "expected a text in quotes, found " + kindOf(v));
    return v.toString().toStdString();
}

std::int32_t numberField(const QJsonObject& obj, const QString& where, const char* field)
{
    const QJsonValue v = obj.value(QString::fromLatin1(field));
    if (!v.isDouble())
        fail(dotted(where, field), "expected a whole number, found " + kindOf(v));
    const double d = v.toDouble();
    if (d != std::floor(d))
        fail(dotted(where, field), QString("expected a whole number, found %1").arg(d));
    if (d < double(std::numeric_limits<std::int32_t>::min()) || d > double(std::numeric_limits<std::int32_t>::max()))
        fail(dotted(where, field), QString("%1 is outside the range -2147483648 to 2147483647").arg(d, 0, 'f', 0));
    return static_cast<std::int32_t>(d);
}

QJsonObject objectAt(const QJsonValue& v, const QString& where)
{
    if (!v.isObject())
        fail(where, "expected an object {...}, found " + kindOf(v));
    return v.toObject();
}

// Calls `each(entryObject, "name[i]")` for every entry of the list member `name`.
template <typename Each>
void forEachEntry(const QJsonObject& top, const char* name, Each each)
{
    const QString listName = QString::fromLatin1(name);
    const QJsonValue v = top.value(listName);
    if (!v.isArray())
        fail(listName, "expected a list [...], found " + kindOf(v));
    const QJsonArray list = v.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString where = QString("%1[%2]").arg(listName).arg(i);
        each(objectAt(list.at(i), where), where);
    }
}

RaceDescription parseOrThrow(const QByteArray& json)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        fail({}, QString("not valid JSON at byte %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    if (!doc.isObject())
        fail({}, "the description must be an object {...} with race, disciplines, clubs and athletes");

    const QJsonObject top = doc.object();
    requireMembers(top, {}, {"race", "disciplines", "clubs", "athletes"});

    RaceDescription out;
    const QJsonObject race = objectAt(top.value("race"), "race");
    requireMembers(race, "race", {"name", "extra", "from", "to"});
    out.race = {textField(race, "race", "name"), textField(race, "race", "extra"), textField(race, "race", "from"),
                textField(race, "race", "to")};

    forEachEntry(top, "disciplines", [&](const QJsonObject& o, const QString& where) {
        requireMembers(o, where, {"code", "name", "category"});
        out.disciplines.push_back(
            {textField(o, where, "code"), textField(o, where, "name"), textField(o, where, "category")});
    });
    forEachEntry(top, "clubs", [&](const QJsonObject& o, const QString& where) {
        requireMembers(o, where, {"code", "name"});
        out.clubs.push_back({textField(o, where, "code"), textField(o, where, "name")});
    });
    forEachEntry(top, "athletes", [&](const QJsonObject& o, const QString& where) {
        requireMembers(o, where, {"name", "born", "club", "number"});
        out.athletes.push_back({textField(o, where, "name"), textField(o, where, "born"), textField(o, where, "club"),
                                numberField(o, where, "number")});
    });
    return out;
}

} // namespace

RaceDescription parseRaceDescription(const QByteArray& json, QString* error)
{
    try {
        RaceDescription race = parseOrThrow(json);
        if (error)
            error->clear();
        return race;
    } catch (const BadInput& bad) {
        if (error)
            *error = bad.message;
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Writing the description as JSON

namespace {

void appendQuoted(QByteArray& out, const std::string& utf8)
{
    out += '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(u));
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

// {"a": "x", "b": "y"} on one line, members in the given order.
void appendObject(QByteArray& out, std::initializer_list<std::pair<const char*, const std::string*>> texts,
                  const std::int32_t* number = nullptr, const char* numberName = nullptr)
{
    out += '{';
    bool first = true;
    for (const auto& [name, value] : texts) {
        if (!first)
            out += ", ";
        first = false;
        appendQuoted(out, name);
        out += ": ";
        appendQuoted(out, *value);
    }
    if (number) {
        out += ", ";
        appendQuoted(out, numberName);
        out += ": ";
        out += QByteArray::number(*number);
    }
    out += '}';
}

template <typename T, typename AppendOne>
void appendList(QByteArray& out, const char* name, const std::vector<T>& items, bool last, AppendOne appendOne)
{
    out += "  ";
    appendQuoted(out, name);
    out += ": [";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i == 0 ? "\n    " : ",\n    ";
        appendOne(items[i]);
    }
    out += items.empty() ? "]" : "\n  ]";
    out += last ? "\n" : ",\n";
}

} // namespace

QByteArray raceDescriptionToJson(const RaceDescription& d)
{
    QByteArray out = "{\n  \"race\": ";
    appendObject(out, {{"name", &d.race.name}, {"extra", &d.race.extra}, {"from", &d.race.from}, {"to", &d.race.to}});
    out += ",\n";
    appendList(out, "disciplines", d.disciplines, false, [&](const RaceDescription::Discipline& x) {
        appendObject(out, {{"code", &x.code}, {"name", &x.name}, {"category", &x.category}});
    });
    appendList(out, "clubs", d.clubs, false,
               [&](const RaceDescription::Club& x) { appendObject(out, {{"code", &x.code}, {"name", &x.name}}); });
    appendList(out, "athletes", d.athletes, true, [&](const RaceDescription::Athlete& x) {
        appendObject(out, {{"name", &x.name}, {"born", &x.born}, {"club", &x.club}}, &x.number, "number");
    });
    out += "}\n";
    return out;
}

// ---------------------------------------------------------------------------------------------
// Writing the race folder

namespace {

struct WriteFailure {
    std::string message;
};

// The text in Windows-1250, cut to `width` characters (one byte each). Text in decomposed form
// (a letter followed by a combining accent) is composed first, so "Z" + caron becomes "Ž".
std::string toFieldText(const std::string& utf8, std::size_t width, const std::string& where)
{
    const QString text = QString::fromUtf8(utf8).normalized(QString::NormalizationForm_C);
    std::string bytes = toCp1250(text);
    if (fromCp1250(bytes) != text) {
        // Find the first character that does not come back, to name it.
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString one = text.mid(i, n);
            if (fromCp1250(toCp1250(one)) != one) {
                const char32_t cp = n == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
                throw WriteFailure{where + ": \"" + utf8 + "\" holds \"" + one.toStdString() + "\" (" + code +
                                   "), which Windows-1250 has no character for"};
            }
            i += n;
        }
        throw WriteFailure{where + ": \"" + utf8 + "\" cannot be written in Windows-1250"};
    }
    if (bytes.size() > width)
        bytes.resize(width);
    return bytes;
}

template <std::size_t N>
void setText(ShortString<N>& field, const std::string& utf8, const std::string& where)
{
    field.assign(toFieldText(utf8, N, where));
}

template <typename Rec>
void appendRecord(std::string& out, const Rec& rec)
{
    out.append(reinterpret_cast<const char*>(&rec), sizeof rec);
}

std::string entry(const char* list, std::size_t i, const char* field)
{
    return std::string(list) + "[" + std::to_string(i) + "]." + field;
}

// Folders and files are named by the bytes they were given, whatever letters those are: a name
// that is no valid UTF-8 names the same folder as on the command line.
void writeFile(const std::string& folder, const char* name, const std::string& bytes)
{
    const std::string path = pathIn(folder, name);
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    if (!file)
        throw WriteFailure{"cannot create " + path + ": " + std::strerror(errno)};
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file)
        throw WriteFailure{"cannot write " + path};
}

void writeOrThrow(const RaceDescription& d, const std::string& folder)
{
    // Every record starts as all zero bytes; assign() leaves the bytes after the text as they were.
    std::string header, disciplines, clubs, athletes;
    {
        TRaceHeaderRec rec{};
        setText(rec.RaceName, d.race.name, "race.name");
        setText(rec.RaceExtra, d.race.extra, "race.extra");
        setText(rec.RaceFrom, d.race.from, "race.from");
        setText(rec.RaceTo, d.race.to, "race.to");
        appendRecord(header, rec);
    }
    for (std::size_t i = 0; i < d.disciplines.size(); ++i) {
        const auto& x = d.disciplines[i];
        TDisciplineRec rec{};
        setText(rec.DiscCode, x.code, entry("disciplines", i, "code"));
        setText(rec.DiscName, x.name, entry("disciplines", i, "name"));
        setText(rec.DiscCategory, x.category, entry("disciplines", i, "category"));
        appendRecord(disciplines, rec);
    }
    for (std::size_t i = 0; i < d.clubs.size(); ++i) {
        const auto& x = d.clubs[i];
        TClubRec rec{};
        setText(rec.ClubCode, x.code, entry("clubs", i, "code"));
        setText(rec.ClubName, x.name, entry("clubs", i, "name"));
        appendRecord(clubs, rec);
    }
    for (std::size_t i = 0; i < d.athletes.size(); ++i) {
        const auto& x = d.athletes[i];
        TRosterRec rec{};
        setText(rec.AthleteName, x.name, entry("athletes", i, "name"));
        setText(rec.AthleteBorn, x.born, entry("athletes", i, "born"));
        setText(rec.ClubCode, x.club, entry("athletes", i, "club"));
        rec.AthleteNo.set(x.number);
        appendRecord(athletes, rec);
    }

    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(folder), made);
    if (made)
        throw WriteFailure{"cannot create the folder " + folder + ": " + made.message()};
    writeFile(folder, RaceHeaderFileName, header);
    writeFile(folder, DisciplineFileName, disciplines);
    writeFile(folder, ClubFileName, clubs);
    writeFile(folder, RosterFileName, athletes);
}

} // namespace

bool writeRaceFolder(const RaceDescription& race, const std::string& folder, std::string* error)
{
    try {
        writeOrThrow(race, folder);
        if (error)
            error->clear();
        return true;
    } catch (const WriteFailure& failure) {
        if (error)
            *error = failure.message;
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// The built-in sample

namespace {

struct Surname {
    const char* male;
    const char* female;
};

constexpr Surname surnames[] = {
    {"Kováč", "Kováčová"},     {"Horváth", "Horváthová"}, {"Baláž", "Balážová"},     {"Ďurica", "Ďuricová"},
    {"Šťastný", "Šťastná"},    {"Hrnčiar", "Hrnčiarová"}, {"Lukáč", "Lukáčová"},     {"Žiak", "Žiaková"},
    {"Ľupták", "Ľuptáková"},   {"Čierny", "Čierna"},      {"Kožuch", "Kožuchová"},   {"Šimko", "Šimková"},
    {"Vaňo", "Vaňová"},        {"Poláček", "Poláčková"},  {"Mňačko", "Mňačková"},    {"Bôrik", "Bôriková"},
    {"Ťapák", "Ťapáková"},     {"Múdry", "Múdra"},        {"Hudák", "Hudáková"},     {"Ondruš", "Ondrušová"},
    {"Mäsiar", "Mäsiarová"},   {"Medveď", "Medveďová"},
};

constexpr const char* maleNames[] = {"Ján",   "Peter",  "Ľubomír", "Matúš", "Tomáš",  "Michal",
                                     "Šimon", "Juraj",  "Ondrej",  "Dávid", "René",   "Ľuboš"};
constexpr const char* femaleNames[] = {"Zuzana", "Petra", "Ľubica", "Soňa",  "Katarína", "Mária",
                                       "Júlia",  "Eva",   "Lenka",  "Tímea", "Dominika", "Božena"};

// A fixed linear congruential sequence, so the sample is the same on every run and every host.
class Steps {
public:
    std::uint32_t next(std::uint32_t below)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }

private:
    std::uint32_t state_ = 20270614u;
};

std::string twoDigits(unsigned v)
{
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02u", v % 100);
    return buf;
}

} // namespace

RaceDescription sampleRace()
{
    RaceDescription d;
    d.race = {"Veľká cena Žiliny v atletike", "Štadión pod Dubňom", "14.06.2027", "15.06.2027"};

    d.disciplines = {
        {"7", "60 m", "mladší žiaci"},
        {"11", "60 m", "mladšie žiačky"},
        {"21", "100 m", "dorastenci"},
        {"22", "100 m", "dorastenky"},
        {"31", "300 m", "starší žiaci"},
        {"35", "800 m", "staršie žiačky"},
        {"41", "1500 m", "juniori"},
        {"51", "skok do diaľky", "mladší žiaci"},
        {"52", "skok do diaľky", "dorastenky"},
        {"61", "skok do výšky", "staršie žiačky"},
        {"71", "vrh guľou", "dorastenci"},
        {"105", "hod oštepom", "juniorky"},
    };

    // Club sizes differ, as they do in a real roster; they add up to 120.
    struct ClubPlan {
        RaceDescription::Club club;
        int athletes;
    };
    const ClubPlan plan[] = {
        {{"TRNAVA", "AK Slávia Trnava"}, 22},
        {{"SKLUBOCHNA", "ŠK Ľubochňa"}, 18},
        {{"OCOVA", "TJ Slovan Ôčová"}, 16},
        {{"ZILINA", "AK Žilina"}, 15},
        {{"DUKLABB", "ŠK Dukla Banská Bystrica"}, 14},
        {{"LOKOKE", "TJ Lokomotíva Košice"}, 13},
        {{"MAKNITRA", "Mestský atletický klub Nitra"}, 12},
        {{"BANIKPD", "TJ Baník Prievidza"}, 10},
    };
    for (const ClubPlan& p : plan)
        d.clubs.push_back(p.club);

    // Athletes are listed in the order they were registered, the clubs taking turns, as long as a
    // club still has athletes to register. Numbers run per club: 101.., 201.., ...
    Steps steps;
    std::set<std::string> names;
    int registered[std::size(plan)] = {};
    bool any = true;
    while (any) {
        any = false;
        for (std::size_t c = 0; c < std::size(plan); ++c) {
            if (registered[c] == plan[c].athletes)
                continue;
            any = true;
            std::string name;
            bool female = false;
            do {
                female = steps.next(2) == 1;
                const Surname& s = surnames[steps.next(std::size(surnames))];
                name = std::string(female ? s.female : s.male) + " " +
                       (female ? femaleNames[steps.next(std::size(femaleNames))]
                               : maleNames[steps.next(std::size(maleNames))]);
            } while (!names.insert(name).second);

            const unsigned year = 2005 + steps.next(9);
            std::string born;
            if (steps.next(3) == 0)
                born = std::to_string(year);
            else
                born = twoDigits(1 + steps.next(28)) + "." + twoDigits(1 + steps.next(12)) + "." + twoDigits(year);

            ++registered[c];
            const auto number = static_cast<std::int32_t>((c + 1) * 100 + registered[c]);
            d.athletes.push_back({name, born, plan[c].club.code, number});
        }
    }
    return d;
}

} // namespace torvena
