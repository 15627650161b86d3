// The desktop host end to end: the real brawler executable in a window on a
// private virtual X display, driven by real pointer and keyboard events
// (XTEST, through xdotool), observed through its --trace-input log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "host/desktop/DemoScene.h"
#include "tests/host/ChildProcess.h"
#include "tests/host/XSession.h"

namespace {

using xsession::countOf;
using xsession::happenings;
using xsession::joined;
using xsession::Lines;
using xsession::readLines;
using xsession::startsWith;

// The coordinates of a "touch <phase> X Y" line.
bool touchAt(const std::string& line, const std::string& phase, float& x, float& y) {
    return startsWith(line, "touch " + phase + " ") &&
           std::sscanf(line.c_str() + 7 + phase.size(), "%f %f", &x, &y) == 2;
}

class DesktopInputTest : public xsession::XSessionTest {
protected:
    // Starts the demo in a window of `size` and gives it the keyboard focus.
    void launch(const std::string& size) {
        XSessionTest::launch({"--demo", "--window", size, "--profile", dir_ + "/profile.sqlite"});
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
            [](const Lines& l) {
                return !happenings(l).empty() && startsWith(happenings(l).back(), "touch ended");
            },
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
    Lines lines = waitFor(
        [](const Lines& l) {
            return !happenings(l).empty() && startsWith(happenings(l).back(), "touch ended");
        },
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
    Lines buttons = happenings(Lines(stop + 1, lines.end()));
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
    const std::string recording = dir_ + "/battle.rec";
    XSessionTest::launch({"--battle", "single", "--seed", "5", "--window", "960x540", "--speed",
                          "3", "--frames", "1200", "--record", recording, "--profile",
                          dir_ + "/profile.sqlite"});
    ASSERT_FALSE(HasFatalFailure());
    waitForLine("screen battle", 30);  // past the loading screen
    // Each input is held until the battle has seen it.
    auto seenSince = [&](std::size_t from, const std::string& prefix) {
        waitFor([&](const Lines& l) { return findFrom(l, from, prefix) != std::string::npos; },
                "'" + prefix + "'");
    };
    std::size_t from = trace().size();
    xdo({"keydown", "d", "keydown", "w"});
    seenSince(from, "pad move_dir");
    xdo({"keyup", "w", "keyup", "d", "key", "j", "k"});
    // A drag on the touch pad, then the attack button (window pixels, y down).
    from = trace().size();
    xdo({"mousemove", "--window", window_, "90", "470", "mousedown", "1"});
    xdo({"mousemove", "--window", window_, "40", "420"});
    seenSince(from, "touch moved");
    xdo({"mouseup", "1"});
    click(890, 470);
    ASSERT_TRUE(host_.wait(60)) << "the window battle did not stop at its frame limit";
    EXPECT_EQ(host_.exitCode(), 0);
    Lines window = readLines(output());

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
