// The lobby's skill page, its detail panel and the talent page.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/host/Attribution.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/ScrollWidget.h"
#include "engine/ui/TextWidget.h"
#include "game/data/ConfigurationMgr.h"
#include "game/ui/lobby/SkillInfoPanel.h"
#include "game/ui/lobby/SkillPage.h"
#include "game/ui/lobby/TalentPage.h"
#include "tests/game/ui/lobby/LobbyFixture.h"

namespace {

// Reads one cell of the skill table as a number, so the tests follow the configured prices and
// fragment counts instead of repeating them. Text that doesn't start with a number gives 0.
int skillCell(int id, const char* column) {
    return std::atoi(
        ConfigurationMgr::GetInstance()->get("skill", std::to_string(id).c_str(), column).c_str());
}

class SkillPageTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // The attribution object is shared by the whole process. Resetting it drops events tracked
        // by earlier tests, which the exact event counts below depend on.
        engine::Attribution::instance().reset();
        engine::Attribution::instance().start(
            engine::AttributionConfig("t", engine::ATTRIBUTION_ENVIRONMENT_PRODUCTION));
    }
    SkillPage& page() { return lobby->getSkillPage(); }
    engine::ButtonWidget* button(int id) {
        return dynamic_cast<engine::ButtonWidget*>(page().getItem(id)->findWidget("btn"));
    }
    engine::Widget* bar(int id) { return page().getItem(id)->findWidget("barBG"); }
    std::string counter(int id) {
        return dynamic_cast<engine::TextWidget*>(bar(id)->findWidget("num"))->getText();
    }
    // A skill that is still locked, to buy into.
    int lockedSkill() {
        // Searches from 10 down to 2 and returns 0 when every one of them is unlocked. Tests can
        // unlock skills on the shared profile, so the id is looked up each time and not fixed.
        for (int id = 10; id >= 2; --id)
            if (!profile()->isSkillUnLock(id)) return id;
        return 0;
    }
    // Opens the panel the way the page does, then returns the first one found on the lobby. A
    // panel opened earlier has to be closed before the next call, or that older one would be
    // returned.
    SkillInfoPanel* openPanel(int id) {
        page().popSkillInfo(page().getItem(id));
        for (engine::Node* child : lobby->getChildren())
            if (auto* panel = dynamic_cast<SkillInfoPanel*>(child)) return panel;
        return nullptr;
    }
};

TEST_F(SkillPageTest, TenSkillsInTwoRowsOfFive) {
    openLobby();
    for (int id = 1; id <= 10; ++id) ASSERT_NE(page().getItem(id), nullptr) << id;
    // Columns overlap by 5 points; the second row starts under the first.
    EXPECT_EQ(page().getItem(1)->getPosition(), engine::Vec2(0, 152));
    // A column is 150 wide less the overlap of 5, so the step is 145: item 2 stands at 145 and
    // item 10, in the fifth column, at 4 x 145 = 580. The rows are also 145 apart, from 152 to 7.
    EXPECT_EQ(page().getItem(2)->getPosition(), engine::Vec2(145, 152));
    EXPECT_EQ(page().getItem(6)->getPosition(), engine::Vec2(0, 7));
    EXPECT_EQ(page().getItem(10)->getPosition(), engine::Vec2(580, 7));
    // Five columns less four overlaps: 750 - 20 = 730.
    EXPECT_EQ(page().getScroll()->getInnerContainerSize().width, 5 * 150 - 4 * 5);
}

