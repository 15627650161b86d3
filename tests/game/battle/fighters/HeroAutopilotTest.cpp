/*
 * Runs the hero's autopilot and checks that it plays as a person would: what it wants goes out as
 * bus events, and the arena turns those into walking, punches and a revive. Two tests let
 * MatchRunner step a single battle and compare the log of an EventRecorder with the hero's state
 * and the autopilot's own counters. The last one drives HeroAutopilot by hand on an arena that is
 * off stage. The fixture resets the director and the file utilities before and after each test,
 * because they are shared by the whole process.
 */
#include "game/battle/fighters/HeroAutopilot.h"

#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "game/app/AppEvent.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/arena/MatchRunner.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/fighters/Player.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"
#include "tests/game/support/EventRecorder.h"

namespace {

constexpr float FRAME = 1.0f / 30;

class Autopilot : public ::testing::Test {
protected:
    void SetUp() override {
        // Called for its side effect: the first call points the store at the temporary folder
        // before the profile is opened.
        testProfile();
        engine::Director::instance().reset();
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
        engine::FileUtils::instance().reset();
        testProfile()->setBattleType(BATTLE_SINGLE);
    }
};

}  // namespace

TEST_F(Autopilot, PlaysTheHeroThroughThePlayersEvents) {
    // Made before the match, so that events posted while the match is being built are logged too.
    EventRecorder input({EVT_MOVE_DIR, EVT_MOVE_STOP, EVT_ATTACK, EVT_SKILL1, EVT_SKILL2,
                         EVT_SKILL3, EVT_PLAYER_RELIVE});
    MatchRunner match({BATTLE_SINGLE, 3});
    Player* hero = match.arena()->hero;
    engine::Vec2 start = hero->getPosition();
    float walked = 0;
    int punches = 0;
    // 1800 frames at 30 per second are one minute of play.
    for (int frame = 0; frame < 1800; ++frame) {
        engine::Vec2 before = hero->getPosition();
        // The number of posts before the step marks where this frame's events begin, so the inner
        // loop looks at the new ones only.
        std::size_t posts = input.posts().size();
        match.step();
        walked += hero->getPosition().distance(before);
        for (std::size_t i = posts; i < input.posts().size(); ++i) {
            const EventRecorder::Post& post = input.posts()[i];
            if (post.id == EVT_MOVE_DIR) {
                // The pad direction reached the arena as posted.
                EXPECT_FLOAT_EQ(match.arena()->padDir.x, post.args.getFloat("x"));
                EXPECT_FLOAT_EQ(match.arena()->padDir.y, post.args.getFloat("y"));
            }
        }
        // Counts frames with a running attack, not punches: a buff active for five frames adds
        // five.
        punches += hero->countActiveBuffs(BUFF_ATTACK) > 0;
    }
    // The path length summed frame by frame. At 6 pixels per frame, 1000 pixels take about 167 of
    // the 1800 frames.
    EXPECT_GT(walked, 1000) << "from " << start.x << "," << start.y;
    EXPECT_GT(input.count(EVT_MOVE_DIR), 10u);
    EXPECT_GT(input.count(EVT_ATTACK), 0u);
    EXPECT_GT(punches, 0);
    EXPECT_EQ(match.autopilot().pressesPosted(),
              int(input.count(EVT_ATTACK) + input.count(EVT_SKILL1) + input.count(EVT_SKILL2) +
                  input.count(EVT_SKILL3)));
}

TEST_F(Autopilot, PressesTheReviveButtonOnceTheDyingEnds) {
    EventRecorder events({EVT_PLAYER_DIE, EVT_PLAYER_RELIVE});
    MatchRunner match({BATTLE_SINGLE, 4});
    Player* hero = match.arena()->hero;
    match.run(90);  // past the start's invulnerability
    hero->invulnerable = false;
    // One point more than the health left, since a fighter at exactly zero is still alive.
    hero->addHp(-hero->getHp() - 1);
    ASSERT_FALSE(hero->alive);
    int frames = 0;
    // The limit of 200 frames ends the loop if the hero is never revived; the assertion below then
    // reports it.
    while (!hero->alive && frames < 200) {
        match.step();
        ++frames;
        if (!events.count(EVT_PLAYER_DIE)) {
            EXPECT_EQ(events.count(EVT_PLAYER_RELIVE), 0u);
        }
    }
    ASSERT_TRUE(hero->alive);
    EXPECT_EQ(events.count(EVT_PLAYER_DIE), 1u);
    EXPECT_EQ(events.count(EVT_PLAYER_RELIVE), 1u);
    EXPECT_EQ(match.autopilot().revivesRequested(), 1);
    EXPECT_TRUE(hero->invulnerable);
    EXPECT_GE(frames, 75);  // 2.5 s of dying first
}

// An arena that is not on stage does not listen to the bus: the hero then
// gets no input at all, although the routine wants to walk and punch.
TEST_F(Autopilot, NothingReachesTheHeroButTheBusEvents) {
    srand48(8);
    GameLayer* arena = GameLayer::create();
    arena->retain();
    Player* hero = arena->hero;
    // Ends the buffs the hero started with; the step of zero seconds then lets the buff walk drop
    // them without any time passing.
    for (BuffBase* b : hero->buffs)
        if (!b->isDone()) b->cleanup();
    hero->step1(0);
    HeroAutopilot pilot(hero);
    EventRecorder input({EVT_MOVE_DIR});
    engine::Vec2 start = hero->getPosition();
    for (int frame = 0; frame < 120; ++frame) {
        pilot.beforeFrame(FRAME);
        hero->step1(FRAME);
        hero->step2(FRAME);
        hero->step3(FRAME);
    }
    EXPECT_GT(input.count(EVT_MOVE_DIR), 0u) << "the routine did want to walk";
    // The posted directions never reach the arena's padDir, so step3 finds no direction and the
    // position stays exactly equal.
    EXPECT_EQ(hero->getPosition(), start);
    EXPECT_EQ(hero->countActiveBuffs(BUFF_ATTACK), 0);
    arena->release();
}
