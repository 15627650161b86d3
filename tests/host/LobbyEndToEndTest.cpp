// The whole flow in the real window: the real brawler on a virtual X display,
// driven by real pointer events, looked at through X screenshots, with the
// profile read back from its file afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/storage/KeyValueStore.h"
#include "tests/host/WindowShot.h"
#include "tests/host/XSession.h"

namespace {

using xsession::Lines;

// Design points (960 x 540, y up) of what the flow touches, from the layouts.
constexpr float START_X = 480, START_Y = 85;
constexpr float TAB_X = 70, TAB_SKILLS_Y = 246, TAB_BATTLE_Y = 366;
constexpr float SKILL5_BUTTON_X = 820, SKILL5_BUTTON_Y = 256;
constexpr float UPGRADE_X = 800, UPGRADE_Y = 130;
constexpr float FREE_BOX_X = 870, FREE_BOX_Y = 335;
constexpr float DIALOG_BUTTON_X = 480, DIALOG_BUTTON_Y = 180;  // a one-button host dialog
constexpr float DIAMOND_BTN_X = 800, DIAMOND_BTN_Y = 503;
constexpr float PACK0_X = 300, PACK0_Y = 215;
constexpr float CONFIRM_BUY_X = 360, CONFIRM_BUY_Y = 180;
constexpr float SHOP_CLOSE_X = 721, SHOP_CLOSE_Y = 373;
constexpr float MULTI_X = 650, MULTI_Y = 250;
constexpr float RESULT_OVER_X = 835, RESULT_OVER_Y = 50;
constexpr float SKILL2_X = 385, SKILL2_Y = 325;      // the second skill's icon
constexpr float INCREASE_X = 649, INCREASE_Y = 342;  // the skill panel's "+"
// The centre tip "Insufficient Diamonds" (21 characters): 346 x 40 window pixels.
constexpr int TIP_X = 307, TIP_Y = 250, TIP_W = 346, TIP_H = 40;
// The page area right of the selector and below the top bar, in window pixels.
constexpr int PAGE_X = 150, PAGE_Y = 80, PAGE_W = 790, PAGE_H = 380;

// The award dialog's yellow shine in the middle of the window.
bool awardShown(const WindowShot& s) {
    WindowShot::Colour c = s.mean(430, 220, 100, 100);
    return c.r > 130 && c.g > 130 && c.b + 40 < c.g;
}

// Near-white pixels where the centre tip's text goes.
int whiteIn(const WindowShot& s) {
    int n = 0;
    for (int y = TIP_Y; y < TIP_Y + TIP_H; ++y)
        for (int x = TIP_X; x < TIP_X + TIP_W; ++x) {
            WindowShot::Colour c = s.at(x, y);
            n += c.r > 220 && c.g > 220 && c.b > 220;
        }
    return n;
}

class LobbyEndToEndTest : public xsession::XSessionTest {
protected:
    std::string profilePath() const { return dir_ + "/profile.sqlite"; }

    // Each screenshot stays in $BRAWLER_KEEP_SHOTS (a folder) when that is set.
    WindowShot shot(const std::string& name) {
        WindowShot picture;
        std::string error;
        const char* keep = std::getenv("BRAWLER_KEEP_SHOTS");
        std::string file = (keep && *keep ? std::string(keep) : dir_) + "/" + name + ".xwd";
        EXPECT_TRUE(WindowShot::take(displayEnv(), window_, file, picture, error)) << error;
        // Something is drawn: a blank or single-colour window is a failure.
        EXPECT_GT(picture.variety(0, 0, picture.width, picture.height), 40) << name;
        return picture;
    }
    static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    // Waits until the host's stand-in has printed `line`, and then until a
    // `prefix` line noted since trace line `from` has settled on the screen.
    void waitForOutputThenSettled(const std::string& line, const std::string& prefix,
                                  std::size_t from) {
        waitForOutput(line);
        waitForSettled(prefix, from, 30);
    }

    // Waits until brawler's own output holds `line` (a loaded machine runs the
    // game slower than the wall clock, so fixed pauses are not enough).
    void waitForOutput(const std::string& line, double seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (xsession::countOf(xsession::readLines(output()), line) == 0) {
            if (std::chrono::steady_clock::now() > deadline || host_.wait(0)) {
                ADD_FAILURE() << "waited in vain for '" << line << "' in the output";
                return;
            }
            pause(50);
        }
    }
    // Screenshots until `seen` holds for one, or the time is up.
    WindowShot waitForShot(const std::string& name,
                           const std::function<bool(const WindowShot&)>& seen, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        WindowShot picture = shot(name);
        while (!seen(picture) && std::chrono::steady_clock::now() < deadline && !host_.wait(0)) {
            pause(500);
            picture = shot(name);
        }
        EXPECT_TRUE(seen(picture)) << "never saw " << name;
        return picture;
    }

