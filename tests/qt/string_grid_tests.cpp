// The Qt grid's cells against the cell rules as the test states them (support/grid_reference.h):
// whatever the program does to the grid, each cell shows the text those rules give it, in the grid
// and in its model. The
// grid keeps its texts apart from its rows, shares each text among the cells that show it and
// hands their room on when rows go, so a row that goes must never leave its text behind for a row
// that comes later, and a cell typed into must never change what another cell shows.
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "qt/cp1250.h"
#include "qt/string_grid.h"
#include "support/grid_reference.h"

namespace torvena {
namespace {

TEST(StringGridCells, FollowTheSharedCellRulesThroughRowsComingAndGoing)
{
    // Texts that many cells show at once, one of them the bytes that a typed text without a
    // Windows-1250 form also has, and one longer than any text the program shows.
    const std::vector<std::string> common = {"1990", "Novák Ján", "x?", "60 m", std::string(40, '+')};
    std::mt19937 random(2027);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        TStringGrid grid;
        test::GridReference<QString> expected;
        int written = 0;
        for (int step = 0; step < 300; ++step) {
            switch (pick(7)) {
            case 0: { // a new row count: rows written beyond it stay until the count shrinks
                const int rows = 1 + pick(12);
                grid.setRowCount(rows);
                expected.setRowCount(rows);
                break;
            }
            case 1: { // a row deleted: the rows below move up, rows kept beyond the count go
                const int row = pick(expected.rowCount() + 1);
                grid.deleteRow(row);
                expected.deleteRow(row);
                break;
            }
            case 2: { // typed into a cell shown, now and then with a letter outside Windows-1250
                const int col = pick(4), row = 1 + pick(expected.rowCount() - 1);
                const QString typed = pick(2) ? QString::fromUtf8("x\u0100") : QString::fromStdString(common[0]);
                grid.model()->setData(grid.model()->index(row - 1, col), typed, Qt::EditRole);
                expected.set(col, row, {toCp1250(typed), typed});
                break;
            }
            default: { // a cell written, within the rows shown or beyond them
                const int col = pick(4), row = pick(expected.rowCount() + 4);
                const std::string text =
                    pick(2) ? common[std::size_t(pick(int(common.size())))] : "cell " + std::to_string(++written);
                grid.setCell(col, row, text);
                expected.set(col, row, {text, std::nullopt});
                break;
            }
            }
            ASSERT_EQ(grid.rowCount(), expected.rowCount()) << "step " << step;
            // One text kept for each distinct text of the program's that a cell shows, and one for
            // each typed cell: the texts of rows gone are given back.
            ASSERT_EQ(grid.gridModel()->textsInUse(), expected.textsKept()) << "step " << step;
            for (int row = 0; row < expected.rowCount() + 6; ++row)
                for (int col = 0; col < 4; ++col) {
                    const auto cell = expected.at(col, row);
                    ASSERT_EQ(grid.cell(col, row), cell.bytes) << "step " << step << ", cell " << col << "/" << row;
                    if (row >= 1 && row < expected.rowCount()) {
                        const QString shown = cell.typed ? *cell.typed : fromCp1250(cell.bytes);
                        ASSERT_EQ(grid.model()->index(row - 1, col).data().toString(), shown)
                            << "step " << step << ", cell " << col << "/" << row;
                    }
                }
        }
    }
}

// Pixels whose colours differ by more than a rounding in the painting of an edge.
int visiblyDifferentPixels(const QImage& a, const QImage& b)
{
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            different += std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                         std::abs(qBlue(p) - qBlue(q)) > 8;
        }
    return different;
}

// What the window shows after rows come and go is only what the grid chose to repaint; it must be
// what the grid paints when it paints itself whole.
TEST(StringGridPicture, RepaintingWhatChangedShowsWhatAWholePaintShows)
{
    TStringGrid grid;
    grid.setGeometry(0, 0, 444, 372);
    grid.setCell(0, 0, "Meno");
    grid.setCell(1, 0, "Nar.");
    grid.setRowCount(60);
    for (int row = 1; row < 60; ++row)
        grid.setCell(0, row, "Row " + std::to_string(row));
    grid.show();
    QApplication::processEvents();
    {
        // The look itself: lines between the cells, the text on the background, the current cell
        // in the selection colour.
        const QImage image = grid.grab().toImage();
        const QRect cell = grid.visualRect(grid.model()->index(1, 0)).translated(grid.viewport()->pos());
        const QRgb background = grid.palette().color(QPalette::Base).rgb();
        EXPECT_EQ(image.pixel(cell.center().x(), cell.bottom() + 1), image.pixel(cell.right() + 1, cell.center().y()));
        EXPECT_NE(image.pixel(cell.center().x(), cell.bottom() + 1), background) << "no line under the cell";
        EXPECT_NE(image.pixel(cell.right() + 1, cell.center().y()), background) << "no line right of the cell";
        EXPECT_EQ(image.pixel(cell.right() - 2, cell.top() + 2), background);
        const QRect currentCell = grid.visualRect(grid.currentIndex()).translated(grid.viewport()->pos());
        EXPECT_EQ(image.pixel(currentCell.right() - 3, currentCell.center().y()),
                  grid.palette()
                      .color(grid.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight)
                      .rgb());
    }

    const unsigned seed =
        qEnvironmentVariableIsSet("TORVENA_GRID_SEED") ? qEnvironmentVariableIntValue("TORVENA_GRID_SEED") : 17;
    std::mt19937 random(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int written = 0;
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    for (int step = 0; step < 200; ++step) {
        switch (pick(6)) {
        case 0: // an athlete added: a row at the end, filled and made current
        case 1: {
            const int row = grid.rowCount();
            grid.setRowCount(row + 1);
            grid.setCell(0, row, "Added " + std::to_string(++written));
            grid.setCell(2, row, "60 m");
            grid.setCurrentCell(pick(4), row);
            break;
        }
        case 2: // a row deleted, anywhere
            grid.deleteRow(1 + pick(grid.rowCount() - 1));
            break;
        case 3: // the rows cut to fewer
            grid.setRowCount(std::max(2, grid.rowCount() - 1 - pick(3)));
            break;
        case 5: { // another club's rows: more or fewer rows, every one written anew
            const int rows = 2 + pick(40);
            grid.setRowCount(rows);
            for (int row = 1; row < rows; ++row)
                grid.setCell(pick(2), row, "Club " + std::to_string(step) + " " + std::to_string(row));
            break;
        }
        default: // another cell current: the view scrolls to it
            grid.setCurrentCell(pick(4), 1 + pick(grid.rowCount() - 1));
            break;
        }
        settle();
        const QImage shown = grid.screen()->grabWindow(grid.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        ASSERT_EQ(visiblyDifferentPixels(shown, whole), 0)
            << "step " << step << ": the picture shown differs from a whole paint";
    }
}

} // namespace
} // namespace torvena
