#include "game/battle/fighters/Player.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/armature/ArmatureNode.h"
#include "engine/scene/Scene.h"
#include "game/app/AppEvent.h"
#include "game/app/EventId.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/Grass.h"
#include "tests/game/battle/fighters/FighterArmatures.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"
#include "tests/game/support/EventRecorder.h"

namespace {

class PlayerTest : public FighterTest {
protected:
    // The recorder is given the ids whose posts the tests below count or read. A test that asks
    // about a further event needs its id added here first.
    EventRecorder events{EVT_LEARN_SKILL, EVT_SHOW_SKILL_SELECT, EVT_KILL_CNT,    EVT_ASSIST_CNT,
                         EVT_DEATH_CNT,   EVT_PLAYER_DIE,        EVT_SKILL_ICON2, EVT_SKILL_ICON3};
};

TEST_F(PlayerTest, FirstSkillIsLearnedAndAnnouncedInSlotZero) {
    Player* hero = make<Player>();
    // Id 0 means no skill, so nothing is learned and nothing is posted.
    hero->setFirstSkill(0);
    EXPECT_TRUE(events.posts().empty());
    hero->setFirstSkill(4);
    EXPECT_EQ(hero->getSkillLvl(4), 1);
    const EventRecorder::Post* learned = events.last(EVT_LEARN_SKILL);
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->args.getInt("skillid"), 4);
    // The event carries the slot that was filled, counted from 0, whereas skillNum below is the
    // number of filled slots afterwards: slot 0 goes with a skillNum of 1.
    EXPECT_EQ(learned->args.getInt("skillnum"), 0);
    EXPECT_EQ(hero->skillCnt, 1);
    EXPECT_EQ(hero->skillNum, 1);
}

TEST_F(PlayerTest, LevelUpOffersThreeDistinctSkillsUntilFiveWereGiven) {
    Player* hero = make<Player>();
    hero->setFirstSkill(1);
    // The first skill already makes skillCnt 1 and each offer adds one, so the upgrades to levels
    // 1 to 4 bring it to 5. The last two upgrades still raise the grade but offer nothing.
    for (int level = 1; level <= 6; ++level) hero->upgrade();
    EXPECT_EQ(hero->grade, 6);
    EXPECT_EQ(events.count(EVT_SHOW_SKILL_SELECT), 4u);  // levels 1 to 4 only
    EXPECT_EQ(hero->skillCnt, 5);
    for (const EventRecorder::Post& p : events.posts()) {
        if (p.id != EVT_SHOW_SKILL_SELECT) continue;
        // A set drops duplicates, so a size of 3 proves that the three offers differ. The offers
        // are table indices 0 to 9, while getSkillLvl takes ids 1 to 10.
        std::set<int> offer{p.args.getInt("select0"), p.args.getInt("select1"),
                            p.args.getInt("select2")};
        EXPECT_EQ(offer.size(), 3u);
        for (int v : offer) EXPECT_TRUE(v >= 0 && v <= 9) << v;
    }
    int learned = 0;
    for (int id = 1; id <= 10; ++id) learned += hero->getSkillLvl(id);
    EXPECT_EQ(learned, 1);  // the offers teach nothing by themselves
}

TEST_F(PlayerTest, ChosenSkillArrivesThroughTheBusWhileOnStage) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    Player* hero = make<Player>();
    scene->addChild(hero);
    EventArgs choice;
    // The choice is an index from 0 and the learned skill an id from 1, so index 9 must come out
    // as skill 10 below.
    choice.setInt("skillid", 9);
    AppEvent::GetInstance()->DispatchEvent(EVT_SKILL_SELECTED, &choice);
    EXPECT_EQ(hero->getSkillLvl(10), 1);
    const EventRecorder::Post* learned = events.last(EVT_LEARN_SKILL);
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->args.getInt("skillid"), 10);
    EXPECT_EQ(learned->args.getInt("skillnum"), 0);
    // Leaving the scene must end the subscription, so sending the same choice again may not change
    // the level.
    hero->removeFromParent();
    AppEvent::GetInstance()->DispatchEvent(EVT_SKILL_SELECTED, &choice);
    EXPECT_EQ(hero->getSkillLvl(10), 1);  // off stage: not listening
}

