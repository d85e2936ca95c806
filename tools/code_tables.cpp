// Writes the two tables the program takes from ICU, the library behind Qt's converters and
// collators, so that it needs neither at run time:
//
//   cmake --build build --target torvena-code-tables
//   build/torvena-code-tables cp1250 > src/platform/cp1250_table.h
//   build/torvena-code-tables roster-order > src/sort/roster_order_table.h
//
// cp1250: the character of each Windows-1250 byte, from ICU's converter (as QStringDecoder has it).
//
// roster-order: the roster list's Slovak order of Windows-1250 text as weights per byte, taken
// from ICU's Slovak collator (the one behind QCollator) as the list compares lines: letter case
// ignored, accents counting, spaces and punctuation counting. Each byte's collation elements are read with ICU's element iterator; the primary and the
// secondary weights are replaced by their ranks among all the weights the code page's characters
// have, which keeps their order and fits them in a byte each. Pairs of bytes that ICU reads as one
// element (Slovak "ch") are found by trying every pair. Before writing anything the program checks
// that the table orders many random texts exactly as the collator does, and fails otherwise.
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Element {
    std::uint32_t primary;   // left-aligned, 0 for none
    std::uint32_t secondary; // 0 for none
    bool operator==(const Element&) const = default;
};

void check(UErrorCode status, const char* what)
{
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "%s: %s\n", what, u_errorName(status));
        std::exit(1);
    }
}

std::vector<Element> elementsOf(UCollator* collator, const std::u16string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollationElements* it = ucol_openElements(collator, text.data(), int32_t(text.size()), &status);
    check(status, "ucol_openElements");
    std::vector<std::uint32_t> raw;
    for (int32_t e; (e = ucol_next(it, &status)) != UCOL_NULLORDER;)
        raw.push_back(std::uint32_t(e));
    check(status, "ucol_next");
    ucol_closeElements(it);
    std::vector<Element> elements;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::uint32_t primary = raw[i] & 0xFFFF0000u;
        const std::uint32_t secondary = (raw[i] >> 8) & 0xFF;
        // A primary longer than two bytes goes on in a continuation element.
        if (i + 1 < raw.size() && (raw[i + 1] & 0xC0) == 0xC0)
            primary |= raw[++i] >> 16;
        if (primary != 0 || secondary != 0)
            elements.push_back({primary, secondary});
    }
    return elements;
}

// What the table holds, and the key it gives, as the program builds it.
struct Table {
    static constexpr int Slots = 3;
    struct Entry {
        std::array<std::uint8_t, Slots> primaries{};   // ranks from 2, 0 past the last
        std::array<std::uint8_t, Slots> secondaries{}; // 1 for the common weight, ranks from 2, 0 past the last
    };
    std::vector<Entry> entries;                          // 256 bytes, then one per pair
    std::vector<std::array<unsigned char, 2>> pairs;     // the pairs read as one, in entry order

    int entryAt(const std::string& text, std::size_t& i) const
    {
        if (i + 1 < text.size())
            for (std::size_t p = 0; p < pairs.size(); ++p)
                if (pairs[p][0] == static_cast<unsigned char>(text[i]) &&
                    pairs[p][1] == static_cast<unsigned char>(text[i + 1])) {
                    i += 2;
                    return int(256 + p);
                }
        return static_cast<unsigned char>(text[i++]);
    }
};

// The same encoding as src/sort/roster_order.cpp: primaries, 1, then the secondaries with the runs
// of common weights counted.
std::string keyOf(const Table& table, const std::string& text)
{
    std::string key;
    for (std::size_t i = 0; i < text.size();)
        for (std::uint8_t p : table.entries[std::size_t(table.entryAt(text, i))].primaries)
            if (p)
                key.push_back(char(p));
    key.push_back(1);
    std::size_t commons = 0;
    auto run = [&](bool beforeOther) {
        for (; commons >= 126; commons -= 126)
            key.push_back(char(beforeOther ? 129 : 127));
        key.push_back(char(beforeOther ? 255 - commons : 1 + commons));
        commons = 0;
    };
    for (std::size_t i = 0; i < text.size();)
        for (std::uint8_t s : table.entries[std::size_t(table.entryAt(text, i))].secondaries) {
            if (s == 1)
                ++commons;
            else if (s) {
                run(true);
                key.push_back(char(s));
            }
        }
    run(false);
    return key;
}

int sign(int v) { return (v > 0) - (v < 0); }

} // namespace

