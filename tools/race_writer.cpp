/*
 * Turns a race description from JSON into a struct and back, writes the struct as a folder of
 * binary data files, and supplies a built-in sample. Parsing goes through readJson to a tree of
 * JsonValue, which is then checked field by field. Writing converts the texts to Windows-1250 and
 * builds all four files in memory before it touches the disk; the entries file is not among them.
 * The helpers report trouble by throwing BadInput or WriteFailure, and the public functions turn
 * these into an empty or false result with a message.
 */
#include "race_writer.h"

#include <algorithm>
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
#include "json_reader.h"
#include "system_code_page.h"
#include "utf8_path.h"
#include "utf8_text.h"

namespace torvena {

// ---------------------------------------------------------------------------------------------
// Reading the description

namespace {

// Thrown inside the parser only; parseRaceDescription turns it into the error text.
struct BadInput {
    std::string message;
};

using Kind = JsonValue::Kind;

std::string kindOf(const JsonValue& v)
{
    switch (v.kind) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "true/false";
    case Kind::Number: return "a number";
    case Kind::Text: return "a text";
    case Kind::List: return "a list";
    case Kind::Object: return "an object";
    }
    return "nothing";
}

// Puts the place in front of the message, as in "athletes[3].born: expected a text in quotes,
// found a number". An empty `where` leaves the message bare, for errors that concern the whole
// document.
[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw BadInput{where.empty() ? what : where + ": " + what};
}

// Checks that `obj` has exactly the members `names`, no more and no fewer, each once.
void requireMembers(const JsonValue& obj, const std::string& where, std::initializer_list<std::string_view> names)
{
    // Used in the message only; for a club it reads "code, name".
    std::string expected;
    for (const std::string_view n : names)
        expected += (expected.empty() ? "" : ", ") + std::string(n);
    // A misspelt field shows up as both unknown and missing; naming the unknown one helps more.
    std::set<std::string_view> seen;
    // Unknown and repeated names are refused in the document's order, before the search for
    // missing ones. `seen` holds views of the names in obj.members, which does not change
    // meanwhile.
    for (const auto& [name, value] : obj.members) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            fail(where, "unknown field \"" + name + "\" (expected " + expected + ")");
        if (!seen.insert(name).second)
            fail(where, "field \"" + name + "\" given twice");
    }
    for (const std::string_view n : names)
        if (!seen.contains(n))
            fail(where, "missing field \"" + std::string(n) + "\"");
}

std::string dotted(const std::string& where, const char* field)
{
    return where + "." + field;
}

// Uses member() without a null test, so requireMembers must have accepted the object with this
// field before.
std::string textField(const JsonValue& obj, const std::string& where, const char* field)
{
    const JsonValue& v = *obj.member(field);
    if (v.kind != Kind::Text)
        fail(dotted(where, field), "expected a text in quotes, found " + kindOf(v));
    return v.text;
}

std::int32_t numberField(const JsonValue& obj, const std::string& where, const char* field)
{
    const JsonValue& v = *obj.member(field);
    if (v.kind != Kind::Number)
        fail(dotted(where, field), "expected a whole number, found " + kindOf(v));
    const double d = v.number;
    char shown[64];
    if (d != std::floor(d)) {
        std::snprintf(shown, sizeof shown, "%g", d);
        fail(dotted(where, field), std::string("expected a whole number, found ") + shown);
    }
    // A double holds every 32-bit integer exactly, so the limits are compared without rounding and
    // are themselves accepted. The check has to come before the cast, which is undefined for a
    // value that does not fit.
    if (d < double(std::numeric_limits<std::int32_t>::min()) || d > double(std::numeric_limits<std::int32_t>::max())) {
        std::snprintf(shown, sizeof shown, "%.0f", d);
        fail(dotted(where, field), std::string(shown) + " is outside the range -2147483648 to 2147483647");
    }
    return static_cast<std::int32_t>(d);
}

const JsonValue& objectAt(const JsonValue& v, const std::string& where)
{
    if (v.kind != Kind::Object)
        fail(where, "expected an object {...}, found " + kindOf(v));
    return v;
}

// Calls `each(entryObject, "name[i]")` for every entry of the list member `name`.
template <typename Each>
void forEachEntry(const JsonValue& top, const char* name, Each each)
{
    const JsonValue& v = *top.member(name);
    if (v.kind != Kind::List)
        fail(name, "expected a list [...], found " + kindOf(v));
    // Entries are counted from 0 in messages, so "clubs[1]" is the second club.
    for (std::size_t i = 0; i < v.items.size(); ++i) {
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        each(objectAt(v.items[i], where), where);
    }
}