TEST_F(PlayerTest, DyingWaitsForTheReviveRequest) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::instance().runWithScene(scene);
    Player* hero = make<Player>();
    scene->addChild(hero);
    // The flag is cleared by hand because onPlayerDie is called directly here, without a blow that
    // kills. It must then stay false until the revive request arrives.
    hero->alive = false;
    hero->onPlayerDie();
    EXPECT_EQ(events.count(EVT_PLAYER_DIE), 1u);
    EXPECT_FALSE(hero->alive);
    AppEvent::GetInstance()->DispatchEvent(EVT_PLAYER_RELIVE, nullptr);
    EXPECT_TRUE(hero->alive);

    // A second (late or duplicated) request leaves the living hero where it
    // stands, as hurt as it is.
    hero->setPosition(630, 630);
    // Half the health is taken away so that a second revive would show as a refill. The ASSERT_LT
    // makes sure of that: at full health the comparison further down would prove nothing.
    hero->addHp(-hero->getHpLmt() / 2);
    const float hp = hero->getHp();
    ASSERT_LT(hp, hero->getHpLmt());
    AppEvent::GetInstance()->DispatchEvent(EVT_PLAYER_RELIVE, nullptr);
    EXPECT_EQ(hero->getPosition(), engine::Vec2(630, 630));
    EXPECT_FLOAT_EQ(hero->getHp(), hp);
    EXPECT_TRUE(hero->alive);
}

// One step of a streak script. Times are seconds from the start of the case; they must ascend and
// be multiples of 0.5, because the test's clock only runs forward, in half-second steps.
struct StreakEvent {
    float time;
    bool death;  // else a kill
};

// One scripted match. The list of announcements has an entry for each kill and none for a death,
// so it is shorter than the event list when a death occurs.
struct StreakCase {
    const char* name;
    std::vector<StreakEvent> events;
    int streak;
    // What each kill announced, in order ("" for nothing).
    std::vector<std::string> announced;
};

// In the first row the gaps are 4 and 5 seconds, so the third kill makes a streak of 3 and
// announces "sansha". In the second the gap from 4 to 11 is 7 seconds, so that kill starts again
// at 1. In the last row the death at 1.5 leaves only the kills at 2 and 3 to count; without the
// reset they would be the third and fourth and the third would announce.
const StreakCase STREAKS[] = {
    {"gaps below six seconds", {{0, false}, {4, false}, {9, false}}, 3, {"", "", "sansha"}},
    {"a gap above six restarts", {{0, false}, {4, false}, {11, false}}, 1, {"", "", ""}},
    {"seven quick kills",
     {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {5.5f, false}},
     7,
     {"", "", "sansha", "", "wusha", "diaoda", "diaoda"}},
    {"a death resets at once",
     {{0, false}, {1, false}, {1.5f, true}, {2, false}, {3, false}},
     2,
     {"", "", "", ""}},
};

// The kills go through addKillCnt with the clock run by step2 in between;
// the announcement player is moved on one frame before each kill, so a kill
// that announces shows frame 0.
TEST_F(PlayerTest, KillStreakNeedsEachKillWithinSixSecondsAndNoDeath) {
    // Registered before the first hero is made, since the test reads animation names and frames
    // from the hero's armature.
    FighterArmatures armatures;
    ASSERT_TRUE(armatures.registered());
    for (const StreakCase& c : STREAKS) {
        Player* hero = make<Player>();
        float now = 0;
        std::vector<std::string> announced;
        bool shown = false;
        for (const StreakEvent& e : c.events) {
            // Runs the clock up to the event: from 4 to 9 seconds takes ten steps. Halves are
            // exact in binary floating point, so repeated adding does not drift and the comparison
            // hits the event time exactly.
            for (; now + 0.5f <= e.time; now += 0.5f) hero->step2(0.5f);
            if (e.death) {
                hero->addDeathCnt();
                continue;
            }
            hero->uiEffect->player().advance(1.0f / 30);
            hero->addKillCnt();
            const engine::ArmaturePlayer& player = hero->uiEffect->player();
            // The name is checked as well because a hero that has announced nothing yet has no
            // current animation, and its frame number alone would not tell that apart from a fresh
            // start.
            bool played = !player.currentAnimation().empty() && player.currentFrame() == 0;
            announced.push_back(played ? player.currentAnimation() : "");
            // Once shown, the effect is expected to stay visible through later silent kills, so
            // this flag is never cleared within a case.
            shown = shown || played;
            EXPECT_EQ(hero->uiEffect->isVisible(), shown) << c.name;
        }
        EXPECT_EQ(hero->streakCnt, c.streak) << c.name;
        EXPECT_EQ(announced, c.announced) << c.name;
    }
}