    // A new profile with ten fragments of skill 5 (enough to unlock it) and
    // one talent point.
    void seedProfile() {
        engine::KeyValueStore store(profilePath());
        ASSERT_TRUE(store.setAll({{"skill_piece_5", 10}, {"leftTech", 1}}));
    }
};

TEST_F(LobbyEndToEndTest, TitleLobbyPagesSkillTalentVideoAndPurchase) {
    seedProfile();
    launch({"--profile", profilePath()});
    ASSERT_FALSE(HasFatalFailure());
    waitForSettled("screen title", 0);
    WindowShot title = shot("title");
    // The green start button under the title.
    WindowShot::Colour button = title.mean(440, 440, 80, 30);
    EXPECT_GT(button.g, button.r + 40);
    EXPECT_GT(button.g, button.b + 40);

    std::size_t from = trace().size();
    clickDesign(START_X, START_Y);
    waitForSettled("screen lobby", from);  // after the fade
    WindowShot battlePage = shot("lobby");
    WindowShot::Colour bar = battlePage.mean(100, 5, 700, 50);  // the navy top bar
    EXPECT_GT(bar.b, bar.r);
    EXPECT_LT(bar.r + bar.g, 200);
    EXPECT_GT(title.difference(battlePage, 0, 0, 960, 540), 20);

    // The selector's skills band, then a swipe up to the talents.
    tapDesign(TAB_X, TAB_SKILLS_Y);
    WindowShot skills = shot("skills");
    EXPECT_GT(battlePage.difference(skills, PAGE_X, PAGE_Y, PAGE_W, PAGE_H), 15);
    tapDesign(SKILL5_BUTTON_X, SKILL5_BUTTON_Y);  // unlock: it is equipped at once
    WindowShot unlocked = shot("unlocked");
    EXPECT_GT(skills.difference(unlocked, 760, 270, 120, 40), 10);

    dragDesign(520, 100, 520, 330);
    WindowShot talents = shot("talents");
    EXPECT_GT(skills.difference(talents, PAGE_X, PAGE_Y, PAGE_W, PAGE_H), 15);
    tapDesign(UPGRADE_X, UPGRADE_Y);

    // Back to battle; a rewarded video watched to the end pays 10 diamonds.
    tapDesign(TAB_X, TAB_BATTLE_Y);
    from = trace().size();
    clickDesign(FREE_BOX_X, FREE_BOX_Y);
    waitForOutputThenSettled("===========================BLOCK_REWARDED_VIDEO_START",
                             "shown host-dialog", from);
    WindowShot video = shot("video");
    EXPECT_GT(battlePage.difference(video, 300, 150, 360, 240), 20);
    waitForOutput("===========================BLOCK_REWARDED_VIDEO_FINISHED");
    from = trace().size();
    clickDesign(DIALOG_BUTTON_X, DIALOG_BUTTON_Y);
    // The award comes 3 s of game time after the video closed.
    waitForOutputThenSettled("===========================BLOCK_REWARDED_VIDEO_CLOSED",
                             "shown award", from);
    EXPECT_TRUE(awardShown(shot("video-award")));
    tapDesign(480, 270);  // a touch anywhere closes the award

    // The shop: the first pack, confirmed in the host's dialog.
    tapDesign(DIAMOND_BTN_X, DIAMOND_BTN_Y);
    WindowShot shop = shot("shop");
    EXPECT_GT(battlePage.difference(shop, 250, 150, 460, 240), 20);
    from = trace().size();
    clickDesign(PACK0_X, PACK0_Y);
    waitForOutputThenSettled("===============func is exited...", "shown host-dialog", from);
    from = trace().size();
    clickDesign(CONFIRM_BUY_X, CONFIRM_BUY_Y);
    waitForOutputThenSettled("================c++ call from java:60", "shown award", from);
    EXPECT_TRUE(awardShown(shot("purchase-award")));
    tapDesign(480, 270);  // closes the award
    tapDesign(SHOP_CLOSE_X, SHOP_CLOSE_Y);
    WindowShot after = shot("after-shop");
    EXPECT_LT(battlePage.difference(after, PAGE_X, PAGE_Y, PAGE_W, PAGE_H), 12);

    host_.stop(3.0);
    EXPECT_EQ(host_.exitCode(), 0);
    engine::KeyValueStore store(profilePath());
    EXPECT_EQ(store.getInt("skill_unlock_5", 0), 1);
    EXPECT_EQ(store.getInt("curSkill", 0), 5);
    EXPECT_EQ(store.getInt("tech_lvl_1", 0), 1);
    EXPECT_EQ(store.getInt("leftTech", -1), 0);
    EXPECT_EQ(store.getInt("diamondCnt", 0), 10 + 60);
}

// With no diamonds, the skill panel's increase button answers with a tip that
// shows over the panel itself.
TEST_F(LobbyEndToEndTest, InsufficientDiamondsShowsOverTheSkillPanel) {
    launch({"--profile", profilePath(), "--screen", "skills", "--no-host"});
    ASSERT_FALSE(HasFatalFailure());
    waitForSettled("screen lobby", 0);
    std::size_t from = trace().size();
    clickDesign(SKILL2_X, SKILL2_Y);
    waitForSettled("shown skill-info", from);
    WindowShot panel = shot("skill-panel");
    from = trace().size();
    clickDesign(INCREASE_X, INCREASE_Y);
    waitFor(
        [&](const Lines& l) {
            return findFrom(l, from, "tip Insufficient Diamonds") != std::string::npos;
        },
        "the tip");
    // The tip fades in over 0.75 s and stays 2.5 s: over the panel it changes
    // the middle of the window, and only there.
    auto tipOverPanel = [&](const WindowShot& s) {
        return panel.difference(s, TIP_X, TIP_Y, TIP_W, TIP_H) > 25 &&
               whiteIn(s) > whiteIn(panel) + 300;
    };
    WindowShot tipped = waitForShot("skill-panel-tip", tipOverPanel, 10);
    EXPECT_LT(panel.difference(tipped, 200, 80, 560, 120), 3) << "the panel closed or moved";
}

// A team battle played to its end at high speed, the result granting its
// rewards, and the way back to the lobby.
TEST_F(LobbyEndToEndTest, TeamBattleToTheResultAndBackToTheLobby) {
    launch({"--profile", profilePath(), "--screen", "lobby", "--speed", "60", "--no-host"});
    ASSERT_FALSE(HasFatalFailure());
    waitForSettled("screen lobby", 0);
    std::size_t from = trace().size();
    clickDesign(MULTI_X, MULTI_Y);
    // The battle fades in; it is never still, so only the fade's end is waited for.
    waitFor(
        [&](const Lines& l) {
            std::size_t at = findFrom(l, from, "screen battle");
            return at != std::string::npos && findFrom(l, at, "faded") != std::string::npos;
        },
        "the battle after its fade", 30);
    WindowShot battle = shot("battle");
    // The clock runs out in 12 000 frames (200 presented frames at this speed);
    // then the result panel's orange finish button shows.
    auto finished = [](const WindowShot& s) {
        WindowShot::Colour c = s.mean(790, 470, 90, 40);
        return c.r > 200 && c.g > 90 && c.g < 200 && c.b < 110;
    };
    waitForLine("shown result", 120);
    WindowShot result = waitForShot("result", finished, 10);
    EXPECT_GT(battle.difference(result, 200, 100, 560, 340), 10);
    from = trace().size();
    clickDesign(RESULT_OVER_X, RESULT_OVER_Y);
    waitForSettled("screen lobby", from, 60);
    shot("back-in-lobby");

    host_.stop(3.0);
    EXPECT_EQ(host_.exitCode(), 0);
    engine::KeyValueStore store(profilePath());
    int pieces = 0;
    for (int id = 1; id <= 10; ++id)
        pieces += store.getInt("skill_piece_" + std::to_string(id), 0) +
                  (id > 1 ? store.getInt("skill_unlock_" + std::to_string(id), 0) : 0);
    // At most one fragment, of the tier of the team's place; none when the skill
    // drawn is one the profile already owns (the result panel then shows none).
    EXPECT_LE(pieces, 1);
    EXPECT_GT(store.getInt("playerExp", 0) + store.getInt("playerLvl", 0), 0);
}

}  // namespace
