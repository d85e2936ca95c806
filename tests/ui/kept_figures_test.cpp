// The figures a window keeps between runs: what one run wrote, the next reads back; what another
// version wrote, a file cut short, or a line of another kind is not taken for a figure.
#include <gtest/gtest.h>

#include "ui/kept_figures.h"

namespace torvena {
namespace {

// keep() returns whether it changed anything, so a repeated figure gives false and a new value for
// a known key gives true. The text goes straight from one object to the other; no file is
// involved.
TEST(KeptFigures, WhatOneRunKeepsTheNextReadsBack)
{
    KeptFigures first("1.5/1");
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(first.keep("line font A|scale 1", "size 9 ink -8 1 probe -8 1"));
    EXPECT_TRUE(first.keep("line font B|scale 1.5", "lacks a letter"));
    EXPECT_FALSE(first.keep("line font B|scale 1.5", "lacks a letter")) << "nothing changed";
    EXPECT_TRUE(first.keep("line font A|scale 1", "size 10 ink -9 2 probe -9 2")) << "replaced";

    KeptFigures next("1.5/1");
    next.read(first.text());
    EXPECT_EQ(next.find("line font A|scale 1"), "size 10 ink -9 2 probe -9 2");
    EXPECT_EQ(next.find("line font B|scale 1.5"), "lacks a letter");
    EXPECT_EQ(next.find("line font C|scale 1"), std::nullopt);
    // Reading and writing again gives the same text to the byte, first line included.
    EXPECT_EQ(next.text(), first.text());
}

TEST(KeptFigures, WhatItCannotTrustIsTakenAsNothing)
{
    KeptFigures written("1.5/1");
    written.keep("k1", "v1");
    written.keep("k2", "v2");
    const std::string text = written.text();
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> k1, k2;
    };
    // The first line must match the reader's version exactly. The altered headers keep everything
    // from the first line end on, so only the header can be the cause; with Windows line ends it
    // reads "1.5/1\r" and also fails. Cutting two characters leaves k2's line without its end, and
    // it is dropped whole instead of giving a shortened value.
    const Case cases[] = {
        {"as written", text, "v1", "v2"},
        {"kept by another version", "Torvena figures 1.4/1" + text.substr(text.find('\n')), std::nullopt, std::nullopt},
        {"measured another way", "Torvena figures 1.5/2" + text.substr(text.find('\n')), std::nullopt, std::nullopt},
        {"not a file of figures", "k1\tv1\nk2\tv2\n", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt, std::nullopt},
        {"the last line cut short", text.substr(0, text.size() - 2), "v1", std::nullopt},
        {"lines without a key", "Torvena figures 1.5/1\nk1\tv1\nno tab here\n\tv3\nk2\tv2\n", "v1", "v2"},
        {"Windows line ends", "Torvena figures 1.5/1\r\nk1\tv1\r\n", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        KeptFigures kept("1.5/1");
        kept.read(c.text);
        EXPECT_EQ(kept.find("k1"), c.k1) << c.what;
        EXPECT_EQ(kept.find("k2"), c.k2) << c.what;
    }
}

// A tab parts key from value and a line end closes the figure, so neither may stand where it would
// be read as such. Kept as it is, the value "v\nk2\tforged" would come back as a second figure,
// k2.
TEST(KeptFigures, AFigureThatWouldBreakItsLineIsNotKept)
{
    KeptFigures kept("1.5/1");
    for (const auto& [key, value] : {std::pair{"a\tb", "v"}, {"a\nb", "v"}, {"k", "v\nk2\tforged"}, {"k", "a\rb"},
                                     {"", "v"}}) {
        EXPECT_FALSE(kept.keep(key, value)) << key << " / " << value;
    }
    EXPECT_TRUE(kept.empty());
    KeptFigures back("1.5/1");
    back.read(kept.text());
    EXPECT_EQ(back.find("k2"), std::nullopt);
}

} // namespace
} // namespace torvena
