/*
 * Writes one data file of a race folder as an aligned text table or as CSV. Control starts in
 * dumpDataFile, which picks a table builder by file kind; the records are read whole, turned into
 * rows of cells, and then handed to a text or a CSV writer. Each cell carries two renderings of
 * its value, so the builders need not know the output format. Oddities met while building a row
 * are kept as notes beside it, and only the text output prints them. The entries file has its own
 * path, because its record 0 is a header with other fields than the entries after it.
 */
#include "data_dump.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "data_text.h"
#include "utf8_text.h"

namespace torvena {

namespace {

// One value of a record: a stored text (Windows-1250 bytes, cut to its field) or anything else
// already written out.
struct Cell {
    std::string plain;        // the value as a spreadsheet gets it (UTF-8, as all below)
    std::string shown;        // the value in the text table
    bool rightAligned = false;
    bool text = false;        // a stored text, which may hold anything
};

// recNo is the record's index in the file, not its place in the table: the first row of an entries
// table has recNo 1. The cells must follow the order of the table's columns, as the writers match
// the two by position.
struct Row {
    std::int64_t recNo = 0;
    std::vector<Cell> cells;
    std::vector<std::string> notes;
};

struct Table {
    // The record number is not among the columns; each writer puts it in front itself.
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

// The tables are made through one code page, handed in by dumpDataFile.
class Cells {
public:
    explicit Cells(const CodePage& codePage) : codePage_(codePage) {}

