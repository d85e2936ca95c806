// The string grid's rows (ui/grid_cells.h) and the store of its texts (ui/grid_texts.h), which
// every grid keeps its cells in: rows written beyond the count wait for it to grow, the header and
// the only data row stay, a deleted row takes its cells along, and the texts of rows gone are
// given back without ever changing what another cell shows.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "support/grid_reference.h"
#include "ui/grid_cells.h"
#include "ui/grid_texts.h"

namespace torvena {
namespace {

TEST(GridCells, RowsComeAndGoByTheirRules)
{
    GridCells<int> cells;
    EXPECT_EQ(cells.rowCount(), 5); // the header and four empty rows
    // Outside the grid nothing is found or kept.
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{-1, 1}, {4, 1}, {0, -1}}) {
        EXPECT_EQ(cells.find(col, row), nullptr) << col << "/" << row;
        EXPECT_EQ(cells.place(col, row), nullptr) << col << "/" << row;
    }
    *cells.place(1, 0) = 100; // the header row
    *cells.place(0, 2) = 2;
    *cells.place(0, 8) = 8; // beyond the count: kept, not shown
    EXPECT_EQ(cells.rowCount(), 5);
    cells.setRowCount(10);
    ASSERT_NE(cells.find(0, 8), nullptr);
    EXPECT_EQ(*cells.find(0, 8), 8);
    EXPECT_EQ(cells.find(0, 20), nullptr); // never written

    // Deleting row 1 moves row 2 up; neither the header row nor a row outside is deleted.
    EXPECT_TRUE(cells.deleteRow(1));
    EXPECT_EQ(cells.rowCount(), 9);
    EXPECT_EQ(*cells.find(0, 1), 2);
    EXPECT_EQ(*cells.find(0, 7), 8);
    EXPECT_EQ(*cells.find(1, 0), 100);
    for (const int row : {0, 9, -1})
        EXPECT_FALSE(cells.deleteRow(row)) << row;

    // Shrinking drops what lies beyond; the header and one data row stay whatever is asked.
    cells.setRowCount(0);
    EXPECT_EQ(cells.rowCount(), 2);
    EXPECT_EQ(*cells.find(0, 1), 2);
    EXPECT_EQ(cells.find(0, 7), nullptr);
    EXPECT_FALSE(cells.deleteRow(1));
    EXPECT_EQ(*cells.find(1, 0), 100);
}

TEST(GridTexts, EveryCellShowsItsTextThroughRowsComingAndGoingAndOnlyTextsInUseAreKept)
{
    // Texts that many cells show at once, one of them the bytes a typed text also has, and one
    // longer than a text kept in place.
    const std::vector<std::string> common = {"1990", "Nov\xE1k J\xE1n", "x?", "60 m", std::string(40, '+')};
    std::mt19937 random(1250);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        GridTexts<std::string> texts;
        test::GridReference<std::string> expected;
        int written = 0;
        for (int step = 0; step < 400; ++step) {
            switch (pick(7)) {
            case 0: {
                const int rows = pick(14) - 1;
                texts.setRowCount(rows);
                expected.setRowCount(rows);
                break;
            }
            case 1: {
                const int row = pick(expected.rowCount() + 1);
                texts.deleteRow(row);
                expected.deleteRow(row);
                break;
            }
            case 2: { // typed: "x?" shows what was typed, "x\u0100"
                const int col = pick(5), row = pick(expected.rowCount() + 2);
                EXPECT_EQ(texts.setTyped(col, row, "x?", "x\xC4\x80"), expected.set(col, row, {"x?", "x\xC4\x80"}));
                break;
            }
            default: {
                const int col = pick(5) - (pick(8) == 0), row = pick(expected.rowCount() + 4);
                const std::string text =
                    pick(2) ? common[std::size_t(pick(int(common.size())))] : "cell " + std::to_string(++written);
                EXPECT_EQ(texts.setText(col, row, text), expected.set(col, row, {text, std::nullopt}));
                break;
            }
            }
            ASSERT_EQ(texts.rowCount(), expected.rowCount()) << "step " << step;
            ASSERT_EQ(texts.textsInUse(), expected.textsKept()) << "step " << step;
            for (int row = 0; row < expected.rowCount() + 6; ++row)
                for (int col = 0; col < 4; ++col) {
                    const auto cell = expected.at(col, row);
                    ASSERT_EQ(texts.text(col, row), cell.bytes) << "step " << step << ", cell " << col << "/" << row;
                    const std::string* typed = texts.typed(col, row);
                    ASSERT_EQ(typed != nullptr, cell.typed.has_value()) << "step " << step;
                    if (typed) {
                        ASSERT_EQ(*typed, *cell.typed);
                    }
                }
        }
    }
}

} // namespace
} // namespace torvena