RaceDescription parseOrThrow(std::string_view json)
{
    JsonValue doc;
    try {
        doc = readJson(json);
    } catch (const JsonError& e) {
        // Turned into BadInput, so that parseRaceDescription has a single type to catch for both
        // bad JSON and a bad description.
        fail({}, "not valid JSON at byte " + std::to_string(e.offset) + " (line " + std::to_string(e.line) +
                     ", column " + std::to_string(e.column) + "): " + e.what());
    }
    // Without this test a list or a number at the top would be reported as an object whose field
    // "race" is missing.
    if (doc.kind != Kind::Object)
        fail({}, "the description must be an object {...} with race, disciplines, clubs and athletes");

    const JsonValue& top = doc;
    requireMembers(top, {}, {"race", "disciplines", "clubs", "athletes"});

    RaceDescription out;
    const JsonValue& race = objectAt(*top.member("race"), "race");
    requireMembers(race, "race", {"name", "extra", "from", "to"});
    // Braces fill the members by position, so the order here has to follow the struct's
    // declaration. The same goes for the lists below.
    out.race = {textField(race, "race", "name"), textField(race, "race", "extra"), textField(race, "race", "from"),
                textField(race, "race", "to")};

    forEachEntry(top, "disciplines", [&](const JsonValue& o, const std::string& where) {
        requireMembers(o, where, {"code", "name", "category"});
        out.disciplines.push_back(
            {textField(o, where, "code"), textField(o, where, "name"), textField(o, where, "category")});
    });
    forEachEntry(top, "clubs", [&](const JsonValue& o, const std::string& where) {
        requireMembers(o, where, {"code", "name"});
        out.clubs.push_back({textField(o, where, "code"), textField(o, where, "name")});
    });
    forEachEntry(top, "athletes", [&](const JsonValue& o, const std::string& where) {
        requireMembers(o, where, {"name", "born", "club", "number"});
        out.athletes.push_back({textField(o, where, "name"), textField(o, where, "born"), textField(o, where, "club"),
                                numberField(o, where, "number")});
    });
    return out;
}

} // namespace

// A failure gives an empty description, so the error text, which is cleared on success, is what
// tells the two apart. `error` may be null when the caller does not need the reason.
RaceDescription parseRaceDescription(std::string_view json, std::string* error)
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

