#include "game/battle/fighters/FighterAnimator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureNode.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteBatch.h"
#include "game/app/EventArgs.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/buffs/BTarget.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/battle/fighters/PlayerCommand.h"
#include "tests/game/battle/fighters/FighterArmatures.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

constexpr float DT = 1.0f / 30;

const std::string& playing(const engine::ArmatureNode* armature) {
    return armature->player().currentAnimation();
}

// -1 when no direction sprite is shown, else its index (suffix order 1 3 5 6 12).
int shownDirSprite(const PlayerBase* f) {
    int shown = -1;
    for (std::size_t i = 0; i < f->dirSprites.size(); ++i)
        if (f->dirSprites[i]->isVisible()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
}

bool halvesShown(const PlayerBase* f) {
    return f->upArmature->isVisible() && f->downArmature->isVisible() && f->dirBatch->isVisible() &&
           !f->allArmature->isVisible();
}

bool wholeShown(const PlayerBase* f) {
    return !f->upArmature->isVisible() && !f->downArmature->isVisible() &&
           !f->dirBatch->isVisible() && f->allArmature->isVisible();
}

class FighterAnimatorTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        ASSERT_TRUE(armatures_.registered());
    }
    // A fighter that has stood still for a frame: both halves idle facing down.
    PlayerBase* standingFighter() {
        PlayerBase* f = make<PlayerBase>();
        f->step3(DT);
        return f;
    }

private:
    FighterArmatures armatures_;
};

struct WalkCase {
    const char* name;
    engine::Vec2 dir;
    const char* up;
    const char* down;
    int dirSprite;  // index in suffix order 1 3 5 6 12
    bool mirrored;
};

const WalkCase WALKS[] = {
    {"right", {1, 0}, "walk_up3", "walk_down3", 1, true},
    {"left", {-1, 0}, "walk_up3", "walk_down3", 1, false},
    {"up", {0, 1}, "walk_up12", "walk_down12", 4, false},
    {"down", {0, -1}, "walk_up6", "walk_down6", 3, true},
    {"down-right", {0.7071f, -0.7071f}, "walk_up5", "walk_down5", 2, true},
    {"down-left", {-0.7071f, -0.7071f}, "walk_up5", "walk_down5", 2, false},
    {"up-right", {0.7071f, 0.7071f}, "walk_up1", "walk_down1", 0, true},
    {"up-left", {-0.7071f, 0.7071f}, "walk_up1", "walk_down1", 0, false},
};

TEST_F(FighterAnimatorTest, WalkingDrawsEightDirectionsWithFiveArtsMirrored) {
    for (const WalkCase& c : WALKS) {
        PlayerBase* f = standingFighter();
        f->setMoveDir(c.dir);
        f->playerMove();
        float x = c.mirrored ? -f->bodyScale : f->bodyScale;
        EXPECT_EQ(playing(f->upArmature), c.up) << c.name;
        EXPECT_EQ(playing(f->downArmature), c.down) << c.name;
        EXPECT_FLOAT_EQ(f->upArmature->getScaleX(), x) << c.name;
        EXPECT_FLOAT_EQ(f->downArmature->getScaleX(), x) << c.name;
        EXPECT_FLOAT_EQ(f->dirBatch->getScaleX(), x) << c.name;
        EXPECT_FLOAT_EQ(f->upArmature->getScaleY(), f->bodyScale) << c.name;
        EXPECT_EQ(shownDirSprite(f), c.dirSprite) << c.name;
        EXPECT_TRUE(halvesShown(f)) << c.name;
    }
}

// From the frame of a revive on, the halves walk down as the revive's
// directions say: at the first revive (no pose before) and after dying.
TEST_F(FighterAnimatorTest, ReviveShowsBothHalvesWalkingDownAtOnce) {
    PlayerBase* f = make<PlayerBase>();  // setGroup revived it
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"first revive", [] {}},
        {"after walking left and dying",
         [&] {
             f->setMoveDir(engine::Vec2(-1, 0));
             f->playerMove();
             f->changeAllDieAnimate();
             f->revive();
         }},
    };
    for (const Case& c : cases) {
        c.before();
        EXPECT_TRUE(halvesShown(f)) << c.name;
        EXPECT_EQ(playing(f->upArmature), "walk_up6") << c.name;
        EXPECT_EQ(playing(f->downArmature), "walk_down6") << c.name;
        EXPECT_EQ(shownDirSprite(f), 3) << c.name;
        EXPECT_FLOAT_EQ(f->upArmature->getScaleX(), f->bodyScale) << c.name;
    }
}

