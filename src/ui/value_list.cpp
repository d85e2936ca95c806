/*
 * Keeps a list's lines in the order they came, beside an index from each line's case-folded key to
 * its position. Appending and looking up fold the key through the same table, which is what lets
 * keys that differ only in letter case meet.
 */
#include "ui/value_list.h"

#include <array>

#include "data/errors.h"
#include "platform/cp1250.h"

namespace torvena {

namespace {

// Built once from the code page and the locale's case mapping: no hand-written letter table.
const std::array<unsigned char, 256>& upperTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            t[std::size_t(b)] = static_cast<unsigned char>(b);
            const std::string one(1, char(b));
            const QString upper = fromCp1250(one).toUpper();
            // A capital of several characters has no single byte: "ß" becomes "SS", so its byte
            // stays as it is.
            if (upper.size() != 1)
                continue;
            const std::string back = toCp1250(upper);
            // The capital must survive the way back: "µ" has a Greek capital that the code page
            // lacks, so it keeps its own byte.
            if (back.size() == 1 && fromCp1250(back) == upper)
                t[std::size_t(b)] = static_cast<unsigned char>(back[0]);
        }
        return t;
    }();
    return table;
}

std::string keyOf(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

} // namespace

std::string upperCp1250(std::string text)
{
    const auto& t = upperTable();
    for (char& c : text)
        c = char(t[static_cast<unsigned char>(c)]);
    return text;
}

TValueList::TValueList(QWidget* parent) : QWidget(parent) { hide(); }

void TValueList::appendLine(const std::string& line)
{
    // emplace leaves a key already there alone, so the first line of a key stays the one found.
    // The size is read before the push and is thus the new line's index.
    firstByKey_.emplace(upperCp1250(keyOf(line)), lines_.size());
    lines_.push_back(line);
}

std::string TValueList::line(int index) const
{
    if (index < 0 || index >= lineCount())
        throw ListIndexError(index);
    return lines_[std::size_t(index)];
}

std::optional<std::string> TValueList::valueOf(const std::string& key) const
{
    const auto it = firstByKey_.find(upperCp1250(key));
    if (it == firstByKey_.end())
        return std::nullopt;
    const std::string& line = lines_[it->second];
    // A line without "=" is found with an empty value, unlike the nullopt of an absent key;
    // "a=b=c" gives "b=c".
    const auto eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

} // namespace torvena
