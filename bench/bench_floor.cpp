#include "bench_floor.h"

#include <algorithm>
#include <cstring>
#include <span>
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

// A change of the entries file as the program makes it: under the file's exclusive lock, and on
// the disk before the lock goes.
// Whether the file open as `fd` is still the one at `path`: a change goes only to the file that
// the entries file's name holds, as the program makes sure under the lock.
#ifndef TORVENA_FLOOR_SAME_FILE
bool sameFileAt(int fd, const std::string& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}
#endif

class Change {
public:
    Change(int fd, const std::string& path) : fd_(fd)
    {
        lock(F_WRLCK);
        if (!sameFileAt(fd, path)) {
            lock(F_UNLCK);
            throw std::runtime_error("the entries file was replaced");
        }
    }
    ~Change() { lock(F_UNLCK); }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    void write(const TEntryRec& rec, off_t at)
    {
        if (::pwrite(fd_, &rec, sizeof rec, at) != ssize_t(sizeof rec) || ::fdatasync(fd_) != 0)
            throw std::runtime_error("cannot write the entries file");
    }

private:
    void lock(short type)
    {
        struct flock what {};
        what.l_type = type;
        what.l_whence = SEEK_SET;
        if (::fcntl(fd_, F_OFD_SETLK, &what) != 0 && type == F_WRLCK)
            throw std::runtime_error("cannot lock the entries file");
    }
    int fd_;
};

