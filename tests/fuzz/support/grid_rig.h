#pragma once
// The entry grid as the form holds it, over an entries file in memory: the grid, its row list, the
// open entries file and the discipline look-up list.
#include <cstddef>
#include <string>

#include "data/entries_file.h"
#include "editing/entry_grid.h"
#include "support/memory_controls.h"
#include "support/memory_file_api.h"
#include "sort/key_list.h"

namespace torvena::fuzz {

using test::MemoryFileApi;
using test::MemoryStringGrid;
using test::MemoryValueList;

struct GridRig {
    static constexpr const char* EntriesPath = "race/odd_torvena.dat";

    // The entries file starts as `entriesBytes` and is opened.
    explicit GridRig(std::string entriesBytes) : entries(api, EntriesPath, race), rows(makeRows())
    {
        api.put(EntriesPath, std::move(entriesBytes));
        entries.open();
    }

    EntryGrid& editor() { return entryGrid; }
    std::string fileBytes() const { return *api.bytes(EntriesPath); }

    MemoryFileApi api;
    TRaceHeaderRec race{};
    EntriesFile entries;
    MemoryStringGrid grid;
    MemoryValueList disciplines;
    EntryGrid entryGrid{grid, entries, disciplines};
    RowRecList& rows; // the grid's own row list

private:
    RowRecList& makeRows()
    {
        entryGrid.makeRowList();
        return *entryGrid.RowList;
    }
};

// An entries-file record of 76 bytes: the header (kind 0) or an active entry of `club` without a
// discipline; every byte no field uses is zero.
std::string headerRecordBytes();
std::string entryRecordBytes(const std::string& name, const std::string& born, const std::string& club,
                             std::int32_t athleteNo, const std::string& disc = {}, bool active = true);

} // namespace torvena::fuzz
