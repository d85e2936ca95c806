#pragma once
// The race folders the benchmark works on: a club's real season blown up to the size of a large
// national championship ("large"), and the same with every count doubled ("double"), so that a
// step whose cost grows faster than the folder shows up as a ratio above 2.
#include <cstddef>
#include <string>

namespace torvena::bench {

struct RaceSize {
    const char* name;            // "large" or "double"
    std::size_t clubs;           // vd04.dat
    std::size_t disciplines;     // vd01.dat
    std::size_t athletes;        // vd06.dat, every club
    std::size_t clubAthletes;    // of them in the chosen club
    std::size_t entries;         // odd_torvena.dat, every club, all active
    std::size_t clubEntries;     // of them of the chosen club
};

inline constexpr RaceSize Large{"large", 20'000, 500, 200'000, 5'000, 100'000, 20'000};
inline constexpr RaceSize Double{"double", 40'000, 1'000, 400'000, 10'000, 200'000, 40'000};

// The chosen club of every generated folder.
inline constexpr const char* ChosenClubCode = "ZA-AKZ";

// The order of the entries in a generated entries file: as clubs enter them, in sittings that go
// down the roster; or the same entries scrambled, the worst case for every step that visits the
// entries in name order.
enum class EntryOrder { Sittings, Scrambled };

// One generated race folder. The organiser's four files stay as written; the entries file can be
// put back to its generated content before a case changes it.
class RaceFolder {
public:
    // Writes the folder `root`/`size.name` with the four organiser files and the entries file,
    // unless an earlier run left it there complete.
    RaceFolder(const std::string& root, const RaceSize& size);

    const RaceSize& size() const { return size_; }
    const std::string& path() const { return path_; }
    // The same four organiser files in a folder of their own without any entries file, for
    // starting the real program there.
    const std::string& startFolder() const { return startPath_; }
    // Writes the generated entries file again, undoing whatever a case did to it.
    void restoreEntries() const;
    // A folder of its own for cases that change the entries file, so that forms of different
    // cases can stay open side by side: the same organiser files, and the entries file as
    // generated in the given order. Made afresh at every call.
    std::string workFolder(const std::string& purpose, EntryOrder order = EntryOrder::Sittings) const;

private:
    RaceSize size_;
    std::string path_;
    std::string startPath_;
    std::string entries_;   // the generated odd_torvena.dat, in sittings
    std::string scrambled_; // the same entries scrambled
};

// The built-in sample race (torvena-sample) in `root`/sample, without an entries file.
std::string writeSampleFolder(const std::string& root);

// A fresh folder under the system's temporary folder, removed with its content at destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void writeWholeFile(const std::string& path, const std::string& bytes);

} // namespace torvena::bench
