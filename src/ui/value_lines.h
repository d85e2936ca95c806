#pragma once
// The lines of a hidden key/value list (VListDisc, VListOdd) and their look-up, without any
// toolkit: the form's TValueList and the test doubles keep their lines here. A look-up by key finds
// the first line whose key (the text before the line's first "=") equals the given key, letter
// case ignored for every letter of Windows-1250; an index of the first line per case-folded key
// keeps it constant-time however many lines the organiser's files bring.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_faces.h"
#include "ui/text_index.h"

namespace torvena {

// The upper-case form of a Windows-1250 byte (the byte itself when it is no lower-case letter).
std::uint8_t upperCp1250(std::uint8_t byte);
std::string upperCp1250(std::string text);

class ValueLines {
public:
    void append(std::string_view line);
    int count() const { return int(ends_.size()); }
    // Throws ListIndexError when there is no line `index`.
    std::string_view line(int index) const;
    std::optional<std::string> valueOf(const std::string& key) const;

private:
    // The lines by their keys, letter case ignored: item i + 1 is line i.
    struct KeyedLines {
        const ValueLines& lines;
        std::string_view textOf(std::uint32_t item) const;
        std::size_t hash(std::string_view key) const;
        bool same(std::string_view a, std::string_view b) const;
    };
    std::string_view at(std::size_t index) const;

    // The lines one after another: line i ends at ends_[i] and begins where line i - 1 ends.
    // A club list of tens of thousands of lines lives in a few large blocks.
    std::string bytes_;
    std::vector<std::uint32_t> ends_;
    // The first line of each key, of the lines before indexed_: the lines are indexed at the first
    // look-up after they came, so that a list filled at the start costs nothing more until it is
    // looked into.
    mutable TextIndex<KeyedLines> firstByKey_;
    mutable std::uint32_t indexed_ = 0;
};

// A hidden key/value list of the form: the control face over its lines. The Qt window's TValueList,
// the Windows window and the tests' controls in memory are this.
class ValueList : public IValueList {
public:
    void appendLine(const std::string& line) override { lines_.append(line); }
    int lineCount() const override { return lines_.count(); }
    std::string line(int index) const override { return std::string(lines_.line(index)); }
    std::optional<std::string> valueOf(const std::string& key) const override { return lines_.valueOf(key); }

private:
    ValueLines lines_;
};

} // namespace torvena