TEST_F(FighterAnimatorTest, PlayingAnEntrySetsItsAnchor) {
    PlayerBase* f = standingFighter();
    EXPECT_EQ(playing(f->downArmature), "daiji_down6");
    EXPECT_EQ(f->downArmature->getAnchorPoint(), engine::Vec2(0.5f, 0.2f));
    EXPECT_EQ(playing(f->upArmature), "daiji_up6");
    EXPECT_EQ(f->upArmature->getAnchorPoint(), engine::Vec2(0.49f, -0.04f));
    f->changeAllBeatBackAnimate();  // faceDir is down after revive
    EXPECT_EQ(playing(f->allArmature), "shouji6");
    EXPECT_EQ(f->allArmature->getAnchorPoint(), engine::Vec2(0.74f, 0.28f));
}

struct RestartCase {
    const char* name;
    bool throwing;
    std::vector<int> upRestarts;
    std::vector<int> downRestarts;
};

// One direction for 60 frames: restarted when it began and at each frame in
// which 0.85 s had passed since, never every frame. While the upper body is
// busy (a throw, a punch) only the legs restart.
TEST_F(FighterAnimatorTest, WalkRestartsEveryPointEightFiveSeconds) {
    const RestartCase cases[] = {
        {"walking", false, {0, 26, 52}, {0, 26, 52}},
        {"walking while throwing", true, {}, {0, 26, 52}},
    };
    for (const RestartCase& c : cases) {
        PlayerBase* f = standingFighter();
        f->throwing = c.throwing;
        f->setMoveDir(engine::Vec2(1, 0));
        f->moving = true;
        std::vector<int> up, down;
        for (int frame = 0; frame < 60; ++frame) {
            f->step1(DT);
            // A restart shows frame 0; otherwise the players moved on.
            if (playing(f->upArmature) == "walk_up3" && f->upArmature->player().currentFrame() == 0)
                up.push_back(frame);
            if (f->downArmature->player().currentFrame() == 0) down.push_back(frame);
            f->upArmature->player().advance(DT);
            f->downArmature->player().advance(DT);
        }
        EXPECT_EQ(up, c.upRestarts) << c.name;
        EXPECT_EQ(down, c.downRestarts) << c.name;
    }
}

// A scripted sequence of whole-body moves, their restores and walking in
// between: after every step exactly one of the two sets is visible.
TEST_F(FighterAnimatorTest, WholeBodyMovesHideBothHalvesAndNeverShowBothSets) {
    PlayerBase* f = standingFighter();
    f->faceDir = engine::Vec2(1, 0);   // towards the right: mirrored art
    f->moveDir = engine::Vec2(-1, 0);  // walking left: plain art
    const float bs = f->bodyScale;
    struct Step {
        const char* name;
        std::function<void()> run;
        bool whole;
        const char* allAnim;  // expected on the whole body when it shows
        float allScaleX;
    };
    const std::vector<Step> steps = {
        {"knock-back", [&] { f->changeAllBeatBackAnimate(); }, true, "shouji3", -bs},
        {"walk during it", [&] { f->playerMove(); }, true, "shouji3", -bs},
        {"knock-back over", [&] { f->allBeatBackAnimatePlayOver(); }, false, nullptr, 0},
        {"knock-down", [&] { f->changeAllBeatDownAnimate(); }, true, "die3", -bs},
        {"knock-down middle", [&] { f->changeAllBeatDownMidAnimate(); }, true, "die3", -bs},
        {"knock-down over", [&] { f->allBeatDownAnimatePlayOver(); }, false, nullptr, 0},
        {"roll (no target: move direction)", [&] { f->changeAllRollAnimate(); }, true, "fangun3",
         bs},
        {"roll over", [&] { f->allRollAnimatePlayOver(); }, false, nullptr, 0},
        {"fly kick upwards",
         [&] {
             f->moveDir = engine::Vec2(0, 1);
             f->changeFlyKickAnimate();
         },
         true, "chongfeng12", bs},
        {"fly kick over", [&] { f->flyKickAnimatePlayOver(); }, false, nullptr, 0},
        {"spin facing right", [&] { f->changeRotateHitAnimate(); }, true, "xuanzhuan", bs},
        {"spin over", [&] { f->rotateHitAnimatePlayOver(); }, false, nullptr, 0},
        {"first punch",
         [&] {
             f->attNum = 0;
             f->changeAllAttAnimate(1);
         },
         false, nullptr, 0},
        {"second punch",
         [&] {
             f->attNum = 1;
             f->changeAllAttAnimate(2);
         },
         false, nullptr, 0},
        {"third punch",
         [&] {
             f->attNum = 2;
             f->changeAllAttAnimate(3);
         },
         true, "attck_last12", bs},
        {"punch over", [&] { f->allAttAnimatePlayOver(); }, false, nullptr, 0},
        {"dying", [&] { f->changeAllDieAnimate(); }, true, "die3", -bs},
        {"revive", [&] { f->revive(); }, false, nullptr, 0},
    };
    for (const Step& s : steps) {
        s.run();
        if (s.whole) {
            EXPECT_TRUE(wholeShown(f)) << s.name;
            EXPECT_EQ(playing(f->allArmature), s.allAnim) << s.name;
            EXPECT_FLOAT_EQ(f->allArmature->getScaleX(), s.allScaleX) << s.name;
        } else {
            EXPECT_TRUE(halvesShown(f)) << s.name;
        }
    }
}

