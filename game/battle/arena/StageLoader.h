#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class ElementBase;

// Stage files: a JSON document whose "layers" object holds, under "data", the
// base64 text of 48 x 64 little-endian int32 cell values, top row first.
class StageLoader {
public:
    static constexpr int ROWS = 48;
    static constexpr int COLS = 64;
    static constexpr std::size_t DATA_BYTES = ROWS * COLS * 4;
    using Grid = int32_t[ROWS][COLS];

    // Where a placed item is drawn. Items on the batches must share the batch
    // sheet; the terrain pieces have a sheet of their own, so they go to the
    // floor batch or, to sort by depth like the obstacles, to the arena itself
    // at the z-order of their row.
    enum Layer { ITEMS, OBSTACLES, TERRAIN_FLOOR, TERRAIN_ROW };

    // What a positive cell value turns into on the arena.
    struct CellKind {
        int value;
        ElementBase* (*create)();
        Layer layer;
        bool isProp;  // stepped every frame through stageProps
    };

    // The stage file name for a stage number ("tiled/%d.json").
    static std::string fileName(int stage);

    // Fills grid from the document text. Cells that the text does not provide
    // and cells with values that have no CellKind are left 0 (empty). Returns
    // false after logging one line when anything was missing or unknown.
    static bool parse(std::string_view json, const std::string& source, Grid& grid);
    // Reads the file through the engine's file utilities and parses it; an
    // unreadable file gives an empty grid and one log line.
    static bool load(const std::string& file, Grid& grid);

    // Null for empty (0 or negative) and unknown values.
    static const CellKind* kindOf(int32_t value);
};
