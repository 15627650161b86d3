// How the window behaves around the game, with the real brawler on a virtual
// X display: the cursor while keys play, a minimised window, and the window
// or the whole display going away from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/host/ChildProcess.h"
#include "tests/host/XSession.h"

namespace {

using xsession::countOf;
using xsession::joined;
using xsession::Lines;
using xsession::readLines;

class WindowLifeTest : public xsession::XSessionTest {
protected:
    std::string profilePath() const { return dir_ + "/profile.sqlite"; }

    // The run ended by itself with `status`, and said `line` once.
    void expectEnded(int status, const std::string& line) {
        ASSERT_TRUE(host_.wait(STEP_SECONDS)) << "brawler kept running";
        Lines out = readLines(output());
        EXPECT_EQ(host_.exitCode(), status) << joined(out);
        EXPECT_EQ(countOf(out, line), 1u) << joined(out);
    }
};

TEST_F(WindowLifeTest, TheWindowHasTheGamesTitleAndIcon) {
    if (!ChildProcess::onPath("xprop")) GTEST_SKIP() << "xprop is not installed (scripts/setup)";
    launch({"--demo", "--profile", profilePath()});
    ASSERT_FALSE(HasFatalFailure());
    ChildProcess::Launch run;
    run.args = {"xprop", "-id", window_, "WM_NAME", "_NET_WM_ICON"};
    run.env = displayEnv();
    int code = -1;
    std::string out = ChildProcess::run(run, STEP_SECONDS, code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("= \"Brawler\""), std::string::npos) << out.substr(0, 200);
    EXPECT_NE(out.find("Icon (128 x 128):"), std::string::npos) << out.substr(0, 200);
}

TEST_F(WindowLifeTest, TheCursorHidesWhileKeysPlayAndComesBackWithTheMouse) {
    launch({"--demo", "--profile", profilePath()});
    ASSERT_FALSE(HasFatalFailure());
    xdo({"key", "j"});
    waitForLine("cursor hidden");
    xdo({"mousemove", "--window", window_, "300", "200"});
    xdo({"mousemove_relative", "5", "5"});
    Lines lines = waitForLine("cursor shown");
    EXPECT_EQ(countOf(lines, "cursor hidden"), 1u) << joined(lines);
}

// A window manager iconifies by unmapping; there is none on the virtual
// display, so the test does what it would.
TEST_F(WindowLifeTest, MinimisedASingleBattleStopsAndAMultiBattleRunsOnUndrawn) {
    launch({"--battle", "single", "--profile", profilePath()});
    ASSERT_FALSE(HasFatalFailure());
    waitForLine("screen battle", 30);
    xdo({"windowunmap", "--sync", window_});
    waitForLine("frame loop stopped");
    xdo({"windowmap", "--sync", window_});
    Lines lines = waitForLine("frame loop running");
    EXPECT_EQ(countOf(lines, "background"), 1u) << joined(lines);
    EXPECT_EQ(countOf(lines, "foreground"), 1u) << joined(lines);
    host_.stop(3.0);
    EXPECT_EQ(host_.exitCode(), 0);

    // The multi battle's frames go on while the window is away, up to --frames.
    launch({"--battle", "multi", "--speed", "30", "--frames", "3000", "--profile", profilePath()});
    ASSERT_FALSE(HasFatalFailure());
    waitForLine("screen battle", 30);
    xdo({"windowunmap", "--sync", window_});
    waitForLine("background");
    ASSERT_TRUE(host_.wait(60)) << "the multi battle stopped while minimised:\n" << joined(trace());
    EXPECT_EQ(host_.exitCode(), 0) << joined(readLines(output()));
    lines = trace();
    EXPECT_EQ(countOf(lines, "frame loop stopped"), 0u) << joined(lines);
    EXPECT_EQ(countOf(lines, "foreground"), 0u) << joined(lines);
}

TEST_F(WindowLifeTest, AWindowDestroyedFromOutsideEndsTheRunInOneLine) {
    const std::vector<std::vector<std::string>> RUNS = {
        {"--screen", "title"}, {"--screen", "lobby"}, {"--battle", "single"}};
    const char* SCREENS[] = {"screen title", "screen lobby", "screen battle"};
    for (std::size_t i = 0; i < RUNS.size(); ++i) {
        SCOPED_TRACE(SCREENS[i]);
        std::vector<std::string> args = RUNS[i];
        args.insert(args.end(), {"--profile", profilePath()});
        launch(args);
        if (HasFatalFailure()) return;
        waitForLine(SCREENS[i], 30);
        xdo({"windowclose", window_});
        expectEnded(1, "brawler: the window was destroyed from outside; the game ends");
    }
}

// A display that is named but cannot be used is an error; without any display
// the run is headless, as --headless asks.
TEST_F(WindowLifeTest, OnlyTheLackOfAnyDisplayMakesARunHeadless) {
    struct Case {
        const char* display;
        bool refused;
    };
    const Case CASES[] = {{":65000", true}, {"", false}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.display);
        ChildProcess::Launch run;
        run.args = {
            BRAWLER_EXECUTABLE, "--res", BRAWLER_RES_DIR, "--profile", ":memory:", "--frames", "1"};
        run.env = displayEnv();
        run.env["DISPLAY"] = c.display;
        int code = -1;
        std::string out = ChildProcess::run(run, 60, code);
        const std::string line = "brawler: cannot open a window: ";
        std::size_t at = out.find(line);
        EXPECT_EQ(at != std::string::npos, c.refused) << out;
        // The headless battle's first line.
        EXPECT_EQ(out.find("brawler: single battle, seed") != std::string::npos, !c.refused) << out;
        if (c.refused) {
            EXPECT_EQ(code, 1) << out;
            EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "said twice:\n" << out;
        }
    }
}

// Its own suite: the test stops the suite's display (its own Xvfb, by the
// process it started) and starts another for whatever runs after it.
class DisplayLossTest : public WindowLifeTest {};

TEST_F(DisplayLossTest, TheXServerGoneEndsTheRunInOneLineWithTheProfileKept) {
    {
        engine::KeyValueStore store(profilePath());
        ASSERT_TRUE(store.setInt("e2e_marker", 42));
    }
    launch({"--screen", "lobby", "--profile", profilePath()});
    ASSERT_FALSE(HasFatalFailure());
    waitForLine("screen lobby");
    xvfb_->stop(3.0);
    expectEnded(1, "brawler: the connection to the X display was lost; the game ends");
    engine::KeyValueStore store(profilePath());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.setAsidePath().empty()) << "the profile was damaged";
    EXPECT_EQ(store.getInt("e2e_marker"), 42);
    startDisplay();
}

}  // namespace
