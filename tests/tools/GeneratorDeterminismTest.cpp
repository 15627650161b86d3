// The generators make the same bytes on every run, so two builds give one
// resource tree: two fresh runs into empty folders and the build's own tree
// hash alike, file by file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a over the file's bytes.
uint64_t hashFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s.str()) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::map<std::string, uint64_t> hashTree(const std::string& root) {
    std::map<std::string, uint64_t> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = hashFile(e.path());
    return out;
}

int run(const std::string& tool, const std::string& dir) {
    std::string cmd = "'" + tool + "' '" + dir + "' > /dev/null";
    return std::system(cmd.c_str());
}

TEST(GeneratorDeterminism, TwoRunsAndTheBuildTreeHashAlike) {
    testutil::TempDir a, b;
    ASSERT_FALSE(a.path().empty());
    ASSERT_FALSE(b.path().empty());
    for (const char* tool : {ARTGEN_EXE, SOUNDGEN_EXE}) {
        ASSERT_EQ(run(tool, a.path()), 0) << tool;
        ASSERT_EQ(run(tool, b.path()), 0) << tool;
    }
    std::map<std::string, uint64_t> first = hashTree(a.path()), second = hashTree(b.path());
    ASSERT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
    // The build's tree holds the same generated files with the same bytes.
    for (const auto& [name, hash] : first) {
        fs::path built = fs::path(BRAWLER_RES_DIR) / name;
        ASSERT_TRUE(fs::is_regular_file(built)) << name << " is missing from the build";
        EXPECT_EQ(hashFile(built), hash) << name << " differs from the build's copy";
    }
}

// A resource the previous run wrote and this run no longer makes is removed,
// so a renamed picture cannot hide a missing one; other files stay.
TEST(GeneratorDeterminism, RerunRemovesOnlyItsOwnStaleFiles) {
    testutil::TempDir dir;
    ASSERT_EQ(run(ARTGEN_EXE, dir.path()), 0);
    {
        std::ofstream(dir.file("game/renamed.png")) << "old";
        std::ofstream(dir.file("hand_written.txt")) << "keep";
        std::ofstream(dir.file(".artgen.files"), std::ios::app) << "game/renamed.png\n";
    }
    ASSERT_EQ(run(ARTGEN_EXE, dir.path()), 0);
    EXPECT_FALSE(fs::exists(dir.file("game/renamed.png")));
    EXPECT_TRUE(fs::exists(dir.file("hand_written.txt")));
    EXPECT_TRUE(fs::exists(dir.file("game/ground.png")));
}

TEST(GeneratorDeterminism, BadArgumentsFailWithUsage) {
    for (const char* tool : {ARTGEN_EXE, SOUNDGEN_EXE}) {
        std::string cmd = std::string("'") + tool + "' 2> /dev/null";
        int status = std::system(cmd.c_str());
        EXPECT_NE(status, 0) << tool << " accepted no arguments";
    }
}

}  // namespace
