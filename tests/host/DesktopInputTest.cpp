// The desktop host end to end: the real brawler executable in a window on a
// private virtual X display, driven by real pointer and keyboard events
// (XTEST, through xdotool), observed through its --trace-input log.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "host/desktop/DemoScene.h"
#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double STEP_SECONDS = 5.0;  // any single step; a healthy one takes milliseconds
constexpr const char* SCREEN = "1280x1024";

using Lines = std::vector<std::string>;

Lines readLines(const std::string& path) {
    std::ifstream in(path);
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const Lines& lines) {
    std::string out;
    for (const std::string& l : lines) out += "  " + l + "\n";
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The coordinates of a "touch <phase> X Y" line.
bool touchAt(const std::string& line, const std::string& phase, float& x, float& y) {
    return startsWith(line, "touch " + phase + " ") &&
           std::sscanf(line.c_str() + 7 + phase.size(), "%f %f", &x, &y) == 2;
}

std::size_t countOf(const Lines& lines, const std::string& line) {
    return std::size_t(std::count(lines.begin(), lines.end(), line));
}

class DesktopInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (!ChildProcess::onPath(tool)) {
                skipReason_ = std::string(tool) + " is not installed (scripts/setup installs it)";
                return;
            }
        }
        startDisplay();
    }
    static void TearDownTestSuite() {
        if (xvfb_) xvfb_->stop(2.0);
        xvfb_.reset();
    }

    // Xvfb picks a free display number itself and writes it to the pipe.
    static void startDisplay() {
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        xvfb_ = std::make_unique<ChildProcess>();
        ChildProcess::Launch launch;
        launch.args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                       "-screen",   "0",          std::string(SCREEN) + "x24",
                       "-nolisten", "tcp",        "-noreset"};
        launch.inheritFd = fds[1];
        bool started = xvfb_->start(launch);
        close(fds[1]);
        std::string number;
        pollfd readable{fds[0], POLLIN, 0};
        while (started && number.find('\n') == std::string::npos && poll(&readable, 1, 10000) > 0) {
            char buffer[16];
            ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, std::size_t(got));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            ADD_FAILURE() << "Xvfb did not report a display";
            return;
        }
        display_ = ":" + number.substr(0, number.find('\n'));
    }

    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        ASSERT_FALSE(display_.empty()) << "no virtual display";
        ASSERT_FALSE(dir_.empty()) << "no temporary folder";
    }

    void TearDown() override {
        if (host_.running()) {
            host_.stop(3.0);
            EXPECT_EQ(host_.exitCode(), 0) << "brawler did not end cleanly:\n"
                                           << joined(readLines(dir_ + "/output.txt"));
        }
        if (HasFailure()) {
            std::printf("trace:\n%soutput:\n%s", joined(trace()).c_str(),
                        joined(readLines(dir_ + "/output.txt")).c_str());
        }
    }

    // In sanitizer builds the X11 and D-Bus client libraries leak a few
    // blocks at exit, partly from modules already unloaded (so no suppression
    // can name them); other sanitizer errors still end the host with a
    // failure, and the in-process window tests keep the leak check.
    static std::string sanitizerOptions() {
        const char* inherited = std::getenv("ASAN_OPTIONS");
        return std::string(inherited && *inherited ? inherited + std::string(":") : "") +
               "detect_leaks=0";
    }

    std::map<std::string, std::string> displayEnv() const {
        return {{"DISPLAY", display_},
                {"SDL_VIDEODRIVER", "x11"},
                {"SDL_AUDIODRIVER", "dummy"},
                {"XDG_DATA_HOME", dir_},
                {"ASAN_OPTIONS", sanitizerOptions()}};
    }

    // xdotool with a time limit; its output (the window id for a search).
    std::string xdo(const std::vector<std::string>& args) {
        ChildProcess::Launch launch;
        launch.args = {"xdotool"};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.env = displayEnv();
        int code = -1;
        std::string out = ChildProcess::run(launch, STEP_SECONDS, code);
        EXPECT_EQ(code, 0) << "xdotool " << args[0] << " failed or timed out: " << out;
        return out;
    }

    Lines trace() const { return readLines(tracePath()); }
    // One file per launch, so a new host never shows the last one's lines.
    std::string tracePath() const { return dir_ + "/trace" + std::to_string(launches_) + ".txt"; }

    // The trace once `done` holds for it, or what it was when time ran out.
    Lines waitFor(const std::function<bool(const Lines&)>& done, const std::string& what) {
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(STEP_SECONDS);
        Lines lines = trace();
        while (!done(lines)) {
            if (std::chrono::steady_clock::now() > deadline || !host_.running() || host_.wait(0)) {
                ADD_FAILURE() << "waited in vain for " << what << "; trace:\n" << joined(lines);
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lines = trace();
        }
        return lines;
    }
    Lines waitForLine(const std::string& line) {
        return waitFor([&](const Lines& l) { return countOf(l, line) > 0; }, "'" + line + "'");
    }

    // Starts the demo in a window of `size` and gives it the keyboard focus.
    void launch(const std::string& size) {
        ++launches_;
        ChildProcess::Launch launch;
        launch.args = {BRAWLER_EXECUTABLE,
                       "--demo",
                       "--window",
                       size,
                       "--trace-input",
                       tracePath(),
                       "--profile",
                       dir_ + "/profile.sqlite",
                       "--res",
                       BRAWLER_RES_DIR};
        launch.env = displayEnv();
        launch.outputFile = dir_ + "/output.txt";
        ASSERT_TRUE(host_.start(launch));
        std::string id = xdo({"search", "--sync", "--name", "^Brawler$"});
        window_ = id.substr(0, id.find('\n'));
        ASSERT_FALSE(window_.empty());
        waitFor([](const Lines& l) { return !l.empty() && startsWith(l[0], "ready "); },
                "the first frame");
        xdo({"windowfocus", "--sync", window_});
    }

    void click(int x, int y) {
        xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
    }

    // The design point of the last "touch <phase>" line; fails when there is none.
    void expectTouch(const Lines& lines, const std::string& phase, float x, float y) {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            float tx = 0, ty = 0;
            if (!touchAt(*it, phase, tx, ty)) continue;
            EXPECT_NEAR(tx, x, 0.01f) << phase << " in\n" << joined(lines);
            EXPECT_NEAR(ty, y, 0.01f) << phase << " in\n" << joined(lines);
            return;
        }
        ADD_FAILURE() << "no touch " << phase << " in\n" << joined(lines);
    }

    static inline std::unique_ptr<ChildProcess> xvfb_;
    static inline std::string display_;
    static inline std::string skipReason_;
    testutil::TempDir tmp_;
    std::string dir_ = tmp_.path();
    ChildProcess host_;  // after tmp_: stopped before its folder goes
    std::string window_;
    int launches_ = 0;
};