TEST_F(SkillPageTest, ItemStatesFollowTheProfile) {
    openLobby();
    int equipped = profile()->getCurSkill();
    EXPECT_TRUE(button(equipped)->isVisible());
    EXPECT_EQ(button(equipped)->getNormalImage(), SkillPage::BTN_IN_USE);
    EXPECT_FALSE(button(equipped)->isTouchEnabled());
    int locked = lockedSkill();
    ASSERT_NE(locked, 0);
    int need = skillCell(locked, "chip");
    int owned = profile()->getSkillPiece(locked);
    // The profile may already hold enough fragments from earlier tests; the progress bar is
    // expected only while some are still missing.
    if (owned < need) {
        EXPECT_FALSE(button(locked)->isVisible());
        EXPECT_TRUE(bar(locked)->isVisible());
        EXPECT_EQ(counter(locked), std::to_string(owned) + "/" + std::to_string(need));
    }
    // Enough fragments: the unlock button, and the skill stays locked until it is touched.
    profile()->addSkillPiece(locked, need - owned);
    // The fragments were added straight to the profile, so the item is told to work out its state
    // again.
    page().setSkillCtrl(locked);
    EXPECT_TRUE(button(locked)->isVisible());
    EXPECT_FALSE(bar(locked)->isVisible());
    EXPECT_EQ(button(locked)->getNormalImage(), SkillPage::BTN_UNLOCK);
    EXPECT_FALSE(profile()->isSkillUnLock(locked));

    // Unlocking equips it at once; the old skill's button turns into "equip".
    button(locked)->fireTouchEnd();
    EXPECT_TRUE(profile()->isSkillUnLock(locked));
    EXPECT_EQ(profile()->getCurSkill(), locked);
    EXPECT_EQ(button(locked)->getNormalImage(), SkillPage::BTN_IN_USE);
    // Only one skill can be in use, so the item that was equipped before has to be redrawn too,
    // not just the one touched.
    EXPECT_EQ(button(equipped)->getNormalImage(), SkillPage::BTN_EQUIP);

    // Equipping back swaps the two buttons again.
    button(equipped)->fireTouchEnd();
    EXPECT_EQ(profile()->getCurSkill(), equipped);
    EXPECT_EQ(button(equipped)->getNormalImage(), SkillPage::BTN_IN_USE);
    EXPECT_EQ(button(locked)->getNormalImage(), SkillPage::BTN_EQUIP);
}

TEST_F(SkillPageTest, PanelCountStopsAtWhatIsNeededOrAffordable) {
    openLobby();
    int id = lockedSkill();
    ASSERT_NE(id, 0);
    int need = skillCell(id, "chip") - profile()->getSkillPiece(id);
    int price = skillCell(id, "consumeDiamond");
    // With more than two fragments missing, the money for two runs out before the need is met, so
    // the first half tests the diamond limit alone.
    ASSERT_GT(need, 2);
    EventRecorder tips{EVT_MID_TIP};

    setDiamonds(price * 2);  // pays for two
    SkillInfoPanel* panel = openPanel(id);
    ASSERT_NE(panel, nullptr);
    // Four presses with money for two: the count stops at 2 and the further presses bring up the
    // tip.
    for (int i = 0; i < 4; ++i) panel->rightBtn();
    EXPECT_EQ(panel->getChosen(), 2);
    EXPECT_EQ(panel->getTotalCost(), 2 * price);
    EXPECT_EQ(tips.last(EVT_MID_TIP)->args.getString("tip"), "Insufficient Diamonds");
    // Four presses down from 2 must stop at 0 and not go negative.
    for (int i = 0; i < 4; ++i) panel->leftBtn();
    EXPECT_EQ(panel->getChosen(), 0);
    panel->skillInfoCancelBtn();

    // Now the money would cover five more than are missing, so the need is the limit that is
    // reached first and the other tip appears.
    setDiamonds(price * (need + 5));  // pays for more than is needed
    panel = openPanel(id);
    for (int i = 0; i < need + 3; ++i) panel->rightBtn();
    EXPECT_EQ(panel->getChosen(), need);
    EXPECT_EQ(tips.last(EVT_MID_TIP)->args.getString("tip"), "Max quantity reached");
    panel->skillInfoCancelBtn();
}

