/*
 * Holds figures in a map and turns them into text and back, leaving the loading and storing of
 * that text to the caller. keep() refuses the characters read() splits at, so each figure it takes
 * fills exactly one line of text().
 */
#include "ui/kept_figures.h"

namespace torvena {

namespace {
bool breaksTheLine(std::string_view s) { return s.find_first_of("\t\r\n") != std::string_view::npos; }
} // namespace

KeptFigures::KeptFigures(std::string version) : version_(std::move(version)) {}

std::string KeptFigures::header() const { return "Torvena figures " + version_; }

void KeptFigures::read(std::string_view text)
{
    // Cleared before the header check, so a refused text leaves no earlier figures behind.
    figures_.clear();
    const auto lineEnd = text.find('\n');
    // The whole first line must match: one ending in "\r\n" keeps its "\r" and is refused.
    if (lineEnd == std::string_view::npos || text.substr(0, lineEnd) != header())
        return;
    text.remove_prefix(lineEnd + 1);
    while (!text.empty()) {
        const auto end = text.find('\n');
        // A line cut short (a write that did not finish) is not a figure.
        if (end == std::string_view::npos)
            break;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            continue;
        // Split at the first tab: "a\tb\tc" gives key "a" and value "b\tc". A repeated key takes
        // its last value.
        figures_.insert_or_assign(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
}

std::string KeptFigures::text() const
{
    std::string out = header() + "\n";
    // The map runs in key order, so equal figures give equal text.
    for (const auto& [key, value] : figures_)
        out += key + "\t" + value + "\n";
    return out;
}

std::optional<std::string> KeptFigures::find(std::string_view key) const
{
    const auto it = figures_.find(key);
    if (it == figures_.end())
        return std::nullopt;
    return it->second;
}

bool KeptFigures::keep(const std::string& key, const std::string& value)
{
    if (key.empty() || breaksTheLine(key) || breaksTheLine(value))
        return false;
    const auto it = figures_.find(key);
    // An unchanged value returns false, just as a refused one does.
    if (it != figures_.end() && it->second == value)
        return false;
    figures_.insert_or_assign(key, value);
    return true;
}

} // namespace torvena