    // The length byte is judged before the text is shown, since the text alone would not reveal
    // that it was cut. With a field of 10 and a length byte of 200 the cell shows what the field
    // holds and the note gives both numbers.
    template <std::size_t N>
    Cell text(const ShortString<N>& field, const char* name, std::vector<std::string>& notes) const
    {
        if (field.len > N)
            notes.push_back(std::string(name) + ": length byte " + std::to_string(field.len) + ", the field holds " +
                            std::to_string(N));
        return Cell{visibleText(codePage_, field.view()), quotedText(codePage_, field.view()), false, true};
    }

private:
    // Only a reference is kept, so the code page must outlive this object.
    const CodePage& codePage_;
};

Cell numberCell(std::int64_t value)
{
    const std::string s = std::to_string(value);
    // The text flag stays false, which keeps the apostrophe of csvValue away from a negative
    // number.
    return Cell{s, s, true};
}

Table raceTable(const Cells& cells, const std::vector<TRaceHeaderRec>& records)
{
    Table t{{"name", "extra", "from", "to"}, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TRaceHeaderRec& r = records[i];
        Row row{std::int64_t(i), {}, {}};
        // A braced list is evaluated from left to right, so the notes gather in column order.
        // Passing the same calls as ordinary function arguments would not promise that.
        row.cells = {cells.text(r.RaceName, "name", row.notes), cells.text(r.RaceExtra, "extra", row.notes),
                     cells.text(r.RaceFrom, "from", row.notes), cells.text(r.RaceTo, "to", row.notes)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table disciplineTable(const Cells& cells, const std::vector<TDisciplineRec>& records)
{
    Table t{{"code", "name", "category"}, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TDisciplineRec& r = records[i];
        Row row{std::int64_t(i), {}, {}};
        row.cells = {cells.text(r.DiscCode, "code", row.notes), cells.text(r.DiscName, "name", row.notes),
                     cells.text(r.DiscCategory, "category", row.notes)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table clubTable(const Cells& cells, const std::vector<TClubRec>& records)
{
    Table t{{"code", "name"}, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TClubRec& r = records[i];
        Row row{std::int64_t(i), {}, {}};
        row.cells = {cells.text(r.ClubCode, "code", row.notes), cells.text(r.ClubName, "name", row.notes)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table rosterTable(const Cells& cells, const std::vector<TRosterRec>& records)
{
    Table t{{"name", "born", "club", "number"}, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TRosterRec& r = records[i];
        Row row{std::int64_t(i), {}, {}};
        row.cells = {cells.text(r.AthleteName, "name", row.notes), cells.text(r.AthleteBorn, "born", row.notes),
                     cells.text(r.ClubCode, "club", row.notes), numberCell(r.AthleteNo.get())};
        t.rows.push_back(std::move(row));
    }
    return t;
}

Row headerRow(const Cells& cells, const TEntryHeaderForm& h)
{
    Row row{0, {}, {}};
    row.cells = {cells.text(h.RaceName, "race", row.notes), cells.text(h.RaceExtra, "extra", row.notes),
                 cells.text(h.RaceFrom, "from", row.notes)};
    // A wrong kind is only noted, and the fields are still shown as a header's, because the place
    // in the file decides how a record is read here.
    if (h.RecKind != 0)
        row.notes.push_back("record kind " + std::to_string(h.RecKind) + ", a header has 0");
    return row;
}

// Readers take every value but 0 as present; an unusual value is shown with the word.
Cell activeCell(std::uint8_t flag)
{
    // The CSV gets the stored number and the text table the word: a flag of 2 gives 2 in the one
    // and "yes (2)" in the other.
    const std::string word = flag == 0 ? "no" : flag == 1 ? "yes" : "yes (" + std::to_string(flag) + ")";
    return Cell{std::to_string(flag), word, false};
}

Table entryTable(const Cells& cells, const std::vector<TEntryRec>& records)
{
    Table t{{"active", "number", "name", "born", "club", "discipline"}, {}};
    // Record 0 is the header and is left to headerRow. A file with no record or just the header
    // gives a table without rows. Deleted entries are kept as rows, told apart by the active
    // column.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const TEntryForm& e = records[i].entry;
        Row row{std::int64_t(i), {}, {}};
        row.cells = {activeCell(e.EntryActive),
                     numberCell(e.AthleteNo.get()),
                     cells.text(e.AthleteName, "name", row.notes),
                     cells.text(e.AthleteBorn, "born", row.notes),
                     cells.text(e.ClubCode, "club", row.notes),
                     cells.text(e.DiscCode, "discipline", row.notes)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

std::string recordCount(std::uint64_t records, std::size_t recordSize)
{
    return records == 0 ? std::string("no records")
                        : std::to_string(records) + " record" + (records == 1 ? "" : "s") + " of " +
                              std::to_string(recordSize) + " bytes";
}

// `s` padded with spaces to `width` characters, on the left or on the right.
std::string justified(const std::string& s, std::size_t width, bool right)
{
    // Width is counted in code points, as a letter such as "á" takes two bytes in UTF-8 and would
    // otherwise shift the columns. The early return also keeps the unsigned subtraction below from
    // wrapping around.
    const std::size_t length = codePointCount(s);
    if (length >= width)
        return s;
    const std::string padding(width - length, ' ');
    return right ? padding + s : s + padding;
}

// The columns padded to their widest value in characters, two spaces apart; the record number
// first.
void writeTextTable(std::ostream& out, const Table& t, std::size_t numberWidth)
{
    // Widths start from the headings, so a column of short values still has room for its name. A
    // row with more cells than there are columns would index past the end.
    std::vector<std::size_t> widths;
    for (const std::string& c : t.columns)
        widths.push_back(codePointCount(c));
    for (const Row& row : t.rows)
        for (std::size_t c = 0; c < row.cells.size(); ++c)
            widths[c] = std::max(widths[c], codePointCount(row.cells[c].shown));

    auto line = [&](const std::string& first, const std::vector<std::string>& values, const std::vector<bool>& right,
                    const std::vector<std::string>& notes) {
        std::string s = justified(first, numberWidth, true);
        for (std::size_t c = 0; c < values.size(); ++c) {
            s += "  ";
            s += justified(values[c], widths[c], right[c]);
        }
        // Notes come after the padded cells, so the first note starts at the same column on every
        // row that has one.
        for (const std::string& note : notes)
            s += "  ! " + note;
        while (s.ends_with(' '))
            s.pop_back();
        out << s << '\n';
    };

    std::vector<bool> right;
    // A heading is aligned like the first row's cell, which stands for the whole column because
    // the builders make a column's cells in one way throughout.
    for (std::size_t c = 0; c < t.columns.size(); ++c)
        right.push_back(!t.rows.empty() && t.rows.front().cells[c].rightAligned);
    line("#", t.columns, right, {});
    for (const Row& row : t.rows) {
        std::vector<std::string> values;
        std::vector<bool> align;
        for (const Cell& cell : row.cells) {
            values.push_back(cell.shown);
            align.push_back(cell.rightAligned);
        }
        line(std::to_string(row.recNo), values, align, row.notes);
    }
}

// A spreadsheet takes a value that begins with one of these for a formula; a text from a data
// file gets a leading apostrophe, so that it stays a text.
bool looksLikeFormula(const std::string& value)
{
    return !value.empty() && std::string_view("=+-@").find(value.front()) != std::string_view::npos;
}

std::string csvField(const std::string& value)
{
    // Spaces at either end are quoted too, since some readers would trim them. Inside quotes a
    // quote is doubled: a"b becomes "a""b".
    if (value.find_first_of(",\"") == std::string::npos && !value.starts_with(' ') && !value.ends_with(' '))
        return value;
    std::string s = "\"";
    for (const char c : value)
        s += c == '"' ? "\"\"" : std::string(1, c);
    return s + '"';
}

std::string csvValue(const Cell& cell)
{
    // The apostrophe goes in before csvField does its quoting, so it ends up inside the quotes:
    // =F(1,2) is written as "'=F(1,2)".
    return cell.text && looksLikeFormula(cell.plain) ? "'" + cell.plain : cell.plain;
}

void writeCsvLine(std::ostream& out, const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += csvField(fields[i]);
    }
    out << line << '\n';
}

std::vector<std::string> concatenated(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void writeCsv(std::ostream& out, const Table& t)
{
    writeCsvLine(out, concatenated({"record"}, t.columns));
    for (const Row& row : t.rows) {
        std::vector<std::string> fields{std::to_string(row.recNo)};
        for (const Cell& cell : row.cells)
            fields.push_back(csvValue(cell));
        writeCsvLine(out, fields);
    }
}

std::string trailingNote(std::uint64_t bytes)
{
    return "(then " + std::to_string(bytes) + " byte" + (bytes == 1 ? "" : "s") +
           " after the last whole record, which the program does not read)\n";
}

template <typename Rec>
void dumpOrganiserFile(std::ostream& out, const std::string& path, DataKind kind, DumpFormat format, FileApi& api,
                       const Cells& cells, Table (*tableOf)(const Cells&, const std::vector<Rec>&))
{
    // Reading comes before any output, so when it throws an IoError nothing has been written to
    // the stream.
    const FileRecords<Rec> file = readAllRecords<Rec>(api, path);
    const Table table = tableOf(cells, file.records);
    // The CSV is nothing but the table: no title and no word of trailing bytes. A file without
    // records still gives the heading line.
    if (format == DumpFormat::Csv) {
        writeCsv(out, table);
        return;
    }
    std::string title = path + ": " + kindWord(kind) + ", " + recordCount(file.records.size(), sizeof(Rec));
    if (kind == DataKind::RaceHeader && file.records.size() > 1)
        title += "; the program reads record 0 only";
    out << title << '\n';
    // The number column is as wide as the last index: 11 records end at 10, so the width is 2. The
    // check for empty keeps size() - 1 from wrapping around.
    if (!file.records.empty())
        writeTextTable(out, table, std::to_string(file.records.size() - 1).size());
    if (file.trailingBytes() != 0)
        out << trailingNote(file.trailingBytes());
}

void dumpEntries(std::ostream& out, const std::string& path, DumpFormat format, FileApi& api, const Cells& cells)
{
    const FileRecords<TEntryRec> file = readAllRecords<TEntryRec>(api, path);
    const Table entries = entryTable(cells, file.records);
    if (format == DumpFormat::Csv) {
        // One table for both forms: the header's texts in columns of their own.
        const std::vector<std::string> raceColumns{"race", "extra", "from"};
        writeCsvLine(out, concatenated(concatenated({"record", "form"}, entries.columns), raceColumns));
        if (!file.records.empty()) {
            std::vector<std::string> fields{"0", "header"};
            // The header leaves the entry columns empty and an entry leaves the race columns
            // empty, so each line has as many fields as the heading: 2 + 6 + 3 = 11. A column
            // added to entryTable is taken into account through columns.size().
            fields.resize(fields.size() + entries.columns.size());
            for (const Cell& cell : headerRow(cells, file.records.front().header).cells)
                fields.push_back(csvValue(cell));
            writeCsvLine(out, fields);
        }
        for (const Row& row : entries.rows) {
            std::vector<std::string> fields{std::to_string(row.recNo), "entry"};
            for (const Cell& cell : row.cells)
                fields.push_back(csvValue(cell));
            fields.resize(fields.size() + raceColumns.size());
            writeCsvLine(out, fields);
        }
        return;
    }

    const std::uint64_t count = file.records.size();
    std::string title = path + ": entries, " + recordCount(count, sizeof(TEntryRec));
    if (count > 0)
        title += count == 1   ? std::string(" (the header, no entries)")
                 : count == 2 ? std::string(" (the header and 1 entry)")
                              : " (the header and " + std::to_string(count - 1) + " entries)";
    out << title << '\n';
    // The header line and the table below share this width, so record 0 lines up with the entries:
    // with 12 records the last is 11, and the header's number is written as " 0".
    const std::size_t numberWidth = std::to_string(count == 0 ? 0 : count - 1).size();
    if (count == 0) {
        out << "no header record\n";
    } else {
        // The header gets a line of its own with its names written out, as its texts fit none of
        // the entry columns. The indexes rely on the cell order in headerRow.
        const Row header = headerRow(cells, file.records.front().header);
        std::string s = justified("0", numberWidth, true) + "  header  race " + header.cells[0].shown + "  extra " +
                        header.cells[1].shown + "  from " + header.cells[2].shown;
        for (const std::string& note : header.notes)
            s += "  ! " + note;
        out << s << '\n';
    }
    if (!entries.rows.empty())
        writeTextTable(out, entries, numberWidth);
    if (file.trailingBytes() != 0)
        out << trailingNote(file.trailingBytes());
}

// The plain CSV text as Excel reads it: it takes a file for UTF-8 only after a byte-order mark,
// and it wants CRLF line ends. No value holds a line end of its own (control characters are
// written \xHH), so every "\n" ends a line.
std::string excelCsv(const std::string& plain)
{
    std::string s = "\xEF\xBB\xBF";
    // Room for the three-byte mark and about one added byte per 16 characters. This is only an
    // estimate; with shorter lines the string grows by itself.
    s.reserve(plain.size() + plain.size() / 16 + 3);
    for (const char c : plain) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    return s;
}

} // namespace

void dumpDataFile(FileApi& api, const CodePage& codePage, const std::string& path, DataKind kind, DumpFormat format,
                  std::ostream& out)
{
    // Excel's form is made from the finished plain CSV, so both always hold the same values. The
    // inner call asks for Csv and therefore does not come back here; the whole text is held in
    // memory meanwhile.
    if (format == DumpFormat::ExcelCsv) {
        std::ostringstream plain;
        dumpDataFile(api, codePage, path, kind, DumpFormat::Csv, plain);
        out << excelCsv(plain.str());
        return;
    }
    const Cells cells(codePage);
    // There is no default branch: a new DataKind needs a case here, or its dump would be empty
    // without an error.
    switch (kind) {
    case DataKind::RaceHeader: dumpOrganiserFile<TRaceHeaderRec>(out, path, kind, format, api, cells, raceTable); break;
    case DataKind::Disciplines:
        dumpOrganiserFile<TDisciplineRec>(out, path, kind, format, api, cells, disciplineTable);
        break;
    case DataKind::Clubs: dumpOrganiserFile<TClubRec>(out, path, kind, format, api, cells, clubTable); break;
    case DataKind::Roster: dumpOrganiserFile<TRosterRec>(out, path, kind, format, api, cells, rosterTable); break;
    case DataKind::Entries: dumpEntries(out, path, format, api, cells); break;
    }
}

} // namespace torvena