// Exact fit scales each axis on its own, and design y grows upwards.
TEST_F(DesktopInputTest, ClickLandsOnTheDesignPointUnderExactFit) {
    struct Case {
        const char* window;
        int x, y;      // window pixel, y down
        float dx, dy;  // design point, y up
    };
    const Case CASES[] = {
        {"960x540", 480, 270, 480, 270},
        {"960x540", 0, 0, 0, 540},
        {"1200x400", 300, 100, 240, 405},
        {"640x720", 160, 180, 240, 405},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.window) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        launch(c.window);
        if (HasFatalFailure()) return;
        click(c.x, c.y);
        Lines lines = waitFor(
            [](const Lines& l) { return !l.empty() && startsWith(l.back(), "touch ended"); },
            "the end of the touch");
        expectTouch(lines, "began", c.dx, c.dy);
        expectTouch(lines, "ended", c.dx, c.dy);
        host_.stop(3.0);
        EXPECT_EQ(host_.exitCode(), 0);
    }
}

TEST_F(DesktopInputTest, DragReportsEveryPhaseInDesignCoordinates) {
    launch("800x600");
    ASSERT_FALSE(HasFatalFailure());
    xdo({"mousemove", "--window", window_, "10", "10", "mousedown", "1"});
    xdo({"mousemove", "--window", window_, "790", "590"});
    xdo({"mouseup", "1"});
    Lines lines =
        waitFor([](const Lines& l) { return !l.empty() && startsWith(l.back(), "touch ended"); },
                "the end of the drag");
    expectTouch(lines, "began", 12, 531);
    expectTouch(lines, "moved", 948, 9);
    expectTouch(lines, "ended", 948, 9);
}