TEST_F(FighterAnimatorTest, SpinLoopsAndOtherWholeBodyMovesPlayAsTheDataSays) {
    PlayerBase* f = standingFighter();
    f->changeRotateHitAnimate();
    EXPECT_TRUE(f->allArmature->player().isLooping());
    f->changeAllRollAnimate();
    EXPECT_FALSE(f->allArmature->player().isLooping());
}

struct PunchCase {
    int step;
    int attNum;
    engine::Vec2 moveDir;
    const char* upAnim;   // on the upper body, or null
    const char* allAnim;  // on the whole body, or null
    float scaleSign;      // of the armature that punched
    bool whole;
};

TEST_F(FighterAnimatorTest, PunchPlaysByStepAndShowsByChainIndex) {
    const PunchCase cases[] = {
        {1, 0, {1, 0}, "attck_first3", nullptr, -1, false},
        {2, 1, {-1, 0}, "attck_second3", nullptr, 1, false},
        {3, 2, {0, -1}, nullptr, "attck_last6", -1, true},
        {2, 2, {0, 1}, "attck_second12", nullptr, 1, true},  // visibility follows attNum
    };
    for (const PunchCase& c : cases) {
        PlayerBase* f = standingFighter();
        f->moveDir = c.moveDir;
        f->attNum = c.attNum;
        f->changeAllAttAnimate(c.step);
        engine::ArmatureNode* punched = c.upAnim ? f->upArmature : f->allArmature;
        EXPECT_EQ(playing(punched), c.upAnim ? c.upAnim : c.allAnim) << c.step;
        EXPECT_FLOAT_EQ(punched->getScaleX(), c.scaleSign * f->bodyScale) << c.step;
        EXPECT_EQ(c.whole ? wholeShown(f) : halvesShown(f), true) << c.step;
    }
}

TEST_F(FighterAnimatorTest, UnknownPunchStepPlaysNothingAndKeepsVisibilityForOtherIndices) {
    PlayerBase* f = standingFighter();
    f->changeAllBeatBackAnimate();
    f->attNum = 3;
    f->changeAllAttAnimate(4);
    EXPECT_EQ(playing(f->upArmature), "daiji_up6");
    EXPECT_EQ(playing(f->allArmature), "shouji6");
    EXPECT_TRUE(wholeShown(f));
}

// While the upper body is busy the walking direction is remembered, not
// shown; the end of the punch plays it.
TEST_F(FighterAnimatorTest, DirectionAskedWhileBusyPlaysWhenThePunchEnds) {
    PlayerBase* f = standingFighter();
    f->attNum = 0;
    f->changeAllAttAnimate(1);
    f->throwing = true;  // the upper body is busy
    f->setMoveDir(engine::Vec2(-1, 0));
    f->playerMove();
    EXPECT_EQ(playing(f->upArmature), "attck_first6");
    EXPECT_FLOAT_EQ(f->upArmature->getScaleX(), -f->bodyScale);  // punching downwards
    EXPECT_EQ(f->upMvDir, 7);
    EXPECT_EQ(f->upIdleDir, 0);
    EXPECT_EQ(playing(f->downArmature), "walk_down3");  // the legs walk on
    f->throwing = false;
    f->allAttAnimatePlayOver();
    EXPECT_EQ(playing(f->upArmature), "walk_up3");
    EXPECT_FLOAT_EQ(f->upArmature->getScaleX(), f->bodyScale);  // facing left, like the legs
    EXPECT_TRUE(halvesShown(f));
}

