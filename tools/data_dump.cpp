#include "data_dump.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data_text.h"
#include "platform/cp1250.h"

namespace torvena {

namespace {

// One value of a record: a stored text (Windows-1250 bytes, cut to its field) or anything else
// already written out.
struct Cell {
    QString plain;            // the value as a spreadsheet gets it
    QString shown;            // the value in the text table
    bool rightAligned = false;
    bool text = false;        // a stored text, which may hold anything
};

struct Row {
    std::int64_t recNo = 0;
    std::vector<Cell> cells;
    QStringList notes;
};

struct Table {
    QStringList columns;
    std::vector<Row> rows;
};

template <std::size_t N>
Cell textCell(const ShortString<N>& field, const char* name, QStringList& notes)
{
    if (field.len > N)
        notes << QStringLiteral("%1: length byte %2, the field holds %3").arg(QLatin1String(name)).arg(field.len).arg(N);
    return Cell{withVisibleControls(fromCp1250(field.view())), quotedText(field.view()), false, true};
}

Cell numberCell(std::int64_t value)
{
    const QString s = QString::number(value);
    return Cell{s, s, true};
}

Table raceTable(const std::vector<TRaceHeaderRec>& records)
{
    Table t{{"name", "extra", "from", "to"}, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TRaceHeaderRec& r = records[i];
        Row row{std::int64_t(i), {}, {}};
        row.cells = {textCell(r.RaceName, "name", row.notes), textCell(r.RaceExtra, "extra", row.notes),
                     textCell(r.RaceFrom, "from", row.notes), textCell(r.RaceTo, "to", row.notes)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table disciplineTable(const std::vector<TDisciplineRec>& records)
{
    Table t{{"code", "name", "category"}, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TDisciplineRec& r = records[i];
        Row row{std::int64_t(i), {}, {}};
        row.cells = {textCell(r.DiscCode, "code", row.notes), textCell(r.DiscName, "name", row.notes),
                     textCell(r.DiscCategory, "category", row.notes)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table clubTable(const std::vector<TClubRec>& records)
{
    Table t{{"code", "name"}, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TClubRec& r = records[i];
        Row row{std::int64_t(i), {}, {}};
        row.cells = {textCell(r.ClubCode, "code", row.notes), textCell(r.ClubName, "name", row.notes)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

Table rosterTable(const std::vector<TRosterRec>& records)
{
    Table t{{"name", "born", "club", "number"}, {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TRosterRec& r = records[i];
        Row row{std::int64_t(i), {}, {}};
        row.cells = {textCell(r.AthleteName, "name", row.notes), textCell(r.AthleteBorn, "born", row.notes),
                     textCell(r.ClubCode, "club", row.notes), numberCell(r.AthleteNo.get())};
        t.rows.push_back(std::move(row));
    }
    return t;
}

Row headerRow(const TEntryHeaderForm& h)
{
    Row row{0, {}, {}};
    row.cells = {textCell(h.RaceName, "race", row.notes), textCell(h.RaceExtra, "extra", row.notes),
                 textCell(h.RaceFrom, "from", row.notes)};
    if (h.RecKind != 0)
        row.notes << QStringLiteral("record kind %1, a header has 0").arg(h.RecKind);
    return row;
}

// Readers take every value but 0 as present; an unusual value is shown with the word.
Cell activeCell(std::uint8_t flag)
{
    const QString word = flag == 0 ? QStringLiteral("no")
                         : flag == 1 ? QStringLiteral("yes")
                                     : QStringLiteral("yes (%1)").arg(flag);
    return Cell{QString::number(flag), word, false};
}

Table entryTable(const std::vector<TEntryRec>& records)
{
    Table t{{"active", "number", "name", "born", "club", "discipline"}, {}};
    for (std::size_t i = 1; i < records.size(); ++i) {
        const TEntryForm& e = records[i].entry;
        Row row{std::int64_t(i), {}, {}};
        row.cells = {activeCell(e.EntryActive),
                     numberCell(e.AthleteNo.get()),
                     textCell(e.AthleteName, "name", row.notes),
                     textCell(e.AthleteBorn, "born", row.notes),
                     textCell(e.ClubCode, "club", row.notes),
                     textCell(e.DiscCode, "discipline", row.notes)};
        t.rows.push_back(std::move(row));
    }
    return t;
}

void put(std::ostream& out, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    out.write(utf8.constData(), utf8.size());
}

QString recordCount(std::uint64_t records, std::size_t recordSize)
{
    return records == 0 ? QStringLiteral("no records")
                        : QStringLiteral("%1 record%2 of %3 bytes").arg(records).arg(records == 1 ? "" : "s").arg(recordSize);
}

// The columns padded to their widest value, two spaces apart; the record number first.
void writeTextTable(std::ostream& out, const Table& t, int numberWidth)
{
    std::vector<qsizetype> widths;
    for (const QString& c : t.columns)
        widths.push_back(c.size());
    for (const Row& row : t.rows)
        for (std::size_t c = 0; c < row.cells.size(); ++c)
            widths[c] = std::max(widths[c], row.cells[c].shown.size());

    auto line = [&](const QString& first, const std::vector<QString>& values, const std::vector<bool>& right,
                    const QStringList& notes) {
        QString s = first.rightJustified(numberWidth);
        for (std::size_t c = 0; c < values.size(); ++c) {
            s += QLatin1String("  ");
            s += right[c] ? values[c].rightJustified(widths[c]) : values[c].leftJustified(widths[c]);
        }
        for (const QString& note : notes)
            s += QLatin1String("  ! ") + note;
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        put(out, s + QLatin1Char('\n'));
    };

    std::vector<QString> names(t.columns.begin(), t.columns.end());
    std::vector<bool> right;
    for (std::size_t c = 0; c < names.size(); ++c)
        right.push_back(!t.rows.empty() && t.rows.front().cells[c].rightAligned);
    line(QStringLiteral("#"), names, right, {});
    for (const Row& row : t.rows) {
        std::vector<QString> values;
        std::vector<bool> align;
        for (const Cell& cell : row.cells) {
            values.push_back(cell.shown);
            align.push_back(cell.rightAligned);
        }
        line(QString::number(row.recNo), values, align, row.notes);
    }
}

// A spreadsheet takes a value that begins with one of these for a formula; a text from a data
// file gets a leading apostrophe, so that it stays a text.
bool looksLikeFormula(const QString& value)
{
    return !value.isEmpty() && QStringLiteral("=+-@").contains(value.front());
}

QString csvField(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.startsWith(QLatin1Char(' ')) &&
        !value.endsWith(QLatin1Char(' ')))
        return value;
    QString s = value;
    s.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString csvValue(const Cell& cell)
{
    return cell.text && looksLikeFormula(cell.plain) ? QLatin1Char('\'') + cell.plain : cell.plain;
}

void writeCsvLine(std::ostream& out, const QStringList& fields)
{
    QStringList quotedFields;
    for (const QString& f : fields)
        quotedFields << csvField(f);
    put(out, quotedFields.join(QLatin1Char(',')) + QLatin1Char('\n'));
}

void writeCsv(std::ostream& out, const Table& t)
{
    writeCsvLine(out, QStringList{"record"} + t.columns);
    for (const Row& row : t.rows) {
        QStringList fields{QString::number(row.recNo)};
        for (const Cell& cell : row.cells)
            fields << csvValue(cell);
        writeCsvLine(out, fields);
    }
}

QString trailingNote(std::uint64_t bytes)
{
    return QStringLiteral("(then %1 byte%2 after the last whole record, which the program does not read)\n")
        .arg(bytes)
        .arg(bytes == 1 ? "" : "s");
}

template <typename Rec>
void dumpOrganiserFile(std::ostream& out, const std::string& path, DataKind kind, DumpFormat format, FileApi& api,
                       Table (*tableOf)(const std::vector<Rec>&))
{
    const FileRecords<Rec> file = readAllRecords<Rec>(api, path);
    const Table table = tableOf(file.records);
    if (format == DumpFormat::Csv) {
        writeCsv(out, table);
        return;
    }
    QString title = QStringLiteral("%1: %2, %3").arg(QString::fromStdString(path), QLatin1String(kindWord(kind)),
                                                      recordCount(file.records.size(), sizeof(Rec)));
    if (kind == DataKind::RaceHeader && file.records.size() > 1)
        title += QStringLiteral("; the program reads record 0 only");
    put(out, title + QLatin1Char('\n'));
    if (!file.records.empty())
        writeTextTable(out, table, int(QString::number(file.records.size() - 1).size()));
    if (file.trailingBytes() != 0)
        put(out, trailingNote(file.trailingBytes()));
}

void dumpEntries(std::ostream& out, const std::string& path, DumpFormat format, FileApi& api)
{
    const FileRecords<TEntryRec> file = readAllRecords<TEntryRec>(api, path);
    const Table entries = entryTable(file.records);
    if (format == DumpFormat::Csv) {
        // One table for both forms: the header's texts in columns of their own.
        const QStringList raceColumns{"race", "extra", "from"};
        writeCsvLine(out, QStringList{"record", "form"} + entries.columns + raceColumns);
        if (!file.records.empty()) {
            QStringList fields{"0", "header"};
            for (qsizetype i = 0; i < entries.columns.size(); ++i)
                fields << QString();
            for (const Cell& cell : headerRow(file.records.front().header).cells)
                fields << csvValue(cell);
            writeCsvLine(out, fields);
        }
        for (const Row& row : entries.rows) {
            QStringList fields{QString::number(row.recNo), "entry"};
            for (const Cell& cell : row.cells)
                fields << csvValue(cell);
            for (qsizetype i = 0; i < raceColumns.size(); ++i)
                fields << QString();
            writeCsvLine(out, fields);
        }
        return;
    }

    const std::uint64_t count = file.records.size();
    QString title = QStringLiteral("%1: entries, %2").arg(QString::fromStdString(path), recordCount(count, sizeof(TEntryRec)));
    if (count > 0)
        title += count == 1 ? QStringLiteral(" (the header, no entries)")
                 : count == 2 ? QStringLiteral(" (the header and 1 entry)")
                              : QStringLiteral(" (the header and %1 entries)").arg(count - 1);
    put(out, title + QLatin1Char('\n'));
    const int numberWidth = int(QString::number(count == 0 ? 0 : count - 1).size());
    if (count == 0) {
        put(out, QStringLiteral("no header record\n"));
    } else {
        const Row header = headerRow(file.records.front().header);
        QString s = QStringLiteral("0").rightJustified(numberWidth) + QStringLiteral("  header  race ") +
                    header.cells[0].shown + QStringLiteral("  extra ") + header.cells[1].shown +
                    QStringLiteral("  from ") + header.cells[2].shown;
        for (const QString& note : header.notes)
            s += QLatin1String("  ! ") + note;
        put(out, s + QLatin1Char('\n'));
    }
    if (!entries.rows.empty())
        writeTextTable(out, entries, numberWidth);
    if (file.trailingBytes() != 0)
        put(out, trailingNote(file.trailingBytes()));
}

} // namespace

void dumpDataFile(FileApi& api, const std::string& path, DataKind kind, DumpFormat format, std::ostream& out)
{
    switch (kind) {
    case DataKind::RaceHeader: dumpOrganiserFile<TRaceHeaderRec>(out, path, kind, format, api, raceTable); break;
    case DataKind::Disciplines: dumpOrganiserFile<TDisciplineRec>(out, path, kind, format, api, disciplineTable); break;
    case DataKind::Clubs: dumpOrganiserFile<TClubRec>(out, path, kind, format, api, clubTable); break;
    case DataKind::Roster: dumpOrganiserFile<TRosterRec>(out, path, kind, format, api, rosterTable); break;
    case DataKind::Entries: dumpEntries(out, path, format, api); break;
    }
}

} // namespace torvena