TEST_F(DesktopInputTest, ClickOnAButtonReachesTheScene) {
    launch("1200x400");
    ASSERT_FALSE(HasFatalFailure());
    // The button's centre, from design to this window's pixels.
    int x = int(DemoScene::BUTTON_TAP.x * 1200 / 960);
    int y = int(400 - DemoScene::BUTTON_TAP.y * 400 / 540);
    click(x, y);
    waitForLine("demo taps 1");
    click(x, y);
    waitForLine("demo taps 2");
}

TEST_F(DesktopInputTest, KeysDriveThePadAndTheButtons) {
    launch("960x540");
    ASSERT_FALSE(HasFatalFailure());
    xdo({"keydown", "w", "keydown", "d"});
    waitForLine("pad move_dir 0.707 0.707");
    xdo({"keyup", "w", "keyup", "d"});
    Lines lines = waitForLine("pad move_stop");
    xdo({"key", "j", "k", "l", "i", "Escape"});
    lines = waitForLine("back");

    EXPECT_EQ(countOf(lines, "pad move_stop"), 1u) << joined(lines);
    auto stop = std::find(lines.begin(), lines.end(), "pad move_stop");
    ASSERT_NE(stop, lines.end());
    // Nothing moves after the stop: only the buttons and the back key follow it.
    Lines buttons(stop + 1, lines.end());
    EXPECT_EQ(buttons, (Lines{"pad attack", "pad skill1", "pad skill2", "pad skill3", "back"}));
}

// Without a window manager the X window itself keeps its size (and SDL keeps
// the screen size after leaving), so the test follows the host's own state:
// the toggle, and the screen-sized frame it draws while fullscreen.
TEST_F(DesktopInputTest, F11AndAltEnterToggleDesktopFullscreen) {
    launch("800x600");
    ASSERT_FALSE(HasFatalFailure());
    auto count = [](const Lines& lines, const std::string& prefix) {
        return std::size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return startsWith(l, prefix);
        }));
    };
    const std::string on = std::string("fullscreen on window ") + SCREEN + " frame " + SCREEN;
    std::size_t toggles = 0;
    for (const char* key : {"F11", "alt+Return"}) {
        SCOPED_TRACE(key);
        ++toggles;
        xdo({"key", key});
        waitFor([&](const Lines& l) { return count(l, on) == toggles; }, on);
        xdo({"key", key});
        Lines lines = waitFor([&](const Lines& l) { return count(l, "fullscreen off") == toggles; },
                              "fullscreen off");
        EXPECT_EQ(count(lines, "fullscreen on"), toggles) << joined(lines);
    }
}

// A window manager iconifies a window by unmapping it; there is none on the
// virtual display, so the test does what it would.
TEST_F(DesktopInputTest, MinimiseAndRestoreAreTheBackgroundMoments) {
    launch("960x540");
    ASSERT_FALSE(HasFatalFailure());
    xdo({"windowunmap", "--sync", window_});
    waitForLine("background");
    xdo({"windowmap", "--sync", window_});
    Lines lines = waitForLine("foreground");
    EXPECT_EQ(countOf(lines, "background"), 1u);
    EXPECT_EQ(countOf(lines, "foreground"), 1u);
    auto background = std::find(lines.begin(), lines.end(), "background");
    EXPECT_LT(background, std::find(lines.begin(), lines.end(), "foreground"));
}