// The whole road: a punch through the attack action, the pad turned the
// other way while it plays, the upper body turning when it ends.
TEST_F(FighterAnimatorTest, DirectionChangedDuringAPunchShowsWhenThePunchEnds) {
    PlayerBase* f = standingFighter();
    f->setMoveDir(engine::Vec2(1, 0));
    f->moving = true;
    f->step1(DT);
    ASSERT_NE(f->attackUse, nullptr);
    ASSERT_EQ(f->attackUse->use(), 1);
    f->step1(DT);  // the punch starts in the next buff walk
    ASSERT_TRUE(f->isAttacking());
    EXPECT_EQ(playing(f->upArmature), "attck_first3");
    EXPECT_FLOAT_EQ(f->upArmature->getScaleX(), -f->bodyScale);

    f->setMoveDir(engine::Vec2(-1, 0));
    int frames = 0;
    for (; f->isAttacking() && frames < 60; ++frames) {
        EXPECT_EQ(playing(f->upArmature), "attck_first3") << frames;
        f->step1(DT);
        if (frames == 0) {
            EXPECT_EQ(playing(f->downArmature), "walk_down3");  // the legs turn at once
            EXPECT_FLOAT_EQ(f->downArmature->getScaleX(), f->bodyScale);
        }
    }
    EXPECT_LE(frames, 23);  // 0.71 s
    EXPECT_EQ(playing(f->upArmature), "walk_up3");
    EXPECT_FLOAT_EQ(f->upArmature->getScaleX(), f->bodyScale);
    EXPECT_TRUE(halvesShown(f));
}

TEST_F(FighterAnimatorTest, IdleDirectionAskedWhileBusyPlaysWhenThePunchEnds) {
    PlayerBase* f = standingFighter();
    f->throwing = true;
    EXPECT_FALSE(f->changeUpMvAnimateIdle(3, true));
    EXPECT_EQ(f->upIdleDir, 3);
    EXPECT_EQ(f->upMvDir, 0);
    f->throwing = false;
    f->allAttAnimatePlayOver();
    EXPECT_EQ(playing(f->upArmature), "daiji_up3");
}

TEST_F(FighterAnimatorTest, HalfBodySwitchesReportOnlyRealChanges) {
    PlayerBase* f = standingFighter();
    EXPECT_FALSE(f->changeDownMvAnimateIdle(5, true));  // already idling down
    EXPECT_FALSE(f->changeUpMvAnimateIdle(5, true));
    EXPECT_TRUE(f->changeDownMvAnimate(3, true));
    EXPECT_EQ(f->downMvDir, 3);
    EXPECT_EQ(f->downIdleDir, 0);
    EXPECT_FLOAT_EQ(f->mvAnimTime, 0);
    EXPECT_FALSE(f->changeDownMvAnimate(3, true));  // same walk, under 0.85 s
    // Without a target the targeting buff does not drive the legs.
    EXPECT_FALSE(f->changeDownMvAnimate(1, false));
    // No direction: the sprites are hidden, nothing is played.
    EXPECT_TRUE(f->changeDownMvAnimate(0, true));
    EXPECT_EQ(shownDirSprite(f), -1);
    EXPECT_EQ(playing(f->downArmature), "walk_down3");
}

struct DriverCase {
    bool target;    // a target is held
    bool punching;  // the upper body is busy with an attack
    bool byMove;    // walking asks, else the targeting buff
    bool upPlays, downPlays;
};

// Who drives which half: with a target and no attack the targeting buff
// turns both halves; during an attack the legs follow the walk and the upper
// body only remembers.
TEST_F(FighterAnimatorTest, TargetAndAttackDecideWhoDrivesEachHalf) {
    const DriverCase cases[] = {
        {false, false, true, true, true},  {false, false, false, true, false},
        {true, false, true, false, false}, {true, false, false, true, true},
        {true, true, true, false, true},   {true, true, false, false, false},
        {false, true, true, false, true},  {false, true, false, false, false},
    };
    for (const DriverCase& c : cases) {
        PlayerBase* f = standingFighter();
        auto* target = dynamic_cast<BTarget*>(f->attachBuff(BUFF_TARGET));
        ASSERT_NE(target, nullptr);
        target->hasTarget = c.target;
        f->targetId = 1;           // the fighter it faces
        f->spinning = c.punching;  // an attack as the gates see it
        std::string label = std::string(c.target ? "target" : "no target") +
                            (c.punching ? ", attacking" : "") + (c.byMove ? ", walking" : ", buff");
        EXPECT_EQ(f->changeUpMvAnimate(3, c.byMove), c.upPlays) << label;
        EXPECT_EQ(f->changeDownMvAnimate(3, c.byMove), c.downPlays) << label;
        EXPECT_EQ(playing(f->upArmature), c.upPlays ? "walk_up3" : "daiji_up6") << label;
        EXPECT_EQ(playing(f->downArmature), c.downPlays ? "walk_down3" : "daiji_down6") << label;
    }
}