// The records of a file image, each copied out as the program's record type.
template <class Rec, class Each>
void forEachRecord(const std::string& image, Each each)
{
    // The copy gives the callback an aligned record whatever the offset. A tail shorter than a
    // record is passed over: with records of 76 bytes, an image of 200 gives numbers 0 and 1 and
    // leaves 48 bytes.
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

// The grid's cells of every row side by side in one buffer made once, with no cell of its own on
// the heap: the cheapest way to place them on every system, so that the floor stays below a grid
// that keeps its texts shared.
constexpr std::size_t RowCellBytes = 20 + 8 + 20 + 30;

class PlacedRows {
public:
    explicit PlacedRows(std::size_t rows) : bytes_(new char[rows * RowCellBytes]), rows_(rows) {}
    // The four cells of row `row`: the athlete's name and year, the discipline's name and category
    // from the look-up, blank when the code is unknown.
    void place(std::size_t row, const TEntryForm& e, const FloorNames& names)
    {
        char* to = bytes_.get() + row * RowCellBytes;
        const auto put = [&to](std::string_view text, std::size_t width) {
            const std::size_t n = std::min(text.size(), width);
            std::memcpy(to, text.data(), n);
            std::memset(to + n, ' ', width - n);
            to += width;
        };
        put(e.AthleteName.view(), 20);
        put(e.AthleteBorn.view(), 8);
        const auto disc = names.disciplinesByCode.find(discCodeNumber(e.DiscCode.view()));
        put(disc != names.disciplinesByCode.end() ? std::string_view(disc->second).substr(0, 50) : std::string_view(), 50);
    }
    // The rows placed; the cells are handed on as the grid's would be, so that no compiler drops
    // the stores into them.
    std::size_t rows() const
    {
        const char* bytes = bytes_.get();
        asm volatile("" : : "r"(bytes) : "memory");
        return rows_;
    }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t rows_;
};

// Each active entry of the club (its code padded to 10) in an entries file's image, with its
// record number; the header record is passed over.
template <class Each>
void forEachActiveEntryOf(const std::string& image, std::string_view clubCode, Each each)
{
    char code[10];
    for (std::size_t at = sizeof(TEntryRec); at + sizeof(TEntryRec) <= image.size(); at += sizeof(TEntryRec)) {
        const auto* rec = reinterpret_cast<const TEntryRec*>(image.data() + at);
        const std::string_view stored = rec->entry.ClubCode.view();
        std::memset(code, ' ', sizeof code);
        std::memcpy(code, stored.data(), stored.size());
        if (rec->entry.EntryActive != 0 && std::string_view(code, sizeof code) == clubCode)
            each(rec, at / sizeof(TEntryRec));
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
    forEachActiveEntryOf(image, clubCode, [&](const TEntryRec* rec, std::size_t) {
        RowKey& k = keys.emplace_back();
        const std::string_view name = rec->entry.AthleteName.view(), born = rec->entry.AthleteBorn.view();
        std::memset(k.key, ' ', sizeof k.key);
        std::memcpy(k.key, name.data(), name.size());
        RSort_bef(k.key, k.key + 20);
        std::memcpy(k.key + 20, born.data(), born.size());
        k.rec = rec;
    });
    std::sort(keys.begin(), keys.end());
    PlacedRows cells(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        cells.place(i, keys[i].rec->entry, names);
    return cells.rows();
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
    for (const auto& [code, value] : names.disciplines)
        names.disciplinesByCode.emplace(discCodeNumber(code), value);
    return names;
}

std::uint32_t discCodeNumber(std::string_view code)
{
    std::uint32_t n = std::uint32_t(code.size());
    for (const char c : code)
        n = n << 8 | static_cast<unsigned char>(c);
    return n;
}

std::size_t floorStart(const std::string& folder)
{
    // Every line back to back in one buffer, as the lists keep them; the clubs' keys in another,
    // sorted by the program's own sort.
    std::string text;
    std::vector<std::uint32_t> ends;
    const auto put = [&text](std::string_view field, std::size_t width) {
        field = field.substr(0, std::min(field.size(), width));
        text.append(field);
        text.append(width - field.size(), ' ');
    };
    const auto endLine = [&] { ends.push_back(std::uint32_t(text.size())); };
    const std::string race = readWhole(folder + "/" + RaceHeaderFileName);
    text.append(race, 0, 41);
    endLine();
    forEachRecord<TDisciplineRec>(readWhole(folder + "/" + DisciplineFileName), [&](TDisciplineRec d, std::size_t) {
        d.DiscCode.padLeft(3);
        text.append(d.DiscCode.view());
        text.append("  ");
        put(d.DiscName.view(), 12);
        text.push_back(' ');
        put(d.DiscCategory.view(), 13);
        endLine();
        text.append(d.DiscCode.view());
        text.push_back('=');
        put(d.DiscName.view(), 20);
        put(d.DiscCategory.view(), 30);
        endLine();
    });
    const std::string clubs = readWhole(folder + "/" + ClubFileName);
    PackedKeys keys(clubs.size() / sizeof(TClubRec));
    keys.reserveBytes(clubs.size() / sizeof(TClubRec) * ClubListKeyLength);
    forEachRecord<TClubRec>(clubs, [&](const TClubRec& c, std::size_t) {
        appendClubListKey(keys.open(), c.ClubName.view(), c.ClubCode.view());
        keys.close();
        put(c.ClubCode.view(), 10);
        text.push_back('=');
        put(c.ClubName.view(), 40);
        endLine();
    });
    for (const std::uint32_t i : orderOfKeys(keys)) {
        const std::size_t at = text.size();
        text.append(keys[i].substr(0, ClubNameWidth));
        RSort_aft(text.data() + at, text.data() + text.size());
        text.push_back(' ');
        text.append(keys[i].substr(ClubNameWidth));
        endLine();
    }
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
        // The fields fill 34 columns before the number: 20 + 1 + 8 + 5. The key is the whole line
        // folded, so equal names are ordered by birth field and then by the number's text.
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
    forEachActiveEntryOf(image, clubCode, [&](const TEntryRec* rec, std::size_t recNo) {
        rows.keys += gridRowKey(pad(rec->entry.AthleteName.view(), 20), pad(rec->entry.AthleteBorn.view(), 8));
        rows.recNos.push_back(std::int32_t(recNo));
    });
    constexpr std::size_t K = GridRowKeyLength;
    for (std::size_t i = rows.recNos.size(); i > 1; --i) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        const std::size_t j = seed % i;
        std::swap_ranges(rows.keys.begin() + std::ptrdiff_t((i - 1) * K), rows.keys.begin() + std::ptrdiff_t(i * K),
                         rows.keys.begin() + std::ptrdiff_t(j * K));
        std::swap(rows.recNos[i - 1], rows.recNos[j]);
    }
    return rows;
}

std::size_t floorSortRows(const std::string& folder, const FloorRows& rows, const FloorNames& names)
{
    const std::size_t n = rows.recNos.size();
    PackedKeys keys(n);
    keys.reserveBytes(n * GridRowKeyLength);
    for (std::size_t i = 0; i < n; ++i) {
        keys.open().append(rows.keys, i * GridRowKeyLength, GridRowKeyLength);
        keys.close();
    }
    const std::vector<std::uint32_t> order = orderOfKeys(keys);

    // The sorted rows' records, read in file order: one read from each record still missing to the
    // last one at most 8 kB after the one before, 256 kB at most, as the program gathers them.
    // In ascending record numbers: each row's place in the grid at its number, then read in order.
    const std::int32_t last = n == 0 ? 0 : *std::max_element(rows.recNos.begin(), rows.recNos.end());
    std::vector<std::uint32_t> placeAt(std::size_t(last) + 1, UINT32_MAX);
    for (std::size_t i = 0; i < n; ++i)
        placeAt[std::size_t(rows.recNos[order[i]])] = std::uint32_t(i);
    std::vector<std::pair<std::int32_t, std::uint32_t>> byNumber; // record number, place in the grid
    byNumber.reserve(n);
    for (std::size_t r = 0; r < placeAt.size(); ++r)
        if (placeAt[r] != UINT32_MAX)
            byNumber.emplace_back(std::int32_t(r), placeAt[r]);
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
    PlacedRows cells(n);
    for (std::size_t i = 0; i < n; ++i)
        cells.place(i, records[i].entry, names);
    return cells.rows();
}

std::size_t floorListing(const std::string& folder, const FloorNames& names, const std::string& output)
{
    // The file in blocks of records through one buffer that stays in the cache.
    const int in = ::open((folder + "/" + EntriesFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw std::runtime_error("cannot open the entries file");
    struct stat st {};
    ::fstat(in, &st);
    // Keys of fixed width side by side in one buffer, sorted as the program sorts them; beside
    // each, its entry's discipline value (name 20, category 30), null when unknown.
    const std::size_t expected = std::size_t(st.st_size) / sizeof(TEntryRec);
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
    char header[41] = {};
    std::vector<TEntryRec> block(256 * 1024 / sizeof(TEntryRec));
    std::size_t n = 0;
    for (ssize_t got; (got = ::read(in, block.data(), block.size() * sizeof(TEntryRec))) > 0;)
      for (const TEntryRec& rec : std::span(block.data(), std::size_t(got) / sizeof(TEntryRec))) {
        if (n++ == 0) {
            std::memcpy(header, reinterpret_cast<const char*>(&rec) + 1, sizeof header);
            continue;
        }
        if (rec.entry.EntryActive == 0)
            continue;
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
        const auto disc = names.disciplinesByCode.find(discCodeNumber(rec.entry.DiscCode.view()));
        discs.push_back(disc != names.disciplinesByCode.end() ? disc->second.data() : nullptr);
      }
    ::close(in);
    const std::vector<std::uint32_t> order = orderOfKeys(keys);

    // The document: the opening, a paragraph a line, the closing brace; written through a pointer
    // into room that grows as it fills.
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot write " + output);
    // Written in chunks of a megabyte, as large as the program's, so that the floor makes no more
    // writes than the program does.
    std::string out(1024 * 1024, '\0');
    std::size_t used = 0;
    const auto flush = [&] {
        if (::write(fd, out.data(), used) != ssize_t(used))
            throw std::runtime_error("cannot write " + output);
        used = 0;
    };
    const auto paragraph = [&out, &used, &flush](const char* line, std::size_t size) {
        static constexpr char Hex[] = "0123456789abcdef";
        if (out.size() - used < 4 * size + 6)
            flush();
        char* p = out.data() + used;
        constexpr std::uint64_t High = 0x8080808080808080ull, Space = 0x2020202020202020ull;
        for (std::size_t i = 0; i < size; ++i) {
            // Eight bytes at a time while none of them is a control character or above 0x7F.
            while (i + 8 <= size) {
                std::uint64_t w;
                std::memcpy(&w, line + i, 8);
                if (((w | (w - Space)) & High) != 0)
                    break;
                std::memcpy(p, line + i, 8);
                p += 8;
                i += 8;
            }
            if (i == size)
                break;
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
    paragraph(header, sizeof header);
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
    std::memcpy(out.data() + used, "}\r\n", 3);
    used += 3;
    flush();
    if (::fdatasync(fd) != 0 || ::close(fd) != 0)
        throw std::runtime_error("cannot write " + output);
    return keys.size();
}

FloorEntries::FloorEntries(const std::string& path, std::size_t rows)
    : path_(path), fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC))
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
    Change change(fd_, path_);
    struct stat st {};
    ::fstat(fd_, &st);
    TEntryRec rec{};
    rec.entry.AthleteName.assign("Athlete name        ");
    rec.entry.EntryActive = 1;
    const std::int32_t recNo = std::int32_t(st.st_size / std::int64_t(sizeof rec));
    change.write(rec, off_t(recNo) * off_t(sizeof rec));
    auto row = std::make_unique<Row>();
    row->cells[0].assign(rec.entry.AthleteName.view());
    row->cells[1] = "2001    ";
    row->recNo = recNo;
    rows_.push_back(std::move(row));
}

void FloorEntries::setDiscipline(std::size_t row)
{
    Row& r = *rows_[row % rows_.size()];
    Change change(fd_, path_);
    TEntryRec rec;
    const off_t at = off_t(r.recNo) * off_t(sizeof rec);
    if (::pread(fd_, &rec, sizeof rec, at) != ssize_t(sizeof rec))
        throw std::runtime_error("cannot read");
    rec.entry.DiscCode.assign("  1");
    change.write(rec, at);
    r.cells[2] = "100 m       ";
    r.cells[3] = "mladší žiaci ";
}

void FloorEntries::deleteFirstRow()
{
    if (rows_.empty())
        throw std::runtime_error("no row left");
    Change change(fd_, path_);
    TEntryRec rec;
    const off_t at = off_t(rows_.front()->recNo) * off_t(sizeof rec);
    if (::pread(fd_, &rec, sizeof rec, at) != ssize_t(sizeof rec))
        throw std::runtime_error("cannot read");
    rec.entry.EntryActive = 0;
    change.write(rec, at);
    rows_.erase(rows_.begin());
}

} // namespace torvena::bench