void appendQuoted(std::string& out, const std::string& utf8)
{
    out += '"';
    for (const char c : utf8) {
        // Compared as unsigned, because plain char may be signed and the bytes of a "ž" would then
        // be negative and count as below 0x20.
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
void appendObject(std::string& out, std::initializer_list<std::pair<const char*, const std::string*>> texts,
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
    // The number follows the texts with a comma in front, so the object needs at least one text,
    // and numberName must be given whenever number is.
    if (number) {
        out += ", ";
        appendQuoted(out, numberName);
        out += ": ";
        out += std::to_string(*number);
    }
    out += '}';
}

// `last` leaves out the comma after the closing bracket, since JSON allows none behind the last
// member. An empty list comes out as [] on one line; otherwise each item gets a line of its own.
template <typename T, typename AppendOne>
void appendList(std::string& out, const char* name, const std::vector<T>& items, bool last, AppendOne appendOne)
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

// The member names are the ones parseOrThrow requires. A field added or renamed here has to change
// there too, or the output is refused when it is read back.
std::string raceDescriptionToJson(const RaceDescription& d)
{
    std::string out = "{\n  \"race\": ";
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

// The counterpart of BadInput for writing: thrown by the helpers below and caught in
// writeRaceFolder.
struct WriteFailure {
    std::string message;
};

// The text in Windows-1250, cut to `width` characters (one byte each). A letter followed by a
// combining accent (text in decomposed form, as some editors store it) is composed first, so
// "Z" + caron becomes "Ž". A character is Windows-1250's when it comes back from its byte as itself.
std::string toFieldText(const CodePage& codePage, const std::string& utf8, std::size_t width, const std::string& where)
{
    const std::string text = composedLatin(utf8);
    std::string bytes = codePage.cp1250FromUtf8(text);
    // The whole text is compared before it is cut, so a character that Windows-1250 lacks is
    // refused even when it stands beyond the field's width.
    if (codePage.utf8FromCp1250(bytes) != text) {
        // Find the first character that does not come back, to name it.
        char32_t cp = 0;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t from = at;
            decodeUtf8(text, at, cp);
            const std::string one = text.substr(from, at - from);
            // Sends one character at a time through the same conversion there and back. For a "ж"
            // the message names the letter and U+0436.
            if (codePage.utf8FromCp1250(codePage.cp1250FromUtf8(one)) != one) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
                throw WriteFailure{where + ": \"" + utf8 + "\" holds \"" + one + "\" (" + code +
                                   "), which Windows-1250 has no character for"};
            }
        }
        // Reached only when the characters come back one by one but the text as a whole does not.
        throw WriteFailure{where + ": \"" + utf8 + "\" cannot be written in Windows-1250"};
    }
    // One character is one byte by now, so the cut cannot split a letter: "Trnava" at a width of 4
    // becomes "Trna".
    if (bytes.size() > width)
        bytes.resize(width);
    return bytes;
}

// N is deduced from the field's own type, so the width of the cut cannot disagree with the field
// it is meant for.
template <std::size_t N>
void setText(const CodePage& codePage, ShortString<N>& field, const std::string& utf8, const std::string& where)
{
    field.assign(toFieldText(codePage, utf8, N, where));
}

// Copies the record's memory as it stands, so the layout of the file is that of the struct, with
// nothing between one record and the next. A change to a record type changes the file format.
template <typename Rec>
void appendRecord(std::string& out, const Rec& rec)
{
    out.append(reinterpret_cast<const char*>(&rec), sizeof rec);
}

// Names a place the way the parser does, such as "clubs[2].code", so messages from reading and
// from writing look alike.
std::string entry(const char* list, std::size_t i, const char* field)
{
    return std::string(list) + "[" + std::to_string(i) + "]." + field;
}

// Folders and files are named by the bytes they were given, whatever letters those are: on POSIX a
// name that is no valid UTF-8 names the same folder as on the command line.
void writeFile(const std::string& folder, const char* name, const std::string& bytes)
{
    const std::string path = pathIn(folder, name);
    // Truncating drops the content of an existing file, so no old records remain behind a shorter
    // new list. Binary mode keeps Windows from writing a byte 0x0A as two bytes, which would shift
    // everything after it.
    std::ofstream file(pathFromUtf8(path), std::ios::binary | std::ios::trunc);
    if (!file)
        throw WriteFailure{"cannot create " + path + ": " + std::strerror(errno)};
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the stream is tested only afterwards; a disk that
    // fills up at the last moment is noticed this way.
    file.close();
    if (!file)
        throw WriteFailure{"cannot write " + path};
}

void writeOrThrow(const RaceDescription& d, const std::string& folder, const CodePage& codePage)
{
    // Every record starts as all zero bytes; assign() leaves the bytes after the text as they were.
    std::string header, disciplines, clubs, athletes;
    {
        TRaceHeaderRec rec{};
        setText(codePage, rec.RaceName, d.race.name, "race.name");
        setText(codePage, rec.RaceExtra, d.race.extra, "race.extra");
        setText(codePage, rec.RaceFrom, d.race.from, "race.from");
        setText(codePage, rec.RaceTo, d.race.to, "race.to");
        appendRecord(header, rec);
    }
    for (std::size_t i = 0; i < d.disciplines.size(); ++i) {
        const auto& x = d.disciplines[i];
        TDisciplineRec rec{};
        setText(codePage, rec.DiscCode, x.code, entry("disciplines", i, "code"));
        setText(codePage, rec.DiscName, x.name, entry("disciplines", i, "name"));
        setText(codePage, rec.DiscCategory, x.category, entry("disciplines", i, "category"));
        appendRecord(disciplines, rec);
    }
    for (std::size_t i = 0; i < d.clubs.size(); ++i) {
        const auto& x = d.clubs[i];
        TClubRec rec{};
        setText(codePage, rec.ClubCode, x.code, entry("clubs", i, "code"));
        setText(codePage, rec.ClubName, x.name, entry("clubs", i, "name"));
        appendRecord(clubs, rec);
    }
    for (std::size_t i = 0; i < d.athletes.size(); ++i) {
        const auto& x = d.athletes[i];
        TRosterRec rec{};
        setText(codePage, rec.AthleteName, x.name, entry("athletes", i, "name"));
        setText(codePage, rec.AthleteBorn, x.born, entry("athletes", i, "born"));
        setText(codePage, rec.ClubCode, x.club, entry("athletes", i, "club"));
        rec.AthleteNo.set(x.number);
        appendRecord(athletes, rec);
    }

    // The disk is touched only from here on, when every text has been converted, so a character
    // that cannot be written leaves the folder and its files as they were. Missing parent folders
    // are created too, and a folder that already exists is no error.
    std::error_code made;
    std::filesystem::create_directories(pathFromUtf8(folder), made);
    if (made)
        throw WriteFailure{"cannot create the folder " + folder + ": " + made.message()};
    // An empty list still writes its file, with no bytes in it, and so replaces the records of an
    // earlier race.
    writeFile(folder, RaceHeaderFileName, header);
    writeFile(folder, DisciplineFileName, disciplines);
    writeFile(folder, ClubFileName, clubs);
    writeFile(folder, RosterFileName, athletes);
}

} // namespace