struct EffectCase {
    const char* name;
    std::function<void(PlayerBase*)> start;
    std::function<void(PlayerBase*)> stop;
    engine::ArmatureNode* PlayerBase::*effect;
    const char* anim;
    double extraScale;  // < 0: scale unchanged
    bool hiddenAfterStop;
};

TEST_F(FighterAnimatorTest, EffectsShowPlayAndHide) {
    const EffectCase cases[] = {
        {"parry", [](PlayerBase* f) { f->changeParryAnimate(); },
         [](PlayerBase* f) { f->parryAnimatePlayOver(); }, &PlayerBase::parryEffect, "tx_dun", 0.15,
         true},
        {"healing", [](PlayerBase* f) { f->changeReturnBloodAnimate(); },
         [](PlayerBase* f) { f->returnBloodAnimatePlayOver(); }, &PlayerBase::bloodEffect,
         "tx_jiaxue", 0.18, true},
        {"level-up", [](PlayerBase* f) { f->upgrade(); }, [](PlayerBase*) {},
         &PlayerBase::upgradeEffect, "shengji", -1, false},
        {"magnet",
         [](PlayerBase* f) {
             f->learnSkill(1);
             f->changeMagnetAnimate();
         },
         [](PlayerBase*) {}, &PlayerBase::eatEffect, "eat", -1, false},
    };
    for (const EffectCase& c : cases) {
        PlayerBase* f = standingFighter();
        engine::ArmatureNode* effect = f->*c.effect;
        EXPECT_FALSE(effect->isVisible()) << c.name;
        c.start(f);
        EXPECT_TRUE(effect->isVisible()) << c.name;
        EXPECT_EQ(playing(effect), c.anim) << c.name;
        float scale = c.extraScale < 0 ? 1.0f : static_cast<float>(f->bodyScale + c.extraScale);
        EXPECT_FLOAT_EQ(effect->getScale(), scale) << c.name;
        c.stop(f);
        EXPECT_EQ(effect->isVisible(), !c.hiddenAfterStop) << c.name;
    }
}

TEST_F(FighterAnimatorTest, MagnetEffectNeedsTheMagnetSkill) {
    PlayerBase* f = standingFighter();
    f->changeMagnetAnimate();
    EXPECT_FALSE(f->eatEffect->isVisible());
    EXPECT_EQ(playing(f->eatEffect), "");
}

TEST_F(FighterAnimatorTest, ThrowHasNoAnimationOfItsOwn) {
    PlayerBase* f = standingFighter();
    f->changeThrowAnimate();
    f->throwAnimatePlayerOver();
    EXPECT_EQ(playing(f->upArmature), "daiji_up6");
    EXPECT_TRUE(halvesShown(f));
}

// The blink runs on the scheduler: a fighter on a running scene, frames
// driven headless. Each start adds one blink and each stop ends one, so
// overlapping invulnerabilities blink until the last one ends.
TEST_F(FighterAnimatorTest, InvulnerabilityBlinksUntilStoppedThenFadesIn) {
    engine::HeadlessDriver driver;
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    // Not revived: no invulnerability buff of its own blinks already.
    PlayerBase* f = PlayerBase::create();
    hold(f);
    scene->addChild(f);
    const std::vector<engine::Node*> parts = {f->upArmature, f->downArmature, f->allArmature,
                                              f->dirBatch};
    f->runNoMatchAction();
    for (engine::Node* part : {f->upArmature, f->downArmature, f->allArmature})
        EXPECT_EQ(part->getOpacity(), 100);
    driver.advanceSeconds(0.85);
    for (engine::Node* part : parts) {
        EXPECT_NE(part->getActionByTag(FighterAnimator::NO_MATCH_TAG), nullptr);
        EXPECT_NEAR(part->getOpacity(), 200, 10);
    }
    driver.advanceSeconds(0.7);
    for (engine::Node* part : {f->upArmature, f->downArmature, f->allArmature})
        EXPECT_NEAR(part->getOpacity(), 100, 10);
    driver.advanceSeconds(0.85);  // still going: the sequence repeats
    EXPECT_NEAR(f->upArmature->getOpacity(), 200, 10);

    f->stopNoMatchAction();
    for (engine::Node* part : parts)
        EXPECT_EQ(part->getActionByTag(FighterAnimator::NO_MATCH_TAG), nullptr);
    for (engine::Node* part : {f->upArmature, f->downArmature, f->allArmature})
        EXPECT_EQ(part->getOpacity(), 125);
    driver.advanceSeconds(0.5);
    for (engine::Node* part : parts) EXPECT_EQ(part->getOpacity(), 255);
    f->removeFromParent();
}