TEST_F(SkillPageTest, BuyingSpendsDiamondsGrantsFragmentsAndReports) {
    openLobby();
    int id = lockedSkill();
    int price = skillCell(id, "consumeDiamond");
    int owned = profile()->getSkillPiece(id);
    setDiamonds(price * 3);
    SkillInfoPanel* panel = openPanel(id);
    // Confirming takes the panel off the lobby, which may drop the last reference to it. The extra
    // one keeps the object alive for the getParent check and is given back right after.
    panel->retain();
    for (int i = 0; i < 3; ++i) panel->rightBtn();
    panel->skillInfoSureBtn();
    EXPECT_EQ(panel->getParent(), nullptr);  // closed
    panel->release();
    // The balance was set to exactly three times the price, so buying three leaves 0.
    EXPECT_EQ(profile()->getDiamondCnt(), 0);
    EXPECT_EQ(profile()->getSkillPiece(id), owned + 3);
    const auto& events = engine::Attribution::instance().trackedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].partnerParameters.at("skill"), std::to_string(id));
    char pieces[32];
    // The fragment count is reported as decimal text with six places: owning 2 and buying 3 gives
    // "5.000000".
    std::snprintf(pieces, sizeof pieces, "%d.000000", owned + 3);
    EXPECT_EQ(events[0].partnerParameters.at("skill_lvl"), pieces);
}

// Confirming with nothing chosen is a purchase of nothing: accepted, free,
// and reported like any other.
TEST_F(SkillPageTest, ConfirmingNothingSpendsNothingAndStillReportsThePurchase) {
    openLobby();
    int id = lockedSkill();
    setDiamonds(50);
    int owned = profile()->getSkillPiece(id);
    SkillInfoPanel* panel = openPanel(id);
    panel->retain();
    EventRecorder events{EVT_DIAMOND_CHANGED, EVT_SKILL_BOUGHT};
    panel->skillInfoSureBtn();
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
    EXPECT_EQ(profile()->getDiamondCnt(), 50);
    EXPECT_EQ(profile()->getSkillPiece(id), owned);
    EXPECT_EQ(events.count(EVT_DIAMOND_CHANGED), 1u);
    ASSERT_EQ(events.count(EVT_SKILL_BOUGHT), 1u);
    EXPECT_EQ(events.last(EVT_SKILL_BOUGHT)->args.getInt("id"), id);
    const auto& tracked = engine::Attribution::instance().trackedEvents();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].partnerParameters.at("skill"), std::to_string(id));
    char pieces[32];
    std::snprintf(pieces, sizeof pieces, "%d.000000", owned);
    EXPECT_EQ(tracked[0].partnerParameters.at("skill_lvl"), pieces);
}

TEST_F(SkillPageTest, PanelOfAnUnlockedSkillOnlyDescribesIt) {
    openLobby();
    SkillInfoPanel* panel = openPanel(profile()->getCurSkill());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getRoot()->findWidget("sureBtn")->isVisible());
    EXPECT_FALSE(panel->getRoot()->findWidget("con")->isVisible());
    // With the confirm button and the quantity block hidden, the description is expected at its
    // own position for this case.
    EXPECT_EQ(panel->getRoot()->findWidget("des")->getPosition(), engine::Vec2(0, -110));
}

TEST_F(SkillPageTest, PanelSwallowsTouchesMeantForTheLobby) {
    openLobby();
    openPanel(lockedSkill());
    // The single battle button lies under the panel. If the tap got through, a battle would start
    // loading and the lobby would no longer be the running scene.
    engine::Vec2 single = centreOf(widget("singleBtn"));
    driver->tap(single);
    driver->advanceFrames(2);
    EXPECT_EQ(engine::Director::instance().getRunningScene()->getChildren().front(), lobby);
}

// Reaches the talent page through the lobby. The helper `text` needs a child of that name which
// really is a text widget, since it uses the cast result unchecked.
class TalentPageTest : public LobbyTest {
protected:
    TalentPage& page() { return lobby->getTalentPage(); }
    std::string text(engine::Widget* parent, const char* name) {
        return dynamic_cast<engine::TextWidget*>(parent->findWidget(name))->getText();
    }
};

