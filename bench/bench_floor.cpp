#include "bench_floor.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "data/entries_file.h"
#include "data/organiser_files.h"
#include "data/records.h"
#include "sort/collation.h"
#include "sort/keys.h"
#include "sort/packed_keys.h"
#include "ui/value_lines.h"

namespace torvena::bench {

namespace {

// The whole file in one read.
std::string readWhole(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    struct stat st {};
    ::fstat(fd, &st);
    std::string bytes(std::size_t(st.st_size), '\0');
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (n != ssize_t(bytes.size()))
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

void writeWhole(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::close(fd) != 0)
        throw std::runtime_error("cannot write " + path);
}

// The records of a file image, each copied out as the program's record type.
template <class Rec, class Each>
void forEachRecord(const std::string& image, Each each)
{
    Rec rec;
    for (std::size_t at = 0; at + sizeof(Rec) <= image.size(); at += sizeof(Rec)) {
        std::memcpy(&rec, image.data() + at, sizeof(Rec));
        each(rec, at / sizeof(Rec));
    }
}

// Sort codes back to text, as RSort_aft does.
void decode(char* first, char* last)
{
    for (char* c = first; c != last; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        *c = static_cast<char>(SortCharTable[code == NoSortCode || code > LastSortCode ? SpaceSortCode : code]);
    }
}

std::string pad(std::string_view text, std::size_t width) { return padded(text.substr(0, std::min(text.size(), width)), width); }

struct Keyed {
    std::string key;
    std::size_t index;
    bool operator<(const Keyed& other) const { return key < other.key; }
};

// The four cells of a row from an entry and the discipline look-up.
void placeRow(std::vector<std::string>& cells, const TEntryForm& e, const FloorNames& names)
{
    cells.emplace_back(e.AthleteName.view());
    cells.emplace_back(e.AthleteBorn.view());
    const auto disc = names.disciplines.find(e.DiscCode.str());
    if (disc != names.disciplines.end()) {
        cells.push_back(disc->second.substr(0, 20));
        cells.push_back(disc->second.substr(20, 30));
    } else {
        cells.emplace_back();
        cells.emplace_back();
    }
}

// The club's active entries keyed and sorted, four cells placed per row.
std::size_t sortedRows(const std::string& image, std::string_view clubCode, const FloorNames& names)
{
    struct RowKey {
        char key[GridRowKeyLength];
        const TEntryRec* rec;
        bool operator<(const RowKey& other) const { return std::memcmp(key, other.key, sizeof key) < 0; }
    };
    std::vector<RowKey> keys;
    char code[10];
    for (std::size_t at = sizeof(TEntryRec); at + sizeof(TEntryRec) <= image.size(); at += sizeof(TEntryRec)) {
        const auto* rec = reinterpret_cast<const TEntryRec*>(image.data() + at);
        const std::string_view stored = rec->entry.ClubCode.view();
        std::memset(code, ' ', sizeof code);
        std::memcpy(code, stored.data(), stored.size());
        if (rec->entry.EntryActive == 0 || std::string_view(code, sizeof code) != clubCode)
            continue;
        RowKey& k = keys.emplace_back();
        const std::string_view name = rec->entry.AthleteName.view(), born = rec->entry.AthleteBorn.view();
        std::memset(k.key, ' ', sizeof k.key);
        std::memcpy(k.key, name.data(), name.size());
        RSort_bef(k.key, k.key + 20);
        std::memcpy(k.key + 20, born.data(), born.size());
        k.rec = rec;
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> cells;
    cells.reserve(4 * keys.size());
    for (const RowKey& k : keys)
        placeRow(cells, k.rec->entry, names);
    return cells.size() / 4;
}

} // namespace

FloorNames floorNames(const std::string& folder)
{
    FloorNames names;
    forEachRecord<TClubRec>(readWhole(folder + "/" + ClubFileName), [&](const TClubRec& c, std::size_t) {
        names.clubs.emplace(pad(c.ClubCode.view(), 10), pad(c.ClubName.view(), 40));
    });
    forEachRecord<TDisciplineRec>(readWhole(folder + "/" + DisciplineFileName), [&](TDisciplineRec d, std::size_t) {
        d.DiscCode.padLeft(3);
        names.disciplines.emplace(d.DiscCode.str(), pad(d.DiscName.view(), 20) + pad(d.DiscCategory.view(), 30));
    });
    return names;
}

std::size_t floorStart(const std::string& folder)
{
    std::vector<std::string> lines;
    const std::string race = readWhole(folder + "/" + RaceHeaderFileName);
    lines.push_back(race.substr(0, 41));
    forEachRecord<TDisciplineRec>(readWhole(folder + "/" + DisciplineFileName), [&](TDisciplineRec d, std::size_t) {
        d.DiscCode.padLeft(3);
        lines.push_back(d.DiscCode.str() + "  " + pad(d.DiscName.view(), 12) + " " + pad(d.DiscCategory.view(), 13));
        lines.push_back(d.DiscCode.str() + "=" + pad(d.DiscName.view(), 20) + pad(d.DiscCategory.view(), 30));
    });
    std::vector<std::string> keys;
    forEachRecord<TClubRec>(readWhole(folder + "/" + ClubFileName), [&](const TClubRec& c, std::size_t) {
        const std::string name = pad(c.ClubName.view(), 40), code = pad(c.ClubCode.view(), 10);
        keys.push_back(clubListKey(name, code));
        lines.push_back(code + "=" + name);
    });
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys)
        lines.push_back(clubListKeyName(key) + " " + clubListKeyCode(key));
    const int fd = ::open((folder + "/" + EntriesFileName).c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return keys.size();
}

std::size_t floorClubChoice(const std::string& folder, std::string_view clubCode, const FloorNames& names)
{
    std::vector<std::string> roster;
    std::vector<Keyed> keys;
    forEachRecord<TRosterRec>(readWhole(folder + "/" + RosterFileName), [&](const TRosterRec& a, std::size_t) {
        if (pad(a.ClubCode.view(), 10) != clubCode)
            return;
        std::string line = pad(a.AthleteName.view(), 20) + " " + pad(a.AthleteBorn.view(), 8) + "     " +
                           std::to_string(a.AthleteNo.get());
        keys.push_back({upperCp1250(line), roster.size()});
        roster.push_back(std::move(line));
    });
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> lines;
    lines.reserve(keys.size());
    for (const Keyed& k : keys)
        lines.push_back(std::move(roster[k.index]));
    return sortedRows(readWhole(folder + "/" + EntriesFileName), clubCode, names);
}

FloorRows floorRowsOf(const std::string& folder, std::string_view clubCode, std::uint64_t seed)
{
    FloorRows rows;
    const std::string image = readWhole(folder + "/" + EntriesFileName);
    char code[10];
    for (std::size_t at = sizeof(TEntryRec); at + sizeof(TEntryRec) <= image.size(); at += sizeof(TEntryRec)) {
        const auto* rec = reinterpret_cast<const TEntryRec*>(image.data() + at);
        const std::string_view stored = rec->entry.ClubCode.view();
        std::memset(code, ' ', sizeof code);
        std::memcpy(code, stored.data(), stored.size());
        if (rec->entry.EntryActive == 0 || std::string_view(code, sizeof code) != clubCode)
            continue;
        rows.keys.push_back(gridRowKey(pad(rec->entry.AthleteName.view(), 20), pad(rec->entry.AthleteBorn.view(), 8)));
        rows.recNos.push_back(std::int32_t(at / sizeof(TEntryRec)));
    }
    for (std::size_t i = rows.keys.size(); i > 1; --i) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        const std::size_t j = seed % i;
        std::swap(rows.keys[i - 1], rows.keys[j]);
        std::swap(rows.recNos[i - 1], rows.recNos[j]);
    }
    return rows;
}

std::size_t floorSortRows(const std::string& folder, const FloorRows& rows, const FloorNames& names)
{
    const std::size_t n = rows.keys.size();
    PackedKeys keys(n);
    keys.reserveBytes(n * GridRowKeyLength);
    for (const std::string& key : rows.keys) {
        keys.open().append(key);
        keys.close();
    }
    const std::vector<std::uint32_t> order = orderOfKeys(keys);

    // The sorted rows' records, read in file order: one read from each record still missing to the
    // last one at most 8 kB after the one before, 256 kB at most, as the program gathers them.
    std::vector<std::pair<std::int32_t, std::uint32_t>> byNumber(n); // record number, place in the grid
    for (std::size_t i = 0; i < n; ++i)
        byNumber[i] = {rows.recNos[order[i]], std::uint32_t(i)};
    std::sort(byNumber.begin(), byNumber.end());
    constexpr std::size_t Size = sizeof(TEntryRec);
    const std::int32_t gap = std::int32_t(8 * 1024 / Size), most = std::int32_t(256 * 1024 / Size);
    const std::unique_ptr<TEntryRec[]> records(new TEntryRec[n]);
    const int fd = ::open((folder + "/" + EntriesFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the entries file");
    std::vector<char> block;
    for (std::size_t k = 0; k < n;) {
        const std::int32_t first = byNumber[k].first;
        std::size_t end = k + 1;
        while (end < n && byNumber[end].first - byNumber[end - 1].first <= gap && byNumber[end].first - first < most)
            ++end;
        block.resize(std::size_t(byNumber[end - 1].first - first + 1) * Size);
        if (::pread(fd, block.data(), block.size(), off_t(first) * off_t(Size)) != ssize_t(block.size()))
            throw std::runtime_error("cannot read the entries file");
        for (std::size_t j = k; j < end; ++j)
            std::memcpy(&records[byNumber[j].second], block.data() + std::size_t(byNumber[j].first - first) * Size, Size);
        k = end;
    }
    ::close(fd);
    std::vector<std::string> cells;
    cells.reserve(4 * n);
    for (std::size_t i = 0; i < n; ++i)
        placeRow(cells, records[i].entry, names);
    return cells.size() / 4;
}

std::size_t floorListing(const std::string& folder, const FloorNames& names, const std::string& output)
{
    const std::string image = readWhole(folder + "/" + EntriesFileName);
    // Keys of fixed width side by side in one buffer, sorted as the program sorts them; beside
    // each, its entry's discipline value (name 20, category 30), null when unknown.
    const std::size_t expected = image.size() / sizeof(TEntryRec);
    PackedKeys keys(expected);
    keys.reserveBytes(expected * ListingKeyLength);
    std::vector<const char*> discs;
    discs.reserve(expected);
    char key[ListingKeyLength];
    const auto put = [](char* to, std::string_view text, std::size_t width, bool code) {
        const std::size_t n = std::min(text.size(), width);
        std::memcpy(to, text.data(), n);
        std::memset(to + n, ' ', width - n);
        if (code)
            RSort_bef(to, to + width);
    };
    // A club's entries mostly follow each other: its name is looked up and coded once a run.
    std::string code, lastCode;
    bool looked = false;
    forEachRecord<TEntryRec>(image, [&](const TEntryRec& rec, std::size_t n) {
        if (n == 0 || rec.entry.EntryActive == 0)
            return;
        code.assign(rec.entry.ClubCode.view());
        code.resize(10, ' ');
        if (!looked || code != lastCode) {
            const auto club = names.clubs.find(code);
            put(key, club != names.clubs.end() ? std::string_view(club->second) : std::string_view(code), 40, true);
            lastCode = code;
            looked = true;
        }
        put(key + 40, rec.entry.AthleteName.view(), 20, true);
        put(key + 60, rec.entry.AthleteBorn.view(), 8, false);
        keys.open().append(key, sizeof key);
        keys.close();
        const auto disc = names.disciplines.find(rec.entry.DiscCode.str());
        discs.push_back(disc != names.disciplines.end() ? disc->second.data() : nullptr);
    });
    const std::vector<std::uint32_t> order = orderOfKeys(keys);

    // The document: the opening, a paragraph a line, the closing brace; written through a pointer
    // into room that grows as it fills.
    std::string out(std::size_t(64) + keys.size() * 100, '\0');
    std::size_t used = 0;
    const auto paragraph = [&out, &used](const char* line, std::size_t size) {
        static constexpr char Hex[] = "0123456789abcdef";
        if (out.size() - used < 4 * size + 6)
            out.resize(2 * out.size() + 4 * size + 6);
        char* p = out.data() + used;
        for (std::size_t i = 0; i < size; ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            if (b >= 0x80) {
                *p++ = '\\';
                *p++ = '\'';
                *p++ = Hex[b >> 4];
                *p++ = Hex[b & 0xF];
            } else {
                *p++ = b < 0x20 ? ' ' : char(b);
            }
        }
        std::memcpy(p, "\\par\r\n", 6);
        used = std::size_t(p + 6 - out.data());
    };
    paragraph(image.data() + 1, 41);
    paragraph("", 0);
    paragraph("Opis prihl\xE1\x9Aky", 14);
    const char* prev = nullptr;
    char line[80], club[40];
    const std::string separator(79, '-');
    for (const std::uint32_t at : order) {
        const char* k = keys[at].data();
        const char* disc = discs[at];
        if (!prev || std::memcmp(prev, k, 40) != 0) {
            std::memcpy(club, k, 40);
            decode(club, club + 40);
            paragraph("", 0);
            paragraph(separator.data(), separator.size());
            paragraph(club, 40);
        }
        std::memset(line, ' ', sizeof line);
        if (!prev || std::memcmp(prev, k, 68) != 0) {
            std::memcpy(line + 5, k + 40, 20);
            decode(line + 5, line + 25);
            std::memcpy(line + 28, k + 60, 8);
        }
        std::size_t size = 39;
        if (disc) {
            std::memcpy(line + 39, disc, 20);
            std::memcpy(line + 61, disc + 20, 18);
            size = 79;
        }
        paragraph(line, size);
        prev = k;
    }
    out.resize(used);
    out += "}\r\n";
    writeWhole(output, out);
    return keys.size();
}

FloorEntries::FloorEntries(const std::string& path, std::size_t rows) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC))
{
    if (fd_ < 0)
        throw std::runtime_error("cannot open " + path);
    for (std::size_t i = 0; i < rows; ++i) {
        auto row = std::make_unique<Row>();
        row->cells[0] = "Athlete name        ";
        row->cells[1] = "2001    ";
        row->recNo = std::int32_t(1 + i);
        rows_.push_back(std::move(row));
    }
}

FloorEntries::~FloorEntries() { ::close(fd_); }

void FloorEntries::add()
{
    struct stat st {};
    ::fstat(fd_, &st);
    TEntryRec rec{};
    rec.entry.AthleteName.assign("Athlete name        ");
    rec.entry.EntryActive = 1;
    const std::int32_t recNo = std::int32_t(st.st_size / std::int64_t(sizeof rec));
    if (::pwrite(fd_, &rec, sizeof rec, off_t(recNo) * off_t(sizeof rec)) != ssize_t(sizeof rec))
        throw std::runtime_error("cannot append");
    auto row = std::make_unique<Row>();
    row->cells[0].assign(rec.entry.AthleteName.view());
    row->cells[1] = "2001    ";
    row->recNo = recNo;
    rows_.push_back(std::move(row));
}

void FloorEntries::setDiscipline(std::size_t row)
{
    Row& r = *rows_[row % rows_.size()];
    TEntryRec rec;
    const off_t at = off_t(r.recNo) * off_t(sizeof rec);
    if (::pread(fd_, &rec, sizeof rec, at) != ssize_t(sizeof rec))
        throw std::runtime_error("cannot read");
    rec.entry.DiscCode.assign("  1");
    if (::pwrite(fd_, &rec, sizeof rec, at) != ssize_t(sizeof rec))
        throw std::runtime_error("cannot write");
    r.cells[2] = "100 m       ";
    r.cells[3] = "mladší žiaci ";
}

void FloorEntries::deleteFirstRow()
{
    if (rows_.empty())
        throw std::runtime_error("no row left");
    TEntryRec rec;
    const off_t at = off_t(rows_.front()->recNo) * off_t(sizeof rec);
    if (::pread(fd_, &rec, sizeof rec, at) != ssize_t(sizeof rec))
        throw std::runtime_error("cannot read");
    rec.entry.EntryActive = 0;
    if (::pwrite(fd_, &rec, sizeof rec, at) != ssize_t(sizeof rec))
        throw std::runtime_error("cannot write");
    rows_.erase(rows_.begin());
}

} // namespace torvena::bench