TEST_F(FighterAnimatorTest, OverlappingInvulnerabilitiesBlinkUntilTheLastEnds) {
    engine::HeadlessDriver driver;
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    PlayerBase* f = PlayerBase::create();
    hold(f);
    scene->addChild(f);
    f->runNoMatchAction();
    driver.advanceSeconds(0.5);
    f->runNoMatchAction();  // a second one while the first still runs
    f->stopNoMatchAction();
    EXPECT_NE(f->upArmature->getActionByTag(FighterAnimator::NO_MATCH_TAG), nullptr);
    f->stopNoMatchAction();
    EXPECT_EQ(f->upArmature->getActionByTag(FighterAnimator::NO_MATCH_TAG), nullptr);
    driver.advanceSeconds(0.5);
    EXPECT_EQ(f->upArmature->getOpacity(), 255);
    f->removeFromParent();
}

// The same rule through the real buffs: a computer fighter walks, punches,
// is punched, knocked down, rolls and dies, and at every frame exactly one of
// the two sets is visible.
class AnimatedArenaTest : public ArenaTest {
protected:
    FighterArmatures armatures;

    // Runs the fighter's first step for `frames` frames, checking the rule at
    // each; the visible set at the end (true: the whole body).
    bool runFrames(PlayerBase* f, int frames, const char* phase) {
        for (int i = 0; i < frames; ++i) {
            f->step1(DT);
            EXPECT_NE(halvesShown(f), wholeShown(f)) << phase << " frame " << i;
        }
        return wholeShown(f);
    }
    static EventArgs damage(float att) {
        EventArgs args;
        args.setFloat("att", att);
        return args;
    }
};

TEST_F(AnimatedArenaTest, RealMovesNeverShowBothSets) {
    ASSERT_TRUE(armatures.registered());
    PlayerBase* f = arena->fighters[1];
    f->setMoveDir(engine::Vec2(1, 0));
    f->moving = true;
    EXPECT_FALSE(runFrames(f, 70, "walking out of the revive's invulnerability"));
    ASSERT_FALSE(f->invulnerable);

    ASSERT_EQ(f->attackUse->use(), 1);
    EXPECT_FALSE(runFrames(f, 5, "first punch"));
    EventArgs light = damage(1);
    ASSERT_EQ(f->control(CMD_PUNCH1, &light), 1);  // knock-back cancels the punch
    EXPECT_TRUE(wholeShown(f));
    EXPECT_TRUE(runFrames(f, 3, "knock-back"));
    EXPECT_FALSE(runFrames(f, 10, "after the knock-back"));

    ASSERT_EQ(f->control(CMD_PUNCH3, &light), 1);
    EXPECT_TRUE(runFrames(f, 40, "knock-down"));
    EXPECT_FALSE(runFrames(f, 40, "after the knock-down, invulnerable"));
    EXPECT_FALSE(runFrames(f, 5, "invulnerability over"));
    ASSERT_FALSE(f->invulnerable);

    ASSERT_EQ(f->rollUse->use(), 1);
    EXPECT_TRUE(runFrames(f, 5, "roll"));
    EXPECT_FALSE(runFrames(f, 10, "after the roll"));

    EventArgs lethal = damage(1e6f);
    ASSERT_EQ(f->control(CMD_PUNCH1, &lethal), 1);
    EXPECT_TRUE(runFrames(f, 30, "dying"));
    EXPECT_FALSE(f->alive);
    EXPECT_EQ(playing(f->allArmature).rfind("die", 0), 0u);
    EXPECT_FALSE(runFrames(f, 60, "revived"));
    EXPECT_TRUE(f->alive);
}

}  // namespace
