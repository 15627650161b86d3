/*
 * Feeds stage documents built in memory to StageLoader::parse, and files under a temporary
 * resource root to StageLoader::load, then checks the returned flag, the grid and the log. Most
 * cases start from one sample pattern of cells, which the helpers turn into bytes, base64 text and
 * a JSON document, and then damage one link of that chain. Where the log is captured, true goes
 * with silence and false with exactly one line. The LogCapture is created just before the call
 * under test, so the lines it holds belong to that call.
 */
#include "game/battle/arena/StageLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "tests/game/data/LogCapture.h"
#include "tests/game/support/StageText.h"

namespace {

using Grid = StageLoader::Grid;
constexpr int ROWS = StageLoader::ROWS;
constexpr int COLS = StageLoader::COLS;

// A full stage: every cell holds (index % 11) - 1, so values -1..9 all occur.
std::vector<int32_t> sampleCells() {
    std::vector<int32_t> cells(ROWS * COLS);
    // Index 0 gives -1, index 10 gives 9 and index 11 gives -1 again. Since 11 does not divide the
    // 64 columns, row 1 starts with 8 (64 % 11 = 9) and not with -1, so a mix-up of rows or
    // columns shows.
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = int32_t(i % 11) - 1;
    return cells;
}

// The flat index runs along the rows: 1234 is row 19, column 18, since 19 * 64 = 1216.
int32_t cellAt(const Grid& grid, size_t i) {
    return grid[i / COLS][i % COLS];
}

size_t nonZeroCells(const Grid& grid) {
    size_t n = 0;
    // Negative values count too, although they mean "empty" to the game: a broken document has to
    // leave plain zeros.
    for (auto& row : grid)
        for (int32_t v : row) n += v != 0;
    return n;
}

}  // namespace

TEST(StageLoader, GoodFileKeepsEveryCellInFileRowOrder) {
    std::vector<int32_t> cells = sampleCells();
    cells[0] = 3;                // file row 0, column 0: the top-left cell
    cells[ROWS * COLS - 1] = 9;  // last file row, last column
    cells[5] = -7;               // negatives are kept (they mean "empty")
    Grid grid;
    LogCapture log;
    EXPECT_TRUE(StageLoader::parse(stageJson(encodeBase64(cellBytes(cells))), "good", grid));
    EXPECT_TRUE(log.lines.empty());
    for (size_t i = 0; i < cells.size(); ++i) ASSERT_EQ(cellAt(grid, i), cells[i]) << i;
    // Fixed indices pin the orientation without cellAt, whose own arithmetic could otherwise hide
    // the same mistake in the loader.
    EXPECT_EQ(grid[0][0], 3);
    EXPECT_EQ(grid[47][63], 9);
}

TEST(StageLoader, BytesBeyondTheStageAreIgnored) {
    std::vector<int32_t> cells = sampleCells();
    // 1000 is no known cell value either, so if the surplus were examined it would cost the true
    // result and add a log line.
    cells.push_back(1000);  // a 3073rd value
    Grid grid;
    LogCapture log;
    EXPECT_TRUE(StageLoader::parse(stageJson(encodeBase64(cellBytes(cells))), "long", grid));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(grid[47][63], cells[ROWS * COLS - 1]);
}

