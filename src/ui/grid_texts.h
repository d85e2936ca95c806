#pragma once
// What the cells of the form's string grid show, without any toolkit: the store that the Qt grid,
// the Windows grid and the in-memory grid keep their cells in.
//
// Every text is Windows-1250 bytes. The program's texts are shared: every cell that shows the same
// bytes shows one kept text, with a count of the cells that show it (a long grid repeats its born
// years, disciplines and categories on row after row, and an athlete's name on each of the
// athlete's rows). A text the user typed is the cell's own and is never shared: its bytes are what
// the cell reads back, and the typed text itself (a `Typed`, the toolkit's own string) is what the
// cell shows, so that typed letters without a Windows-1250 form are shown as they were typed. Few
// cells are ever typed into, so the typed texts live apart, by slot. Program text set into a cell
// replaces what was typed there.
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/inline_text.h"
#include "ui/grid_cells.h"
#include "ui/text_index.h"

namespace torvena {

template <class Typed>
class GridTexts {
public:
    static constexpr int Columns = GridCells<int>::Columns;
    // The bytes of a kept text: in place up to 26 bytes, which nearly every text the program shows
    // fits (a discipline's category may be longer), so that a kept text makes no allocation of its
    // own.
    using CellBytes = InlineText<26>;
    struct CellText {
        std::uint32_t cells = 0; // the cells that show it; 0 while its slot is free
        CellBytes text;
        bool typed = false;
    };
    // 32 bytes: the deque of texts finds a slot's block by a shift.
    static_assert(sizeof(CellText) == 32);
    // What the grid's rows hold of a cell: where its text is kept, 0 for a cell without one. The
    // texts stay where they are when rows come and go, and a row deleted near the top of a long
    // grid moves only these numbers of the rows below it, as one block of memory: the type is
    // trivial (the grid's cells are value-initialized, so 0 until written).
    struct Cell {
        std::uint32_t slot;
    };
    static_assert(std::is_trivial_v<Cell>, "rows of cells move as memory");

    int rowCount() const { return cells_.rowCount(); }

    // The header row and at least one data row stay; the texts of the rows dropped are given back.
    void setRowCount(int rows)
    {
        if (std::max(rows, 2) < cells_.rowCount())
            releaseRowsFrom(std::max(rows, 2));
        cells_.setRowCount(rows);
    }

    // The cell's bytes, empty for a cell without text.
    std::string_view text(int col, int row) const
    {
        const std::uint32_t slot = slotOf(col, row);
        return slot ? texts_[slot - 1].text.view() : std::string_view();
    }

    // What the user typed into the cell, null when it shows the program's text.
    const Typed* typed(int col, int row) const
    {
        const std::uint32_t slot = slotOf(col, row);
        if (!slot || !texts_[slot - 1].typed)
            return nullptr;
        return &typed_.at(slot);
    }

    // The program's text for the cell. False for a cell outside the grid: nothing is kept.
    bool setText(int col, int row, std::string_view text)
    {
        Cell* c = cells_.place(col, row);
        if (!c)
            return false;
        const std::uint32_t old = c->slot;
        // A refill often gives a cell the text it has.
        if (old && !texts_[old - 1].typed && texts_[old - 1].text.view() == text)
            return true;
        c->slot = shareText(text);
        if (old)
            releaseSlot(old);
        return true;
    }

    // What the user typed, with its Windows-1250 bytes. False for a cell outside the grid.
    bool setTyped(int col, int row, std::string_view text, Typed typed)
    {
        Cell* c = cells_.place(col, row);
        if (!c)
            return false;
        const std::uint32_t old = c->slot;
        const std::uint32_t slot = takeSlot();
        CellText& t = texts_[slot - 1];
        t.text.assign(text);
        t.typed = true;
        typed_.insert_or_assign(slot, std::move(typed));
        c->slot = slot;
        if (old)
            releaseSlot(old);
        return true;
    }

