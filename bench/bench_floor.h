#pragma once
// The floor of each case: the least work that gives the case's result on the same files, timed in
// the same run so that a case's ratio to its floor holds on a busy machine. A floor reads each file
// it needs once, whole, with one read; builds the same sort keys the program builds and sorts them
// as the program sorts them; places as many strings in a plain vector as the lists get, and the
// grid's cells side by side in one buffer made once (no cell of its own on the heap); writes its
// output with one write, and makes a change of the entries file under its lock and synced to the
// disk, as the program does. It shows nothing and keeps no record buffer (the Windows benchmark
// adds what a one-entry action shows, bench/windows/floor_window.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace torvena::bench {

// What the program holds in memory before the action (its look-up lists): club code -> club name
// (40), discipline code (3, right-aligned) -> name (20) + category (30). Built once per folder,
// outside the timed part, from its organiser files.
struct FloorNames {
    std::unordered_map<std::string, std::string> clubs;
    std::unordered_map<std::string, std::string> disciplines;
    // The same discipline values by the code's bytes as one number (discCodeNumber).
    std::unordered_map<std::uint32_t, std::string> disciplinesByCode;
};
// A discipline code of at most 3 bytes as one number, its length included.
std::uint32_t discCodeNumber(std::string_view code);
FloorNames floorNames(const std::string& folder);

// The window's creation and first activation: the race header, the disciplines (list and look-up
// lines) and the clubs (look-up lines, keys sorted, list lines); the entries file opened and
// closed. Returns the number of club list lines.
std::size_t floorStart(const std::string& folder);

// The club choice: the club's roster lines sorted by a case-folded key; the club's active entries
// keyed and sorted, their four cells placed in one buffer. Returns the number of grid rows.
std::size_t floorClubChoice(const std::string& folder, std::string_view clubCode, const FloorNames& names);

// What the grid holds before the sort: each row's key and its entry's record number, in the order
// of the rows. Built outside the timed part.
struct FloorRows {
    std::string keys; // GridRowKeyLength bytes a row, back to back
    std::vector<std::int32_t> recNos;
};
// The club's active entries' rows, in the order of `seed`'s shuffle.
FloorRows floorRowsOf(const std::string& folder, std::string_view clubCode, std::uint64_t seed);

// Sorting the grid: the rows' keys sorted as the program sorts them (sort/packed_keys.h), then
// only those rows' records read, by number, in file order, in the program's gathering reads, and
// their four cells placed in one buffer. Returns the number of rows.
std::size_t floorSortRows(const std::string& folder, const FloorRows& rows, const FloorNames& names);

// The listing: every active entry keyed and sorted; the document's bytes built and written to
// `output` with one write. Returns the number of entries listed.
std::size_t floorListing(const std::string& folder, const FloorNames& names, const std::string& output);

// The actions on one entry, on an entries file of their own and a grid of plain strings. Each
// change is made under the file's lock, to the file still at its name, and synced.
class FloorEntries {
public:
    // Opens `path` and makes `rows` rows of four cells.
    FloorEntries(const std::string& path, std::size_t rows);
    ~FloorEntries();
    FloorEntries(const FloorEntries&) = delete;
    FloorEntries& operator=(const FloorEntries&) = delete;

    // The file's size, one record written after its end, one row of four cells added.
    void add();
    // One record read and written back with a discipline, two cells set.
    void setDiscipline(std::size_t row);
    // One record read and written back withdrawn, the first row removed.
    void deleteFirstRow();
    std::size_t rows() const { return rows_.size(); }

private:
    struct Row {
        std::string cells[4];
        std::int32_t recNo = 0;
    };
    std::string path_;
    int fd_;
    std::vector<std::unique_ptr<Row>> rows_;
};

} // namespace torvena::bench