// Every broken document leaves the whole grid empty and logs exactly one line.
TEST(StageLoader, BrokenDocumentsGiveAnEmptyStageAndOneLogLine) {
    const std::string good = encodeBase64(cellBytes(sampleCells()));
    struct Case {
        const char* what;
        std::string json;
    };
    // The first rows break the JSON text itself, the middle ones are valid JSON of the wrong
    // shape, and the last nests 100000 arrays, which must end in an ordinary failure and not
    // exhaust the stack.
    const Case cases[] = {
        {"empty text", ""},
        {"malformed JSON", "{\"layers\": {\"data\": \"" + good + "\""},
        {"trailing garbage", stageJson(good) + "x"},
        {"not an object", "[1, 2, 3]"},
        {"no layers", "{\"data\": \"" + good + "\"}"},
        {"layers not an object", "{\"layers\": [{\"data\": \"" + good + "\"}]}"},
        {"no data", "{\"layers\": {\"name\": \"stage\"}}"},
        {"data not text", "{\"layers\": {\"data\": [1, 2, 3]}}"},
        {"data null", "{\"layers\": {\"data\": null}}"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid;
        // Filling every byte with 0x11 makes each cell 0x11111111, so nonZeroCells counts any cell
        // that parse fails to clear.
        std::memset(grid, 0x11, sizeof(grid));  // stale content must not survive
        LogCapture log;
        EXPECT_FALSE(StageLoader::parse(c.json, "broken", grid));
        EXPECT_EQ(nonZeroCells(grid), 0u);
        // This has to be an ASSERT: the next line reads lines[0], which does not exist if nothing
        // was logged.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("broken"), std::string::npos) << log.lines[0];
    }
}

// Short or partly unknown data keeps what is usable; the rest is empty; one line.
TEST(StageLoader, ShortAndUnknownDataLeaveEmptyCells) {
    const std::vector<int32_t> full = sampleCells();
    std::vector<int32_t> withUnknown = full;
    // 10 is the first value above the known range. The sample holds 9 in cell 10 and 8 in cell 20,
    // so a cell that is not cleared, or one that keeps its old value, is noticed.
    withUnknown[10] = 10;
    withUnknown[20] = 1 << 30;
    std::vector<int32_t> shortAndUnknown(full.begin(), full.begin() + 100);
    shortAndUnknown[3] = 42;

    struct Case {
        const char* what;
        std::string data;
        size_t keptCells;                  // leading cells expected as in `full`
        std::vector<size_t> clearedCells;  // within those, cells expected 0
    };
    const std::string fullBytes = cellBytes(full);
    // A cell takes four bytes, so 400 bytes give 100 cells. Cutting one byte from the full 12288
    // leaves 3071 whole cells and three stray bytes, which must not become a cell. The last row
    // has two faults at once and still may log only one line.
    const Case cases[] = {
        {"no data at all", "", 0, {}},
        {"100 cells", encodeBase64(fullBytes.substr(0, 400)), 100, {}},
        {"a partial last cell",
         encodeBase64(fullBytes.substr(0, fullBytes.size() - 1)),
         size_t(ROWS * COLS - 1),
         {}},
        {"unknown values", encodeBase64(cellBytes(withUnknown)), size_t(ROWS * COLS), {10, 20}},
        {"short with an unknown value", encodeBase64(cellBytes(shortAndUnknown)), 100, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid;
        LogCapture log;
        EXPECT_FALSE(StageLoader::parse(stageJson(c.data), "partial", grid));
        EXPECT_EQ(log.lines.size(), 1u);
        for (size_t i = 0; i < size_t(ROWS * COLS); ++i) {
            bool cleared =
                i >= c.keptCells ||
                std::find(c.clearedCells.begin(), c.clearedCells.end(), i) != c.clearedCells.end();
            ASSERT_EQ(cellAt(grid, i), cleared ? 0 : full[i]) << "cell " << i;
        }
    }
}

// Decoding stops at the first "=" or non-alphabet character, as the stage
// editor's line-wrapped or padded output would have it.
TEST(StageLoader, Base64EndsAtPaddingOrForeignCharacters) {
    // 12288 bytes divide evenly by three, so the encoded text ends without padding of its own and
    // the cases below decide where an "=" appears.
    const std::string text = encodeBase64(cellBytes(sampleCells()));  // 16384 characters
    struct Case {
        const char* what;
        std::string data;
        size_t keptCells;
    };
    // Four characters carry three bytes: 400 characters make 300 bytes or 75 cells, 8 make 6 bytes
    // or one cell with two bytes over, and 11 make 6 + 2 = 8 bytes or two cells. The doubled
    // backslash puts a JSON escape into the document, which becomes a real line break once the
    // JSON is read.
    const Case cases[] = {
        {"line break after 400 characters", text.substr(0, 400) + "\\n" + text.substr(400), 75},
        {"space after 8 characters", text.substr(0, 8) + " " + text.substr(8), 1},
        {"padding after 16 characters", text.substr(0, 16) + "=" + text.substr(16), 3},
        {"three final characters give two bytes", text.substr(0, 11), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid grid;
        LogCapture log;
        EXPECT_FALSE(StageLoader::parse(stageJson(c.data), "b64", grid));
        EXPECT_EQ(log.lines.size(), 1u);
        std::vector<int32_t> full = sampleCells();
        for (size_t i = 0; i < size_t(ROWS * COLS); ++i)
            ASSERT_EQ(cellAt(grid, i), i < c.keptCells ? full[i] : 0) << "cell " << i;
    }
    Grid grid;
    // Padding is no fault in itself: here all 3072 cells come before it, so the stage is complete
    // and parse reports success.
    EXPECT_TRUE(StageLoader::parse(stageJson(text + "=="), "padded", grid));
}

TEST(StageLoader, KindsCoverValuesOneToNine) {
    for (int32_t v : {0, -1, -100, 10, 1 << 30}) EXPECT_EQ(StageLoader::kindOf(v), nullptr) << v;
    // Entry v - 1 belongs to cell value v, so the order of this list is the order of the values 1
    // to 9.
    const StageLoader::Layer layers[] = {
        StageLoader::ITEMS,     StageLoader::TERRAIN_FLOOR, StageLoader::OBSTACLES,
        StageLoader::ITEMS,     StageLoader::TERRAIN_FLOOR, StageLoader::TERRAIN_ROW,
        StageLoader::OBSTACLES, StageLoader::TERRAIN_FLOOR, StageLoader::ITEMS,
    };
    for (int32_t v = 1; v <= 9; ++v) {
        const StageLoader::CellKind* kind = StageLoader::kindOf(v);
        ASSERT_NE(kind, nullptr) << v;
        EXPECT_EQ(kind->value, v);
        EXPECT_EQ(kind->layer, layers[v - 1]) << v;
        EXPECT_EQ(kind->isProp, v == 1 || v == 4 || v == 9) << v;
    }
    EXPECT_EQ(StageLoader::fileName(1), "tiled/1.json");
}

// Gives each test a real directory to load from. FileUtils is one instance for the whole process,
// so it is reset both before and after, and no test inherits another's resource root.
class StageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's files.
        dir =
            std::filesystem::temp_directory_path() / ("stage_loader_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "tiled");
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(dir.string());
    }
    void TearDown() override {
        engine::FileUtils::instance().reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(StageFileTest, LoadReadsThroughTheResourceRoot) {
    std::vector<int32_t> cells = sampleCells();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load opens the file.
    std::ofstream(dir / "tiled/1.json", std::ios::binary)
        << stageJson(encodeBase64(cellBytes(cells)));
    Grid grid;
    LogCapture log;
    EXPECT_TRUE(StageLoader::load("tiled/1.json", grid));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(cellAt(grid, 1234), cells[1234]);
}

TEST_F(StageFileTest, MissingFileGivesAnEmptyStageAndOneLogLine) {
    Grid grid;
    // SetUp made the tiled directory but no file in it. The fill again proves that load clears the
    // grid itself.
    std::memset(grid, 0x11, sizeof(grid));
    LogCapture log;
    EXPECT_FALSE(StageLoader::load("tiled/1.json", grid));
    EXPECT_EQ(nonZeroCells(grid), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("tiled/1.json"), std::string::npos);
}
