#pragma once
// Fixtures of the output tests: temporary folders, raw entries-file images, a
// value list without any toolkit, and a file seam that counts calls and fails chosen ones.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/file_api.h"
#include "support/faulty_file_api.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "ui/control_faces.h"
#include "ui/value_lines.h"

namespace torvena::output_test {

using test::FaultyFileApi;
using test::readFileIfPresent;
using test::TempFolder;
using test::writeFile;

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

// A hidden key/value list as the form has them (its lines kept and looked up as the form's own
// list does), whose look-ups can be made to fail.
class FakeValueList : public IValueList {
public:
    FakeValueList() = default;
    FakeValueList(std::initializer_list<std::string> lines)
    {
        for (const std::string& line : lines)
            lines_.append(line);
    }

    void appendLine(const std::string& line) override { lines_.append(line); }
    int lineCount() const override { return lines_.count(); }
    std::string line(int index) const override { return std::string(lines_.line(index)); }
    std::optional<std::string> valueOf(const std::string& key) const override;

    // The look-up numbered `nth` from now on (1 = the next one) throws instead of answering.
    void failLookup(int nth)
    {
        failAt_ = nth;
        lookups_ = 0;
    }

private:
    ValueLines lines_;
    int failAt_ = 0;
    mutable int lookups_ = 0;
};

// A club line of VListOdd: the code padded to 10, "=", the name padded to 40.
std::string clubLine(const std::string& code, const std::string& name);
// A discipline line of VListDisc: the code right-aligned in 3, "=", the name padded to 20, the
// category padded to 30.
std::string disciplineLine(const std::string& code, const std::string& name, const std::string& category);


} // namespace torvena::output_test
