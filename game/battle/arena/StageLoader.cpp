/*
 * Turns a stage file into a grid of cell values and maps each value to the factory, layer and prop
 * flag it stands for. load() reads the file and hands its text to parse(), which takes the base64
 * string out of the JSON, decodes it, copies the bytes into the grid and then zeroes values beyond
 * the table. The grid is cleared before anything can fail, so a caller that ignores the result
 * still holds a defined, possibly empty arena. No state is kept between calls.
 */
#include "game/battle/arena/StageLoader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "game/battle/effects/items/Bomb.h"
#include "game/battle/effects/items/Box.h"
#include "game/battle/effects/items/Bubble.h"
#include "game/battle/effects/items/Drumstick.h"
#include "game/battle/effects/items/Grass.h"
#include "game/battle/effects/items/Hammer.h"
#include "game/battle/effects/items/NoMatch.h"
#include "game/battle/effects/items/Stone.h"
#include "game/battle/effects/items/Wine.h"
#include "game/data/Base64.h"

namespace {

// Gives the factories one common signature: a pointer to T::create has a different type for each T
// and would not fit CellKind::create, while the returned object pointer converts to ElementBase*.
template <class T>
ElementBase* make() {
    return T::create();
}

// Indexed by cell value - 1.
const StageLoader::CellKind STAGE_CELLS[] = {
    {1, make<Bomb>, StageLoader::ITEMS, true},
    {2, make<NoMatch>, StageLoader::TERRAIN_FLOOR, false},
    {3, make<Stone>, StageLoader::OBSTACLES, false},
    {4, make<Hammer>, StageLoader::ITEMS, true},
    {5, make<Wine>, StageLoader::TERRAIN_FLOOR, false},
    {6, make<Box>, StageLoader::TERRAIN_ROW, false},
    {7, make<Grass>, StageLoader::OBSTACLES, false},
    {8, make<Bubble>, StageLoader::TERRAIN_FLOOR, false},
    {9, make<Drumstick>, StageLoader::ITEMS, true},
};
// Follows the table's length, now 9. Rows must stay in value order without gaps, because kindOf()
// indexes the table and does not search it.
constexpr int32_t MAX_CELL_VALUE = sizeof(STAGE_CELLS) / sizeof(STAGE_CELLS[0]);

// The member's value, or null when v is not an object or lacks it.
const rapidjson::Value* member(const rapidjson::Value& v, const char* name) {
    // Both checks come before the lookup because RapidJSON's operator[] asserts on a non-object or
    // a missing name. The pointer is valid only as long as the document that holds v.
    return v.IsObject() && v.HasMember(name) ? &v[name] : nullptr;
}

void clearGrid(StageLoader::Grid& grid) {
    // grid is a reference to the whole array, so sizeof gives 48 * 64 * 4 = 12288 bytes and not
    // the size of a pointer.
    std::memset(grid, 0, sizeof(grid));
}

// Copies the decoded cells; a trailing partial value is dropped.
void copyCells(const std::string& bytes, StageLoader::Grid& grid) {
    // Bounded by both sizes: 10 bytes give 2 cells, and input longer than 12288 bytes still gives
    // 3072, so the grid is not overrun.
    std::size_t cells = std::min(bytes.size(), StageLoader::DATA_BYTES) / 4;
    for (std::size_t i = 0; i < cells; ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        // Assembled byte by byte so the result does not depend on the host's byte order or
        // alignment: 01 02 00 00 gives 1 + 2 * 256 = 513.
        uint32_t v =
            uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        // Cell 130 lands in row 130 / 64 = 2, column 130 % 64 = 2.
        grid[i / StageLoader::COLS][i % StageLoader::COLS] = static_cast<int32_t>(v);
    }
}

// Clears and counts only values above the table. Negative ones stay in the grid uncounted, and
// kindOf() answers null for them as it does for 0.
int clearUnknownCells(StageLoader::Grid& grid) {
    int unknown = 0;
    for (auto& row : grid) {
        for (int32_t& v : row) {
            if (v > MAX_CELL_VALUE) {
                v = 0;
                ++unknown;
            }
        }
    }
    return unknown;
}

}  // namespace

std::string StageLoader::fileName(int stage) {
    // The longest int takes 11 characters, so the name needs at most 6 + 11 + 5 plus the
    // terminator, 23 bytes.
    char name[32];
    std::snprintf(name, sizeof(name), "tiled/%d.json", stage);
    return name;
}

const StageLoader::CellKind* StageLoader::kindOf(int32_t value) {
    // Rejecting 0 and below keeps value - 1 from going negative; 1 maps to row 0 and 9 to row 8.
    if (value <= 0 || value > MAX_CELL_VALUE) return nullptr;
    return &STAGE_CELLS[value - 1];
}

bool StageLoader::parse(std::string_view json, const std::string& source, Grid& grid) {
    clearGrid(grid);
    // Iterative parsing keeps deeply nested input from exhausting the stack.
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        engine::log("stage %s: not valid JSON (%s at offset %zu); the arena stays empty",
                    source.c_str(), rapidjson::GetParseError_En(doc.GetParseError()),
                    doc.GetErrorOffset());
        return false;
    }
    const rapidjson::Value* layers = member(doc, "layers");
    const rapidjson::Value* data = layers ? member(*layers, "data") : nullptr;
    if (!data || !data->IsString()) {
        engine::log("stage %s: no \"layers\".\"data\" text; the arena stays empty", source.c_str());
        return false;
    }
    std::string bytes;
    base64_decode(std::string_view(data->GetString(), data->GetStringLength()), bytes);
    copyCells(bytes, grid);
    int unknown = clearUnknownCells(grid);
    bool shortData = bytes.size() < DATA_BYTES;
    // Surplus bytes are ignored and do not count as a failure. A false from here on still leaves
    // the good cells in the grid, unlike the earlier returns.
    if (!shortData && unknown == 0) return true;
    engine::log(
        "stage %s: %zu of %zu data bytes, %d cells with unknown values; missing and "
        "unknown cells are left empty",
        source.c_str(), std::min(bytes.size(), DATA_BYTES), DATA_BYTES, unknown);
    return false;
}

bool StageLoader::load(const std::string& file, Grid& grid) {
    engine::FileUtils& files = engine::FileUtils::instance();
    if (files.fullPathForFilename(file).empty()) {
        // parse() is not reached on this path, so the grid has to be cleared here.
        clearGrid(grid);
        engine::log("stage %s: cannot find the file; the arena stays empty", file.c_str());
        return false;
    }
    return parse(files.getStringFromFile(file), file, grid);
}