int main(int argc, char** argv)
{
    const std::string which = argc == 2 ? argv[1] : "";
    if (which != "cp1250" && which != "roster-order") {
        std::fprintf(stderr, "usage: torvena-code-tables cp1250 | roster-order\n");
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("sk_SK", &status);
    check(status, "ucol_open");
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    check(status, "ucol_setAttribute");

    UConverter* cp1250 = ucnv_open("windows-1250", &status);
    check(status, "ucnv_open");
    std::array<char16_t, 256> chars{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        UChar out[4];
        if (ucnv_toUChars(cp1250, out, 4, &byte, 1, &status) != 1) {
            std::fprintf(stderr, "byte %02X is not one character\n", b);
            return 1;
        }
        check(status, "ucnv_toUChars");
        chars[std::size_t(b)] = out[0];
    }
    if (which == "cp1250") {
        std::printf("// Written by tools/code_tables.cpp from ICU %s's windows-1250 converter; do not edit.\n", U_ICU_VERSION);
        std::printf("#pragma once\n#include <array>\n\nnamespace torvena {\n\n");
        std::printf("// The character of each Windows-1250 byte.\n");
        std::printf("inline constexpr std::array<char16_t, 256> Cp1250Chars{{");
        for (int b = 0; b < 256; ++b)
            std::printf("%s0x%04X,", b % 8 ? " " : "\n    ", unsigned(chars[std::size_t(b)]));
        std::printf("\n}};\n\n} // namespace torvena\n");
        return 0;
    }
    auto utf16 = [&](const std::string& bytes) {
        std::u16string text;
        for (char b : bytes)
            text.push_back(chars[static_cast<unsigned char>(b)]);
        return text;
    };

    // Every byte's elements, then every pair whose elements are not its two bytes' elements.
    std::vector<std::vector<Element>> elements(256);
    for (int b = 0; b < 256; ++b)
        elements[std::size_t(b)] = elementsOf(collator, std::u16string(1, chars[std::size_t(b)]));
    Table table;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            std::vector<Element> apart = elements[std::size_t(a)];
            apart.insert(apart.end(), elements[std::size_t(b)].begin(), elements[std::size_t(b)].end());
            std::vector<Element> together = elementsOf(collator, utf16({char(a), char(b)}));
            if (together != apart) {
                table.pairs.push_back({static_cast<unsigned char>(a), static_cast<unsigned char>(b)});
                elements.push_back(together);
            }
        }

    std::set<std::uint32_t> primaries, secondaries;
    for (const auto& list : elements) {
        if (list.size() > Table::Slots) {
            std::fprintf(stderr, "a character with %zu elements\n", list.size());
            return 1;
        }
        for (const Element& e : list) {
            if (e.primary)
                primaries.insert(e.primary);
            if (e.secondary)
                secondaries.insert(e.secondary);
        }
    }
    // The common secondary weight is the smallest; the run counting depends on it.
    if (primaries.size() > 254 || secondaries.size() > 254 || elements['a'].size() != 1 ||
        elements['a'][0].secondary != *secondaries.begin()) {
        std::fprintf(stderr, "%zu primaries, %zu secondaries\n", primaries.size(), secondaries.size());
        return 1;
    }
    auto rank = [](const std::set<std::uint32_t>& weights, std::uint32_t w, int first) {
        return std::uint8_t(first + std::distance(weights.begin(), weights.find(w)));
    };
    for (const auto& list : elements) {
        Table::Entry entry;
        int p = 0, s = 0;
        for (const Element& e : list) {
            if (e.primary)
                entry.primaries[std::size_t(p++)] = rank(primaries, e.primary, 2);
            if (e.secondary)
                entry.secondaries[std::size_t(s++)] = rank(secondaries, e.secondary, 1);
        }
        table.entries.push_back(entry);
    }

    // Random texts, mostly letters and spaces so that they often agree far into the text, each
    // against one like it.
    std::mt19937 random(1250);
    std::string alphabet;
    for (const char* letters : {"aAcChHlLsSzZ \xB7\xE1\xC1\xE4\xC4\xE8\xC8\x9A\x8A\x9E\x8E\xF4\xD4\xE9\xBE\xBC\xDF\x85-"})
        alphabet += letters;
    auto randomText = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(random() % 4 ? alphabet[random() % alphabet.size()] : char(random() % 256));
        return text;
    };
    long differences = 0;
    for (int round = 0; round < 2000000; ++round) {
        const std::string a = randomText(random() % (round % 1000 == 0 ? 300 : 9));
        std::string b = a;
        if (b.empty() || random() % 3 == 0)
            b = randomText(random() % 9);
        else
            for (int changes = 1 + int(random() % 2); changes > 0; --changes)
                b[random() % b.size()] = alphabet[random() % alphabet.size()];
        const std::u16string ua = utf16(a), ub = utf16(b);
        const int expected = int(ucol_strcoll(collator, ua.data(), int32_t(ua.size()), ub.data(), int32_t(ub.size())));
        if (sign(keyOf(table, a).compare(keyOf(table, b))) != expected && ++differences < 10)
            std::fprintf(stderr, "order differs from the collator's\n");
    }
    if (differences) {
        std::fprintf(stderr, "%ld differences\n", differences);
        return 1;
    }

    std::printf("// Written by tools/code_tables.cpp from ICU %s's Slovak collator; do not edit.\n", U_ICU_VERSION);
    std::printf("#pragma once\n#include <array>\n#include <cstdint>\n\nnamespace torvena::roster_order {\n\n");
    std::printf("// Per Windows-1250 byte, then per pair of bytes read as one: the ranks of its primary weights\n"
                "// (from 2; 0 past the last) and of its secondary weights (1 the common one; 0 past the last).\n");
    std::printf("struct Weights {\n    std::array<std::uint8_t, %d> primaries;\n    std::array<std::uint8_t, %d> secondaries;\n};\n\n",
                Table::Slots, Table::Slots);
    std::printf("inline constexpr std::array<std::array<unsigned char, 2>, %zu> Pairs{{\n", table.pairs.size());
    for (const auto& pair : table.pairs)
        std::printf("    {0x%02X, 0x%02X},\n", pair[0], pair[1]);
    std::printf("}};\n\n");
    std::printf("inline constexpr std::array<Weights, %zu> Table{{\n", table.entries.size());
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const Table::Entry& e = table.entries[i];
        std::printf("    {{%u, %u, %u}, {%u, %u, %u}},", e.primaries[0], e.primaries[1], e.primaries[2], e.secondaries[0],
                    e.secondaries[1], e.secondaries[2]);
        if (i < 256)
            std::printf(" // %02zX\n", i);
        else
            std::printf(" // %02X %02X\n", table.pairs[i - 256][0], table.pairs[i - 256][1]);
    }
    std::printf("}};\n\n} // namespace torvena::roster_order\n");
    ucnv_close(cp1250);
    ucol_close(collator);
    return 0;
}