// A battle played in the window with real pointer and key input and recorded,
// then replayed without a window: the same result, the same world hash.
TEST_F(DesktopInputTest, RecordedWindowBattleReplaysHeadlessToTheSameResult) {
    ++launches_;
    const std::string recording = dir_ + "/battle.rec";
    ChildProcess::Launch battle;
    battle.args = {BRAWLER_EXECUTABLE,
                   "--battle",
                   "single",
                   "--seed",
                   "5",
                   "--window",
                   "960x540",
                   "--speed",
                   "3",
                   "--frames",
                   "1200",
                   "--record",
                   recording,
                   "--trace-input",
                   tracePath(),
                   "--profile",
                   dir_ + "/profile.sqlite",
                   "--res",
                   BRAWLER_RES_DIR};
    battle.env = displayEnv();
    battle.outputFile = dir_ + "/output.txt";
    ASSERT_TRUE(host_.start(battle));
    std::string id = xdo({"search", "--sync", "--name", "^Brawler$"});
    window_ = id.substr(0, id.find('\n'));
    ASSERT_FALSE(window_.empty());
    waitFor([](const Lines& l) { return !l.empty() && startsWith(l[0], "ready "); },
            "the first frame");
    xdo({"windowfocus", "--sync", window_});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // past the loading screen
    xdo({"keydown", "d", "keydown", "w"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdo({"keyup", "w", "keyup", "d", "key", "j", "k"});
    // A drag on the touch pad, then the attack button (window pixels, y down).
    xdo({"mousemove", "--window", window_, "90", "470", "mousedown", "1"});
    xdo({"mousemove", "--window", window_, "40", "420"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdo({"mouseup", "1"});
    click(890, 470);
    ASSERT_TRUE(host_.wait(60)) << "the window battle did not stop at its frame limit";
    EXPECT_EQ(host_.exitCode(), 0);
    Lines window = readLines(dir_ + "/output.txt");

    Lines text = readLines(recording);
    auto events = std::count_if(text.begin(), text.end(), [](const std::string& l) {
        return !l.empty() && std::isdigit(static_cast<unsigned char>(l[0]));
    });
    EXPECT_GE(events, 6) << joined(text);  // keys, touches and the button

    ChildProcess::Launch replay;
    replay.args = {BRAWLER_EXECUTABLE, "--headless", "--replay",
                   recording,          "--res",      BRAWLER_RES_DIR};
    replay.env = {
        {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_DATA_HOME", dir_}};
    int code = -1;
    std::string replayed = ChildProcess::run(replay, 120, code);
    EXPECT_EQ(code, 0) << replayed;
    EXPECT_NE(replayed.find("replay matches the recording"), std::string::npos) << replayed;
    // The result lines, from the leaderboard to the hash, are the same.
    auto result = [](const Lines& lines) {
        std::string out;
        bool in = false;
        for (const std::string& l : lines) {
            in = in || startsWith(l, "final leaderboard");
            if (in) out += l + "\n";
            if (in && startsWith(l, "world hash")) break;
        }
        return out;
    };
    std::stringstream replayedLines(replayed);
    Lines headless;
    for (std::string l; std::getline(replayedLines, l);) headless.push_back(l);
    EXPECT_FALSE(result(window).empty()) << joined(window);
    EXPECT_EQ(result(window), result(headless));

    // Played back in a window too: mouse and keys are ignored, the window closes at the end.
    ChildProcess::Launch windowReplay;
    windowReplay.args = {BRAWLER_EXECUTABLE, "--replay", recording, "--speed", "3", "--res",
                         BRAWLER_RES_DIR};
    windowReplay.env = displayEnv();
    std::string shown = ChildProcess::run(windowReplay, 120, code);
    EXPECT_EQ(code, 0) << shown;
    EXPECT_NE(shown.find("replay matches the recording"), std::string::npos) << shown;
}

}  // namespace
