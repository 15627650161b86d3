// The brawler executable's command line, as a user meets it: exit codes,
// messages, and where the profile and the resources come from.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/desktop/CommandLine.h"
#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double RUN_SECONDS = 20.0;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class BrawlerProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tmp_.path().empty()); }

    // Runs brawler with these arguments and no display; its output.
    std::string brawler(const std::vector<std::string>& args, int& code) {
        ChildProcess::Launch launch;
        launch.args = {BRAWLER_EXECUTABLE};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.env = {{"SDL_VIDEODRIVER", "dummy"},
                      {"SDL_AUDIODRIVER", "dummy"},
                      {"XDG_DATA_HOME", (dir_ / "xdg").string()}};
        launch.workingDir = dir_.string();  // no res/ here to be found by accident
        return ChildProcess::run(launch, RUN_SECONDS, code);
    }

    testutil::TempDir tmp_;
    fs::path dir_ = tmp_.path();
};

TEST_F(BrawlerProcessTest, RefusedArgumentsGiveOneLineAndTheHelpHint) {
    struct Case {
        std::vector<std::string> args;
        const char* named;  // what the error line must mention
    };
    const Case CASES[] = {
        {{"--window", "0x0"}, "--window"},         {{"--frames", "abc"}, "--frames"},
        {{"--demo", "--bogus"}, "--bogus"},        {{"--seed"}, "--seed"},
        {{"--battle", "team"}, "single or multi"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.args[0]);
        int code = 0;
        std::vector<std::string> lines = linesOf(brawler(c.args, code));
        EXPECT_EQ(code, 2);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("brawler: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], CommandLine::HELP_HINT);
    }
}

TEST_F(BrawlerProcessTest, HelpListsTheOptionsAndSucceeds) {
    int code = -1;
    std::string out = brawler({"--help"}, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, CommandLine::usage());
}

// The profile opens where --profile says, and only there; without it, under
// $XDG_DATA_HOME.
TEST_F(BrawlerProcessTest, ProfileOptionChoosesTheStoreFile) {
    const fs::path chosen = dir_ / "elsewhere/mine.sqlite";
    const fs::path fallback = dir_ / "xdg/brawler/profile.sqlite";
    int code = -1;
    std::string out = brawler({"--headless", "--frames", "1", "--profile", chosen.string()}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(fs::exists(chosen)) << out;
    EXPECT_FALSE(fs::exists(fallback));

    out = brawler({"--headless", "--frames", "1"}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(fs::exists(fallback)) << out;
}

TEST_F(BrawlerProcessTest, ResourceFolderComesFromTheBuildTreeOrTheOption) {
    const std::string profile = (dir_ / "p.sqlite").string();
    int code = -1;
    // The executable's res/ is in the build tree, found without --res.
    std::string out = brawler({"--headless", "--frames", "1", "--profile", profile}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("cannot find"), std::string::npos) << out;

    // A missing folder is reported and the game runs on without its files.
    const std::string missing = (dir_ / "nowhere").string();
    out = brawler({"--headless", "--frames", "1", "--profile", profile, "--res", missing}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("brawler: resource folder '" + missing + "' not found"), std::string::npos)
        << out;
    EXPECT_NE(out.find("table/skill.csv: cannot find"), std::string::npos) << out;
}

}  // namespace