    // Moves every data row below `row` up by one and drops the last row, giving back the texts of
    // the deleted row and of the rows kept beyond the count, which the deletion drops as well.
    // Neither the header row nor the only data row is deleted: false then.
    bool deleteRow(int row)
    {
        if (row < 1 || row >= cells_.rowCount() || cells_.rowCount() <= 2)
            return false;
        releaseRow(row);
        releaseRowsFrom(cells_.rowCount());
        return cells_.deleteRow(row);
    }

    // How many texts are kept: one for each distinct text of the program's that some cell shows
    // (the header's included) and one for each cell that shows typed text.
    std::size_t textsInUse() const { return texts_.size() - freeSlots_.size(); }

private:
    // The shared texts by their bytes: item s is the text of slot s.
    struct SharedTexts {
        const GridTexts& grid;
        std::string_view textOf(std::uint32_t slot) const { return grid.texts_[slot - 1].text.view(); }
        std::size_t hash(std::string_view text) const
        {
            // Eight bytes at a time, each word multiplied in and folded (the texts are short).
            constexpr std::uint64_t K = 0x9E3779B97F4A7C15ull;
            std::uint64_t h = text.size() * K;
            std::size_t i = 0;
            for (; i + 8 <= text.size(); i += 8) {
                std::uint64_t w;
                std::memcpy(&w, text.data() + i, 8);
                h = (h ^ w) * K;
                h ^= h >> 32;
            }
            if (i < text.size()) {
                std::uint64_t w = 0;
                std::memcpy(&w, text.data() + i, text.size() - i);
                h = (h ^ w) * K;
            }
            h ^= h >> 29;
            return std::size_t(h * K >> 32);
        }
        bool same(std::string_view a, std::string_view b) const { return a == b; }
    };

    std::uint32_t slotOf(int col, int row) const
    {
        const Cell* c = cells_.find(col, row);
        return c ? c->slot : 0;
    }

    // A free slot, taken by one cell.
    std::uint32_t takeSlot()
    {
        std::uint32_t slot;
        if (freeSlots_.empty()) {
            texts_.emplace_back();
            slot = std::uint32_t(texts_.size());
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        }
        texts_[slot - 1].cells = 1;
        return slot;
    }

    // The slot of the shared text with these bytes, taken by one more cell; kept anew if none.
    std::uint32_t shareText(std::string_view text)
    {
        if (const std::uint32_t slot = shared_.find(text, SharedTexts{*this})) {
            ++texts_[slot - 1].cells;
            return slot;
        }
        const std::uint32_t slot = takeSlot();
        // A slot given back keeps its room for the text that takes it next.
        texts_[slot - 1].text.assign(text);
        shared_.insert(slot, SharedTexts{*this});
        return slot;
    }

    // One cell less shows the slot's text; the last one gives the slot back.
    void releaseSlot(std::uint32_t slot)
    {
        CellText& t = texts_[slot - 1];
        if (--t.cells > 0)
            return;
        if (t.typed) {
            typed_.erase(slot);
            t.typed = false;
        } else {
            shared_.erase(slot, SharedTexts{*this});
        }
        freeSlots_.push_back(slot);
    }

    // Gives back the texts of grid row `row`'s cells; releaseRowsFrom the same for every row kept
    // from `row` on.
    void releaseRow(int row)
    {
        for (int col = 0; col < Columns; ++col) {
            if (!cells_.find(col, row))
                continue;
            Cell* c = cells_.place(col, row); // kept already: nothing is added
            if (c->slot == 0)
                continue;
            releaseSlot(c->slot);
            c->slot = 0;
        }
    }
    void releaseRowsFrom(int row)
    {
        for (; cells_.find(0, row); ++row)
            releaseRow(row);
    }

    GridCells<Cell> cells_;
    // Slot s is texts_[s - 1]. A deque grows by blocks: no text moves, and a grid of many rows
    // never holds its texts twice, as a growing vector would while it moves them.
    std::deque<CellText> texts_;
    std::unordered_map<std::uint32_t, Typed> typed_; // by slot, for the texts whose typed flag is set
    std::vector<std::uint32_t> freeSlots_;
    TextIndex<SharedTexts> shared_;
};

} // namespace torvena