TEST_F(PlayerTest, CountsArePostedAndADeathEndsTheStreak) {
    Player* hero = make<Player>();
    hero->addKillCnt();
    hero->addKillCnt();
    hero->addAssistCnt();
    hero->addDeathCnt();
    EXPECT_EQ(hero->streakCnt, 0);
    // The event carries the running total, so the last of two kill posts holds 2. The total is
    // separate from the streak, which the death has just set to 0.
    EXPECT_EQ(events.last(EVT_KILL_CNT)->args.getInt("cnt"), 2);
    EXPECT_EQ(events.last(EVT_ASSIST_CNT)->args.getInt("cnt"), 1);
    EXPECT_EQ(events.last(EVT_DEATH_CNT)->args.getInt("cnt"), 1);
}

// One choice handed to the handler. The index is text so that the key can also be left out with a
// null pointer, which is a different case from a missing payload.
struct SelectCase {
    const char* name;
    bool payload;
    const char* skillid;  // null: key absent
    int learned;          // skill id learned, 0 for none
};

// Only an offered index 0 to 9 is learned; anything else would index the
// skill tables and the screen's icon slots.
TEST_F(PlayerTest, ChosenSkillIndexMustLieInTheSkillTable) {
    const SelectCase cases[] = {
        {"first index", true, "0", 1},     {"last index", true, "9", 10},
        {"negative", true, "-1", 0},       {"past the table", true, "10", 0},
        {"far out", true, "4096", 0},      {"no skillid", true, nullptr, 0},
        {"no payload", false, nullptr, 0},
    };
    for (const SelectCase& c : cases) {
        Player* hero = make<Player>();
        // Making the hero may post events of its own; clearing afterwards leaves just those of the
        // choice.
        events.clear();
        EventArgs args;
        if (c.skillid) args.setString("skillid", c.skillid);
        // Calls the handler directly, so the hero needs no scene here, unlike a choice sent over
        // the bus.
        hero->skillSelectEvt(c.payload ? &args : nullptr);
        int total = 0;
        // Adds up the levels of all ten ids, so a rejected index that taught some other skill
        // would be noticed too.
        for (int id = 1; id <= 10; ++id) total += hero->getSkillLvl(id);
        if (c.learned == 0) {
            EXPECT_EQ(total, 0) << c.name;
            EXPECT_EQ(events.count(EVT_LEARN_SKILL), 0u) << c.name;
            EXPECT_EQ(hero->skillNum, 0) << c.name;
            continue;
        }
        EXPECT_EQ(hero->getSkillLvl(c.learned), 1) << c.name;
        ASSERT_NE(events.last(EVT_LEARN_SKILL), nullptr) << c.name;
        EXPECT_EQ(events.last(EVT_LEARN_SKILL)->args.getInt("skillid"), c.learned) << c.name;
        EXPECT_EQ(hero->skillNum, 1) << c.name;
    }
}

// One value put into a slot. For rows with event -1 the test stops before it reads skillid, so
// that field may be null there.
struct SlotCase {
    bool prop;  // setSkill3, else setSkill2
    int value;
    int event;  // EVT_SKILL_ICON2 / 3, or -1 for no post
    const char* skillid;
    int bound;  // action number in the slot afterwards, USE_NONE when empty
};

