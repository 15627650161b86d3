// The brawler executable's command line, as a user meets it: exit codes,
// messages, and where the profile and the resources come from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/storage/ProfileLock.h"
#include "host/desktop/CommandLine.h"
#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double RUN_SECONDS = 20.0;
// A short headless run that reaches the battle (a run cut off during the
// loading screen has no result and fails).
constexpr const char* INTO_THE_BATTLE = "30";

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

    // Runs `command` under sh with these arguments ($0, $1, ...), as brawler()
    // does; its output.
    std::string shell(const std::string& command, const std::vector<std::string>& args, int& code) {
        ChildProcess::Launch launch;
        launch.args = {"sh", "-c", command};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.env = {{"SDL_VIDEODRIVER", "dummy"},
                      {"SDL_AUDIODRIVER", "dummy"},
                      {"XDG_DATA_HOME", (dir_ / "xdg").string()}};
        launch.workingDir = dir_.string();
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
        {{"--battle", "team"}, "single or multi"}, {{"--renderer", "vulkan"}, "sdl or gl"},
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
    std::string out =
        brawler({"--headless", "--frames", INTO_THE_BATTLE, "--profile", chosen.string()}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(fs::exists(chosen)) << out;
    EXPECT_FALSE(fs::exists(fallback));

    out = brawler({"--headless", "--frames", INTO_THE_BATTLE}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(fs::exists(fallback)) << out;
}

TEST_F(BrawlerProcessTest, ResourceFolderComesFromTheBuildTreeOrTheOption) {
    const std::string profile = (dir_ / "p.sqlite").string();
    int code = -1;
    // The executable's res/ is in the build tree, found without --res.
    std::string out =
        brawler({"--headless", "--frames", INTO_THE_BATTLE, "--profile", profile}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("cannot find"), std::string::npos) << out;

    // A missing folder is reported and the game runs on without its files.
    const std::string missing = (dir_ / "nowhere").string();
    out = brawler(
        {"--headless", "--frames", INTO_THE_BATTLE, "--profile", profile, "--res", missing}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("brawler: resource folder '" + missing + "' not found"), std::string::npos)
        << out;
    EXPECT_NE(out.find("table/skill.csv: cannot find"), std::string::npos) << out;
}

// One process per profile: while another holds the lock, brawler says so in
// one line, touches nothing and exits with status 2.
TEST_F(BrawlerProcessTest, ASecondProcessOnOneProfileIsRefused) {
    const std::string profile = (dir_ / "p.sqlite").string();
    std::unique_ptr<engine::ProfileLock> held;
    std::string why;
    ASSERT_EQ(engine::ProfileLock::acquire(profile, held, why), engine::ProfileLock::Result::Held)
        << why;
    int code = -1;
    std::vector<std::string> lines =
        linesOf(brawler({"--headless", "--frames", INTO_THE_BATTLE, "--profile", profile}, code));
    EXPECT_EQ(code, 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "brawler: the profile " + profile + " is in use by another brawler process");
    EXPECT_FALSE(fs::exists(profile));

    held.reset();
    std::string out =
        brawler({"--headless", "--frames", INTO_THE_BATTLE, "--profile", profile}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_TRUE(fs::exists(profile));
}

// A profile that cannot be written where it lives is one cause, said in one
// line; the run goes on with a profile kept nowhere.
TEST_F(BrawlerProcessTest, AnUnwritableProfileFolderIsOneLine) {
    struct Case {
        const char* name;
        bool plainFile;  // a file where the folder should be, else a read-only folder
    };
    for (const Case& c : {Case{"the folder is a file", true}, Case{"a read-only folder", false}}) {
        // Permissions keep out nobody who may write anywhere.
        if (!c.plainFile && geteuid() == 0) continue;
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / (c.plainFile ? "plain-file" : "read-only");
        if (c.plainFile) {
            std::ofstream(folder) << "not a folder";
        } else {
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        }
        const std::string profile = (folder / "p.sqlite").string();
        int code = -1;
        std::string out =
            brawler({"--headless", "--frames", INTO_THE_BATTLE, "--profile", profile}, code);
        EXPECT_EQ(code, 0) << out;
        std::vector<std::string> said;
        for (const std::string& line : linesOf(out))
            if (line.find(profile) != std::string::npos) said.push_back(line);
        EXPECT_EQ(said.size(), 1u) << out;
        if (!c.plainFile) fs::permissions(folder, fs::perms::owner_all);
    }
}

TEST_F(BrawlerProcessTest, MemoryProfileKeepsNothingAndSaysNothingAboutIt) {
    int code = -1;
    std::string out =
        brawler({"--headless", "--frames", INTO_THE_BATTLE, "--profile", ":memory:"}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("profile store"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir_ / "xdg"));
    EXPECT_FALSE(fs::exists(dir_ / ":memory:"));
}

// A screenshot that cannot be written is a failure: one line, status 1, and
// nothing cut left under the name (a file size limit stands in for a full disk).
TEST_F(BrawlerProcessTest, AScreenshotThatCannotBeWrittenFails) {
    const std::string shot = (dir_ / "shot.png").string();
    struct Case {
        const char* name;
        std::string target;
        const char* limit;  // ulimit -f, in 512-byte blocks; "" = none
    };
    const Case CASES[] = {
        {"device full", "/dev/full", ""},
        {"disk full", shot, "2"},
        {"no such folder", (dir_ / "none/shot.png").string(), ""},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        std::string command = "trap '' XFSZ; ";
        if (*c.limit) command += std::string("ulimit -f ") + c.limit + "; ";
        command += std::string("exec \"$0\" --screenshot \"$1\" --profile :memory:");
        int code = -1;
        std::string out = shell(command, {BRAWLER_EXECUTABLE, c.target}, code);
        EXPECT_EQ(code, 1) << out;
        std::vector<std::string> failures;
        for (const std::string& line : linesOf(out)) {
            if (line.find("cannot") != std::string::npos) failures.push_back(line);
        }
        ASSERT_EQ(failures.size(), 1u) << out;
        EXPECT_NE(failures[0].find("cannot write " + c.target + " ("), std::string::npos) << out;
        EXPECT_EQ(out.find("wrote frame"), std::string::npos) << out;
    }
    EXPECT_FALSE(fs::exists(shot));
    // Nothing left beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

}  // namespace