TEST_F(TalentPageTest, ItemsSelectionAndLevels) {
    openLobby();
    for (int id = 1; id <= 3; ++id) {
        ASSERT_NE(page().getItem(id), nullptr);
        // Only the first talent is marked when the page opens.
        EXPECT_EQ(page().getItem(id)->findWidget("select")->isVisible(), id == 1);
        EXPECT_EQ(text(page().getItem(id), "level"),
                  std::to_string(profile()->getTechLvl(id)) + "/5");
    }
    EXPECT_EQ(page().getItem(2)->getPosition(), engine::Vec2(15 + 160, 110));
    page().getItem(3)->fireTouchEnd();
    EXPECT_EQ(page().getSelected(), 3);
    // Choosing another talent has to clear the old mark as well as set the new one.
    EXPECT_FALSE(page().getItem(1)->findWidget("select")->isVisible());
    EXPECT_TRUE(page().getItem(3)->findWidget("select")->isVisible());
    EXPECT_EQ(
        dynamic_cast<engine::ImageWidget*>(page().getPanel()->findWidget("des"))->getImageName(),
        "lobby/tech/des_tili.png");
}

// A talent below level 5, or 0.
int raisableTalent() {
    for (int t = 1; t <= 3; ++t)
        if (testProfile()->getTechLvl(t) < MAX_TECH_LVL) return t;
    return 0;
}

// Grants, once per level, the experience listed for the player's current level, and stops early at
// the top level so the table isn't read for a player who can't rise further.
void gainLevels(int levels) {
    AppCenter* p = testProfile();
    for (int i = 0; i < levels && p->getPlayerLvl() < MAX_PLAYER_LVL; ++i)
        p->addPlayerExp(EXP_UPGRADE_NEED[p->getPlayerLvl()]);
}

TEST_F(TalentPageTest, LevelUpWithoutPointsSaysSo) {
    openLobby();
    // Spends points one at a time, asking again for a talent with room each time because the one
    // just raised may have reached its top level.
    while (profile()->getLeftTech() > 0 && raisableTalent())
        profile()->addTechLvl(raisableTalent());
    ASSERT_EQ(profile()->getLeftTech(), 0);
    EventRecorder tips{EVT_MID_TIP};
    page().upLev();
    ASSERT_EQ(tips.count(EVT_MID_TIP), 1u);
    EXPECT_EQ(tips.last(EVT_MID_TIP)->args.getString("tip"), TalentPage::NO_POINTS_TIP);
}

TEST_F(TalentPageTest, LevelUpSpendsAPointOnTheSelectedTalent) {
    // Done before the lobby opens, so the page is built with the new point already counted.
    gainLevels(1);
    openLobby();
    int id = raisableTalent();
    // The profile is shared with other tests, which may have used up the points or the talents;
    // without both there is nothing to check.
    if (!id || profile()->getLeftTech() == 0) GTEST_SKIP() << "every talent point is spent";
    page().chooseTech(page().getItem(id));
    int level = profile()->getTechLvl(id);
    int points = profile()->getLeftTech();
    page().upLev();
    EXPECT_EQ(profile()->getTechLvl(id), level + 1);
    EXPECT_EQ(text(page().getPanel(), "point"), std::to_string(points - 1));
    EXPECT_EQ(text(page().getItem(id), "level"), std::to_string(level + 1) + "/5");
}

TEST_F(TalentPageTest, AtLevelFiveTheButtonDoesNothing) {
    // Six points: five for one talent and one left over. Not the top level, so
    // other tests in the same process can still grant experience.
    gainLevels(6);
    openLobby();
    // Falls back to talent 1 when no talent can be raised, since then it is at the top level
    // already.
    int id = raisableTalent() ? raisableTalent() : 1;
    while (profile()->getTechLvl(id) < MAX_TECH_LVL && profile()->getLeftTech() > 0)
        profile()->addTechLvl(id);
    if (profile()->getTechLvl(id) < MAX_TECH_LVL || profile()->getLeftTech() == 0)
        GTEST_SKIP() << "no talent point left beside a talent at level 5";
    page().chooseTech(page().getItem(id));
    EventRecorder tips{EVT_MID_TIP};
    // At least one point is left here, so the refusal can only come from the talent's level. That
    // also explains why no tip is expected, unlike in the test without points.
    int left = profile()->getLeftTech();
    page().upLev();
    EXPECT_EQ(profile()->getLeftTech(), left);
    EXPECT_EQ(profile()->getTechLvl(id), MAX_TECH_LVL);
    EXPECT_EQ(tips.count(EVT_MID_TIP), 0u);
}

}  // namespace
