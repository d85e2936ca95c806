#pragma once
// Figures a window measured of its fonts on this machine and keeps between runs, so that a start
// does not draw every character again: one line a figure, its key, a tab and its value. The key
// holds everything the figure depends on (the face's file, the size, the scale, the style); the
// first line names the program's version and the way of measuring, and a text kept by another
// version, or one that is not such a text, is taken as empty, as is a line the program cannot read.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvena {

class KeptFigures {
public:
    // `version` stands for the program and for how its figures are measured: figures kept under
    // another are never used.
    explicit KeptFigures(std::string version);

    // The figures of `text`, a file's contents as text() wrote them.
    void read(std::string_view text);
    std::string text() const;

    std::optional<std::string> find(std::string_view key) const;
    // Keeps `value` under `key`, in place of what was kept there. A tab or a line end in either
    // would break the line: such a figure is not kept. True when something changed.
    bool keep(const std::string& key, const std::string& value);

    bool empty() const { return figures_.empty(); }

private:
    std::string header() const;

    std::string version_;
    std::map<std::string, std::string, std::less<>> figures_;
};

} // namespace torvena