TEST_F(PlayerTest, SkillAndPropSlotsTellTheScreen) {
    const SlotCase cases[] = {
        {false, 9, EVT_SKILL_ICON2, "9", USE_FLY_KICK},
        {false, 10, EVT_SKILL_ICON2, "10", USE_PARRY},
        {false, 4, -1, nullptr, USE_NONE},
        {false, 0, -1, nullptr, USE_NONE},
        {true, 1, EVT_SKILL_ICON3, "1", USE_DRUMSTICK},
        {true, 2, EVT_SKILL_ICON3, "2", USE_THROW_HAMMER},
        {true, 3, EVT_SKILL_ICON3, "3", USE_THROW_BOMB},
        {true, 0, EVT_SKILL_ICON3, "0", USE_NONE},
        {true, 7, EVT_SKILL_ICON3, "0", USE_NONE},
    };
    for (const SlotCase& c : cases) {
        Player* hero = make<Player>();
        events.clear();
        if (c.prop)
            hero->setSkill3(c.value);
        else
            hero->setSkill2(c.value);
        std::string label = (c.prop ? "prop " : "skill ") + std::to_string(c.value);
        const UseBase* slot = c.prop ? hero->skill3Use.get() : hero->skill2Use.get();
        EXPECT_EQ(slot ? slot->getType() : USE_NONE, c.bound) << label;
        if (c.event < 0) {
            EXPECT_TRUE(events.posts().empty()) << label;
            continue;
        }
        ASSERT_EQ(events.posts().size(), 1u) << label;
        EXPECT_EQ(events.posts()[0].id, c.event) << label;
        EXPECT_EQ(events.posts()[0].args.getString("skillid"), c.skillid) << label;
    }
}

// An arena whose fighters were built with armature data registered.
class HeroArenaTest : public ArenaTest {
protected:
    // The fixture's members are constructed before gtest calls SetUp, so the data is already
    // registered when SetUp runs.
    FighterArmatures armatures;
};

TEST_F(HeroArenaTest, OnlyTheFirstKillOfTheMatchAnnouncesFirstBlood) {
    ASSERT_TRUE(armatures.registered());
    struct Case {
        bool alreadyTaken;  // a computer fighter made the first kill
        const char* announced;
    };
    for (Case c : {Case{false, "yixue"}, Case{true, ""}}) {
        Player* hero = Player::create();
        hold(hero);
        // Set on each pass, because the kill in the first pass leaves the flag true in the shared
        // arena.
        arena->firstBlood = c.alreadyTaken;
        hero->addKillCnt();
        EXPECT_TRUE(arena->firstBlood);
        EXPECT_EQ(hero->uiEffect->player().currentAnimation(), c.announced) << c.alreadyTaken;
        EXPECT_EQ(hero->uiEffect->isVisible(), !c.alreadyTaken);
    }
}

TEST_F(HeroArenaTest, HeroWalksWhereThePadPointsAndIdlesFacingTheLastWay) {
    ASSERT_TRUE(armatures.registered());
    Player* hero = arena->hero;
    // step3 reads the pad and settles moving and moveDir; playerMove is then called to start the
    // walking animation. Direction (1, 0) corresponds to the suffix 3 in the animation names.
    arena->padDir = engine::Vec2(1, 0);
    hero->step3(1.0f / 30);
    EXPECT_TRUE(hero->moving);
    EXPECT_EQ(hero->moveDir, engine::Vec2(1, 0));
    hero->playerMove();
    EXPECT_EQ(hero->upArmature->player().currentAnimation(), "walk_up3");

    // A zero vector is a released pad. The idle direction is still 3 because it comes from the
    // last walk, not from the pad.
    arena->padDir = engine::Vec2();
    hero->step3(1.0f / 30);
    EXPECT_FALSE(hero->moving);
    EXPECT_EQ(hero->downIdleDir, 3);
    EXPECT_EQ(hero->upIdleDir, 3);
    EXPECT_EQ(hero->downArmature->player().currentAnimation(), "daiji_down3");
    EXPECT_EQ(hero->upArmature->player().currentAnimation(), "daiji_up3");

    hero->knockedBack = true;  // the move gate refuses: the pad is read, the hero stands
    arena->padDir = engine::Vec2(0, 1);
    hero->step3(1.0f / 30);
    EXPECT_FALSE(hero->moving);
    EXPECT_EQ(hero->moveDir, engine::Vec2(0, 1));
}

