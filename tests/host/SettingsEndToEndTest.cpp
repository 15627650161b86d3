// The settings in the real window, with real X input: rebinding attack from J
// to Space reaches the battle and the next run, and reset brings J back; a
// settings file that cannot be used whole is reported in one line and kept
// as it is until the player changes a setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/host/XSession.h"

namespace {

using xsession::countOf;
using xsession::joined;
using xsession::Lines;
using xsession::readLines;
using xsession::startsWith;

// Design points (960 x 540, y up) from the layouts: the title's start button and
// our settings button, the lobby's single battle, and the settings screen's items.
constexpr float START_X = 480, START_Y = 85;
constexpr float TITLE_SETTINGS_X = 850, TITLE_SETTINGS_Y = 500;
constexpr float SINGLE_X = 390, SINGLE_Y = 250;
constexpr float KEY1_X = 641, ATTACK_Y = 288, SKILL1_Y = 252;
constexpr float LEFT_X = 220, MUSIC_Y = 442, RESET_Y = 172;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines after the last `marker`.
Lines after(const Lines& lines, const std::string& marker) {
    auto it = std::find(lines.rbegin(), lines.rend(), marker);
    return it == lines.rend() ? Lines{} : Lines(it.base(), lines.end());
}

class SettingsEndToEndTest : public xsession::XSessionTest {
protected:
    std::string profilePath() const { return dir_ + "/profile.sqlite"; }
    std::string settingsPath() const { return dir_ + "/config/brawler/settings.ini"; }

    // J, then Space, then waits for the attack: exactly one of them is bound to it.
    void pressJThenSpace(const std::string& since, const std::string& expected) {
        xdo({"key", "j", "space"});
        Lines lines = waitForLine("pad attack");
        EXPECT_EQ(countOf(after(lines, since), "pad attack"), 1u)
            << expected << " alone should attack:\n"
            << joined(lines);
    }

    // The lobby takes touches once its fade-in is over; tries until the battle loads.
    void startSingleBattle() {
        auto loading = [this] { return countOf(trace(), "screen loading") > 0; };
        for (int tries = 0; tries < 40 && !loading(); ++tries) {
            clickDesign(SINGLE_X, SINGLE_Y);
            for (int polls = 0; polls < 5 && !loading(); ++polls)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        waitForLine("screen battle", 30);
    }
};

TEST_F(SettingsEndToEndTest, AttackReboundToSpacePunchesNowAndAfterARestartUntilReset) {
    launch({"--profile", profilePath()});
    ASSERT_FALSE(HasFatalFailure());
    waitForLine("settings button");
    clickDesign(TITLE_SETTINGS_X, TITLE_SETTINGS_Y);
    waitForLine("settings open");
    clickDesign(KEY1_X, ATTACK_Y);
    waitForLine("settings: Press the new key for Attack. A click cancels.");
    xdo({"key", "space"});
    waitForLine("settings bind attack key1 Space");
    waitForLine("settings saved");
    // Space again, for skill 1: refused, and said so.
    clickDesign(KEY1_X, SKILL1_Y);
    waitForLine("settings: Press the new key for Skill 1. A click cancels.");
    xdo({"key", "space"});
    waitForLine("settings: Space is already bound to Attack.");
    xdo({"key", "Escape"});
    waitForLine("settings closed");
    EXPECT_NE(readAll(settingsPath()).find("\nattack = Space\n"), std::string::npos);

    clickDesign(START_X, START_Y);
    waitForLine("screen lobby");
    startSingleBattle();
    pressJThenSpace("screen battle", "Space");
    host_.stop(3.0);
    EXPECT_EQ(host_.exitCode(), 0);

    // The next run reads the binding back.
    launch({"--profile", profilePath(), "--battle", "single"});
    ASSERT_FALSE(HasFatalFailure());
    waitForLine("screen battle", 30);
    pressJThenSpace("screen battle", "Space");
    xdo({"key", "F10"});
    waitForLine("settings open");
    clickDesign(LEFT_X, RESET_Y);
    waitForLine("settings reset");
    xdo({"key", "F10"});
    waitForLine("settings closed");
    xdo({"key", "space", "j"});
    Lines lines = waitForLine("pad attack");
    lines = waitFor(
        [](const Lines& l) { return countOf(after(l, "settings closed"), "pad attack") > 0; },
        "the attack of J");
    EXPECT_EQ(countOf(after(lines, "settings closed"), "pad attack"), 1u) << joined(lines);
    EXPECT_NE(readAll(settingsPath()).find("\nattack = J\n"), std::string::npos);
}

TEST_F(SettingsEndToEndTest, AFileThatCannotBeUsedWholeGivesOneLineAndStaysUntilAChange) {
    struct Case {
        const char* name;
        const char* text;
        const char* line;  // what brawler says about it
    };
    const Case CASES[] = {
        {"garbage", "\x7f\x45LF\x02\x01\n[audio\nmusic 40\n",
         ": line 1: not a setting (and 2 more)"},
        {"unknown keys", "[audio]\nvoices = 3\n[colours]\nsky = blue\n",
         ": line 2: unknown setting \"voices\" (and 1 more)"},
        {"a key bound twice", "[keys]\nattack = Space\nskill1 = Space\n",
         ": line 3: Space is already bound to Attack."},
        {"volumes out of range", "[audio]\nmusic = 250\nsound = -3\n",
         ": line 2: music volume 250 is outside 0 to 100 (and 1 more)"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_ + "/" + c.name + ".ini";
        { std::ofstream(path, std::ios::binary) << c.text; }
        launch({"--profile", profilePath(), "--settings", path});
        if (HasFatalFailure()) return;
        waitForLine("settings button");
        host_.stop(3.0);
        EXPECT_EQ(host_.exitCode(), 0);
        Lines said;
        for (const std::string& l : readLines(output()))
            if (startsWith(l, "brawler: settings")) said.push_back(l);
        EXPECT_EQ(said,
                  Lines{"brawler: settings " + path + c.line + "; the defaults are used there"});
        EXPECT_EQ(readAll(path), c.text);
    }
    // A change writes the file anew, whole and clean.
    const std::string path = dir_ + "/volumes out of range.ini";
    launch({"--profile", profilePath(), "--settings", path});
    ASSERT_FALSE(HasFatalFailure());
    xdo({"key", "F10"});
    waitForLine("settings open");
    clickDesign(LEFT_X - 100, MUSIC_Y);  // the left half: a step down
    waitForLine("settings music 90");
    waitForLine("settings saved");
    const std::string written = readAll(path);
    EXPECT_NE(written.find("music = 90\nsound = 0\n"), std::string::npos) << written;
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));  // the default place stays untouched
}

}  // namespace