// Only a WriteFailure becomes false with a message; other exceptions, such as a lack of memory,
// pass through to the caller.
bool writeRaceFolder(const RaceDescription& race, const std::string& folder, const CodePage& codePage,
                     std::string* error)
{
    try {
        writeOrThrow(race, folder, codePage);
        if (error)
            error->clear();
        return true;
    } catch (const WriteFailure& failure) {
        if (error)
            *error = failure.message;
        return false;
    }
}

bool writeRaceFolder(const RaceDescription& race, const std::string& folder, std::string* error)
{
    return writeRaceFolder(race, folder, systemCodePage(), error);
}

// ---------------------------------------------------------------------------------------------
// The built-in sample

namespace {

// Both forms are stored because one rule does not give the female form from the male: Kováč
// becomes Kováčová, but Šťastný becomes Šťastná.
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
    // Gives a number from 0 to below - 1, so `below` must not be 0. The state wraps round at 32
    // bits, which unsigned arithmetic defines. The lowest eight bits are shifted out because the
    // low bits of such a sequence repeat after a few steps.
    std::uint32_t next(std::uint32_t below)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }

private:
    std::uint32_t state_ = 20270614u;
};

// Keeps the last two digits, so a full year can be passed: 7 gives "07" and 2009 gives "09". The
// remainder also makes sure that the result fits the buffer.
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
    // A club's position here decides its block of numbers: the third club, with 16 athletes, gets
    // 301 to 316. A club of more than 100 athletes would run into the block of the next one.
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
    // How many athletes a club has so far, by its position in the plan; it decides both when the
    // club is full and the next number.
    int registered[std::size(plan)] = {};
    bool any = true;
    // One pass registers at most one athlete per club. The first gives the numbers 101, 201 and so
    // on to 801. After the tenth pass the last club is full and is skipped, and from the
    // nineteenth on only the first club still has athletes. The pass after the twenty-second finds
    // every club full, leaves `any` false and so ends the loop.
    while (any) {
        any = false;
        for (std::size_t c = 0; c < std::size(plan); ++c) {
            if (registered[c] == plan[c].athletes)
                continue;
            any = true;
            std::string name;
            bool female = false;
            // Draws again while the name is already taken. The 22 surnames with 12 first names for
            // either sex give 528 names for 120 athletes. The plan must stay below that number,
            // since the loop could not end once every name was used.
            do {
                female = steps.next(2) == 1;
                const Surname& s = surnames[steps.next(std::size(surnames))];
                name = std::string(female ? s.female : s.male) + " " +
                       (female ? femaleNames[steps.next(std::size(femaleNames))]
                               : maleNames[steps.next(std::size(maleNames))]);
            } while (!names.insert(name).second);

            // Gives the years 2005 to 2013.
            const unsigned year = 2005 + steps.next(9);
            std::string born;
            // One result in three gives the year alone, the other two a full date with a two-digit
            // year, such as 05.11.09, so the sample holds both forms. Days stop at 28, so the date
            // exists in every month.
            if (steps.next(3) == 0)
                born = std::to_string(year);
            else
                born = twoDigits(1 + steps.next(28)) + "." + twoDigits(1 + steps.next(12)) + "." + twoDigits(year);

            // Counted before the number is made, so a block begins with 1: the first athlete of
            // the second club gets 2 * 100 + 1 = 201.
            ++registered[c];
            const auto number = static_cast<std::int32_t>((c + 1) * 100 + registered[c]);
            d.athletes.push_back({name, born, plan[c].club.code, number});
        }
    }
    return d;
}

} // namespace torvena
