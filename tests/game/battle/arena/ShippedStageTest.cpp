// The stage shipped in res/: it must load cleanly, match its text map, and be
// a fair, open arena.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <queue>
#include <sstream>
#include <string>

#include "game/battle/arena/StageLoader.h"
#include "tests/game/data/LogCapture.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedStage : public ::testing::Test {
protected:
    void SetUp() override {
        LogCapture log;
        loaded = StageLoader::parse(readFile(std::string(BRAWLER_RES_DIR) + "/tiled/1.json"),
                                    "tiled/1.json", grid);
        logLines = log.lines.size();
    }
    int count(int32_t value) const {
        int n = 0;
        for (auto& row : grid)
            for (int32_t v : row) n += v == value;
        return n;
    }
    StageLoader::Grid grid;
    bool loaded = false;
    size_t logLines = 0;
};

}  // namespace

TEST_F(ShippedStage, LoadsWithoutComplaint) {
    EXPECT_TRUE(loaded);
    EXPECT_EQ(logLines, 0u);
}

// The build regenerates the build tree's copy from res/tiled/1.txt; the
// committed 1.json must be the same, or someone edited one without the other.
TEST_F(ShippedStage, CommittedFileMatchesItsTextMap) {
    std::string committed = readFile(std::string(BRAWLER_SOURCE_DIR) + "/res/tiled/1.json");
    std::string generated = readFile(std::string(BRAWLER_RES_DIR) + "/tiled/1.json");
    ASSERT_FALSE(generated.empty());
    EXPECT_EQ(committed, generated)
        << "run the build and copy build/res/tiled/1.json over res/tiled/1.json";
}

TEST_F(ShippedStage, HoldsEveryKindOfItem) {
    for (int32_t v : {3, 6, 7, 1, 4, 9}) EXPECT_GT(count(v), 0) << "value " << v;
}

// Fighters revive on random free cells, so fairness means every spot of the
// map is as good as its mirror image in both directions.
TEST_F(ShippedStage, IsMirroredLeftRightAndTopBottom) {
    for (int r = 0; r < StageLoader::ROWS; ++r) {
        for (int c = 0; c < StageLoader::COLS; ++c) {
            ASSERT_EQ(grid[r][c], grid[r][StageLoader::COLS - 1 - c]) << r << "," << c;
            ASSERT_EQ(grid[r][c], grid[StageLoader::ROWS - 1 - r][c]) << r << "," << c;
        }
    }
}

TEST_F(ShippedStage, IsOpenAndHasNoWalledOffArea) {
    int stones = count(3);
    int items = 0;
    for (auto& row : grid)
        for (int32_t v : row) items += v > 0;
    EXPECT_LT(items, StageLoader::ROWS * StageLoader::COLS / 10) << "too cluttered to fight in";

    // Every cell without a stone can be walked to from every other one.
    std::array<std::array<bool, StageLoader::COLS>, StageLoader::ROWS> seen{};
    std::queue<std::pair<int, int>> todo;
    todo.push({0, 0});
    seen[0][0] = true;
    int reached = 0;
    while (!todo.empty()) {
        auto [r, c] = todo.front();
        todo.pop();
        ++reached;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : steps) {
            int nr = r + s[0], nc = c + s[1];
            if (nr < 0 || nr >= StageLoader::ROWS || nc < 0 || nc >= StageLoader::COLS) continue;
            if (seen[nr][nc] || grid[nr][nc] == 3) continue;
            seen[nr][nc] = true;
            todo.push({nr, nc});
        }
    }
    EXPECT_EQ(reached, StageLoader::ROWS * StageLoader::COLS - stones);
}
