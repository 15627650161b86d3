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
// The page area right of the selector and below the top bar, in window pixels.
constexpr int PAGE_X = 150, PAGE_Y = 80, PAGE_W = 790, PAGE_H = 380;

// The award dialog's yellow shine in the middle of the window.
bool awardShown(const WindowShot& s) {
    WindowShot::Colour c = s.mean(430, 220, 100, 100);
    return c.r > 130 && c.g > 130 && c.b + 40 < c.g;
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
    waitForLine("screen title");
    pause(400);
    WindowShot title = shot("title");
    // The green start button under the title.
    WindowShot::Colour button = title.mean(440, 440, 80, 30);
    EXPECT_GT(button.g, button.r + 40);
    EXPECT_GT(button.g, button.b + 40);

    clickDesign(START_X, START_Y);
    waitForLine("screen lobby");
    pause(1200);  // the fade
    WindowShot battlePage = shot("lobby");
    WindowShot::Colour bar = battlePage.mean(100, 5, 700, 50);  // the navy top bar
    EXPECT_GT(bar.b, bar.r);
    EXPECT_LT(bar.r + bar.g, 200);
    EXPECT_GT(title.difference(battlePage, 0, 0, 960, 540), 20);

    // The selector's skills band, then a swipe up to the talents.
    clickDesign(TAB_X, TAB_SKILLS_Y);
    pause(1500);
    WindowShot skills = shot("skills");
    EXPECT_GT(battlePage.difference(skills, PAGE_X, PAGE_Y, PAGE_W, PAGE_H), 15);
    clickDesign(SKILL5_BUTTON_X, SKILL5_BUTTON_Y);  // unlock: it is equipped at once
    pause(300);
    WindowShot unlocked = shot("unlocked");
    EXPECT_GT(skills.difference(unlocked, 760, 270, 120, 40), 10);

    dragDesign(520, 100, 520, 330);
    pause(1500);
    WindowShot talents = shot("talents");
    EXPECT_GT(skills.difference(talents, PAGE_X, PAGE_Y, PAGE_W, PAGE_H), 15);
    clickDesign(UPGRADE_X, UPGRADE_Y);
    pause(300);

    // Back to battle; a rewarded video watched to the end pays 10 diamonds.
    clickDesign(TAB_X, TAB_BATTLE_Y);
    pause(1500);
    clickDesign(FREE_BOX_X, FREE_BOX_Y);
    waitForOutput("===========================BLOCK_REWARDED_VIDEO_START");
    pause(300);
    WindowShot video = shot("video");
    EXPECT_GT(battlePage.difference(video, 300, 150, 360, 240), 20);
    waitForOutput("===========================BLOCK_REWARDED_VIDEO_FINISHED");
    clickDesign(DIALOG_BUTTON_X, DIALOG_BUTTON_Y);
    waitForOutput("===========================BLOCK_REWARDED_VIDEO_CLOSED");
    // The award comes 3 s of game time later: the bright shine behind the diamond.
    waitForShot("video-award", awardShown, 30);
    clickDesign(480, 270);  // a touch anywhere closes the award
    pause(500);

    // The shop: the first pack, confirmed in the host's dialog.
    clickDesign(DIAMOND_BTN_X, DIAMOND_BTN_Y);
    pause(500);
    WindowShot shop = shot("shop");
    EXPECT_GT(battlePage.difference(shop, 250, 150, 460, 240), 20);
    clickDesign(PACK0_X, PACK0_Y);
    waitForOutput("===============func is exited...");
    pause(500);
    clickDesign(CONFIRM_BUY_X, CONFIRM_BUY_Y);
    waitForOutput("================c++ call from java:60");
    waitForShot("purchase-award", awardShown, 30);
    clickDesign(480, 270);  // closes the award
    pause(500);
    clickDesign(SHOP_CLOSE_X, SHOP_CLOSE_Y);
    pause(500);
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

// A team battle played to its end at high speed, the result granting its
// rewards, and the way back to the lobby.
TEST_F(LobbyEndToEndTest, TeamBattleToTheResultAndBackToTheLobby) {
    launch({"--profile", profilePath(), "--screen", "lobby", "--speed", "60", "--no-host"});
    ASSERT_FALSE(HasFatalFailure());
    waitForLine("screen lobby");
    pause(300);
    clickDesign(MULTI_X, MULTI_Y);
    waitForLine("screen battle");
    pause(600);
    WindowShot battle = shot("battle");
    // The clock runs out in 12 000 frames (200 presented frames at this speed);
    // then the result panel's orange finish button shows.
    auto finished = [](const WindowShot& s) {
        WindowShot::Colour c = s.mean(790, 470, 90, 40);
        return c.r > 200 && c.g > 90 && c.g < 200 && c.b < 110;
    };
    WindowShot result = waitForShot("result", finished, 120);
    EXPECT_GT(battle.difference(result, 200, 100, 560, 340), 10);
    clickDesign(RESULT_OVER_X, RESULT_OVER_Y);
    waitFor(
        [](const Lines& l) {
            return std::count(l.begin(), l.end(), std::string("screen lobby")) >= 2;
        },
        "the lobby after the battle", 60);
    pause(1500);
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
