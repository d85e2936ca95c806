#pragma once
// Fixtures of the output tests: temporary folders, whole-file bytes, raw entries-file images, a
// value list without any toolkit, and a file seam that counts calls and fails chosen ones.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/file_api.h"
#include "support/temp_folder.h"
#include "ui/controls.h"

namespace torvena::output_test {

using test::TempFolder;

// The file's bytes; nullopt when it does not exist.
std::optional<std::string> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
void makeReadOnly(const std::string& path);

// One entry of an entries-file image. The texts are stored as given, at their own lengths; every
// byte after a text's length, and every byte no field uses, is 'X', so that a reader that looks
// past a length shows it.
struct EntryImage {
    std::string club, name, born, disc;
    std::uint8_t active = 1;
};

// Record 0 with the race texts, again with 'X' after each text.
std::string headerRecord(const std::string& raceName, const std::string& raceExtra, const std::string& raceFrom);
std::string entryRecord(const EntryImage& entry);
std::string entriesFileImage(const std::string& header, const std::vector<EntryImage>& entries);

// A hidden key/value list as the form has them: "key=value" lines in the order appended; a look-up
// finds the first line whose key equals, ASCII letter case ignored.
class FakeValueList : public IValueList {
public:
    FakeValueList() = default;
    FakeValueList(std::initializer_list<std::string> lines) : lines_(lines) {}

    void appendLine(const std::string& line) override { lines_.push_back(line); }
    int lineCount() const override { return int(lines_.size()); }
    std::string line(int index) const override { return lines_.at(std::size_t(index)); }
    std::optional<std::string> valueOf(const std::string& key) const override;

    // The look-up numbered `nth` from now on (1 = the next one) throws instead of answering.
    void failLookup(int nth)
    {
        failAt_ = nth;
        lookups_ = 0;
    }

private:
    std::vector<std::string> lines_;
    int failAt_ = 0;
    mutable int lookups_ = 0;
};

// A club line of VListOdd: the code padded to 10, "=", the name padded to 40.
std::string clubLine(const std::string& code, const std::string& name);
// A discipline line of VListDisc: the code right-aligned in 3, "=", the name padded to 20, the
// category padded to 30.
std::string disciplineLine(const std::string& code, const std::string& name, const std::string& category);

// Passes every call on to the POSIX seam, counts reads, writes and closes, and makes the chosen
// read or write fail. A failing write may first transfer some bytes for real.
class CountingFileApi final : public FileApi {
public:
    int reads = 0, writes = 0, closes = 0;
    std::vector<std::size_t> writeSizes; // bytes asked for, per write

    void failRead(int nth, int code)
    {
        failReadAt_ = nth;
        readCode_ = code;
    }
    void failWrite(int nth, std::size_t keep, int code)
    {
        failWriteAt_ = nth;
        writeKeep_ = keep;
        writeCode_ = code;
    }

    int openReadWrite(const std::string& path, Handle& out, Links links) override;
    int create(const std::string& path, Handle& out, Links links, Existing existing) override;
    int lock(Handle h) override { return posixFileApi().lock(h); }
    int unlock(Handle h) override { return posixFileApi().unlock(h); }
    int readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done) override;
    int writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done) override;
    int sizeOf(Handle h, std::uint64_t& size) override;
    int close(Handle h) override;
    bool exists(const std::string& path) override;
    int namesIn(const std::string& folder, std::vector<std::string>& out) override;

private:
    int failReadAt_ = 0, readCode_ = 0;
    int failWriteAt_ = 0, writeCode_ = 0;
    std::size_t writeKeep_ = 0;
};

} // namespace torvena::output_test