TEST_F(ArenaTest, GrassNearTheHeroTurnsSeeThroughAndSoDoesTheHeroInIt) {
    // Emptied so that the three pieces placed below are the only items the hero can meet.
    for (auto& row : arena->cellItems) row.fill(nullptr);
    Grass* own = Grass::create();
    Grass* inner = Grass::create();
    Grass* ring = Grass::create();
    for (Grass* g : {own, inner, ring}) hold(g);
    // Cells are 60 units wide and the second index runs along x. Position (630, 630) is the centre
    // of cell 10, 10, so own lies under the hero, inner touches it diagonally and ring is two
    // cells to the right.
    arena->cellItems[10][10] = own;
    arena->cellItems[11][11] = inner;
    arena->cellItems[10][12] = ring;
    // Starts see-through, so the 255 below shows that grass two cells away is actively restored
    // and not merely left alone.
    ring->setOpacity(127);
    PlayerBase* hero = arena->fighters[0];
    // While the hero is invulnerable the grass does not touch the body's opacity, and the check on
    // upArmature would fail.
    hero->invulnerable = false;
    hero->setPosition(630, 630);
    hero->step2(1.0f / 30);
    EXPECT_EQ(own->getOpacity(), 127);
    EXPECT_EQ(inner->getOpacity(), 127);
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_EQ(hero->upArmature->getOpacity(), 127);
    hero->setPosition(690, 630);  // one cell right: out of the grass
    hero->step2(1.0f / 30);
    EXPECT_EQ(hero->upArmature->getOpacity(), 255);
    EXPECT_EQ(ring->getOpacity(), 127);  // now next to the hero
}

// Tried the other way round both would start. With the punch first, the
// roll sees a punch about to start, which would end it at once, and is
// refused without spending mana.
TEST_F(HeroArenaTest, AttackAndRollInOneFrameTryThePunchFirst) {
    Player* hero = arena->hero;
    const float mp = hero->getMp();
    ASSERT_GE(mp, 40);
    arena->attackReq = 1;
    arena->skill1Req = 1;
    std::size_t before = hero->buffs.size();
    hero->step3(1.0f / 30);
    std::vector<int> added;
    std::size_t seen = 0;
    for (BuffBase* buff : hero->buffs)
        if (seen++ >= before) added.push_back(buff->getType());
    EXPECT_EQ(added, (std::vector<int>{BUFF_ATTACK}));
    EXPECT_FLOAT_EQ(hero->getMp(), mp);
}

// The blink owns the body's opacity while the hero is invulnerable, and a
// hero that comes back elsewhere leaves no see-through grass behind.
TEST_F(ArenaTest, GrassLeavesTheBlinkAloneAndIsRestoredWhenTheHeroRevivesElsewhere) {
    for (auto& row : arena->cellItems) row.fill(nullptr);
    Grass* own = Grass::create();
    Grass* inner = Grass::create();
    for (Grass* g : {own, inner}) hold(g);
    arena->cellItems[10][10] = own;
    arena->cellItems[11][11] = inner;
    Player* hero = arena->hero;
    hero->setPosition(630, 630);
    hero->invulnerable = true;
    // The value is neither 127 nor 255, so a write by the grass in either direction would show.
    hero->upArmature->setOpacity(100);  // where the blink has it
    hero->step2(1.0f / 30);
    EXPECT_EQ(own->getOpacity(), 127);
    EXPECT_EQ(hero->upArmature->getOpacity(), 100);

    hero->alive = false;                // died in the grass
    // 780 lies in column 13, and columns 12 to 14 hold neither own (10) nor inner (11). Restoring
    // just the cells around the place where the hero lies would therefore miss both.
    hero->setPosition(630 + 150, 630);  // and slid on while dying
    hero->playerReliveEvt(nullptr);
    // Confirms that the hero really came back in another cell; in its old one the grass would
    // rightly be see-through.
    EXPECT_NE(hero->getIndex(), engine::Vec2(10, 10));
    EXPECT_EQ(own->getOpacity(), 255);
    EXPECT_EQ(inner->getOpacity(), 255);
}

}  // namespace
