#pragma once
// The ways the lines of a list box may come, which every list keeps alike: one by one, in one
// update, in an update over lines already shown, in two updates, and one by one after an update.
// The Qt list, the Windows list and the in-memory list are each held to the same order.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/control_faces.h"
#include "ui/sorted_lines.h"

namespace torvena::test {

struct AddingWay {
    const char* name;
    std::vector<std::pair<bool, std::vector<std::string>>> steps; // (in one update, lines)
};

// The five ways, for the lines of `first` followed by those of `second`.
inline std::vector<AddingWay> addingWays(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    std::vector<std::string> all = first;
    all.insert(all.end(), second.begin(), second.end());
    return {
        {"one by one", {{false, all}}},
        {"in one update", {{true, all}}},
        {"an update over shown lines", {{false, first}, {true, second}}},
        {"two updates", {{true, first}, {true, second}}},
        {"lines after an update", {{true, first}, {false, second}}},
    };
}

inline void addInWay(IListBox& list, const AddingWay& way)
{
    for (const auto& [inUpdate, lines] : way.steps) {
        if (inUpdate)
            list.beginUpdate();
        for (const std::string& line : lines)
            list.addLine(line);
        if (inUpdate)
            list.endUpdate();
    }
}

inline std::vector<std::string> linesOf(const IListBox& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.lineCount(); ++i)
        lines.push_back(list.line(i));
    return lines;
}

// The lines in the order of their keys, lines with equal keys in the order given.
inline std::vector<std::string> stableByKey(std::vector<std::string> lines, const SortedLines::LineKey& key)
{
    std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        std::string ka, kb;
        key(a, ka);
        key(b, kb);
        return ka < kb;
    });
    return lines;
}

// Names, in Windows-1250, where the roster's Slovak order differs from the order of bytes or of
// codes: ch after h, accents second, letter case not at all, hyphens, apostrophes and spaces
// counting, the middle dot of "l·a".
inline std::vector<std::string> rosterNames()
{
    return {"Chovan", "Hudec", "Cibula", "\x8A" "im\x9A" "a", "Sim\x9A" "a", "\xC8" "ierny", "Cierny", "O'Neill",
            "ONeill", "O Neill", "Nov\xE1k-Kr\xE1l", "Nov\xE1k Kr\xE1l", "Nov\xE1kov\xE1", "novak", "NOV\xC1K", "Ch", "H",
            "I", "Mal\xE1", "Mala", "Ma\xBE" "a", "\xBE" "aba", "L\xB7" "a", "La", "", "Ch\xE1ra", "chara"};
}

} // namespace torvena::test
