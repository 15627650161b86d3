/*
 * Checks the buffs behind the skills, namely spin, flying kick, parry and speed boost, and then
 * the effect of each skill from 1 to 10. The buff tests attach a buff and call its run directly,
 * so that no other part of the fighter's step interferes, and record a value after each frame.
 * Durations are read from the number of frames recorded and hit times from the frames in which the
 * value changed. The last test compares a fighter without a skill to one that learned it once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/actions/UseType.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/buffs/HitAddSpeed.h"
#include "game/battle/fighters/AiPlayer.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

constexpr float DT = 1.0f / 30;

// Slot i is in group i % 3. Everyone is parked apart along the top; a test
// brings the fighters it uses to (1000, 1000).
class SkillBuffTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // Empties the map, so no stone can stop a dash.
        arena->cellItems = {};
        for (int i = 0; i < FIGHTER_COUNT; ++i) {
            // Fighters stand 400 px apart, slot 2 at x = 1100 for example, and 1700 px above the
            // spot the tests use, so one that is not brought there takes no part.
            fighter(i)->setPosition(300.0f + 400 * i, 2700);
            // Past the invulnerability every revive starts with.
            for (BuffBase* buff : fighter(i)->buffs) buff->cleanup();
            fighter(i)->invulnerable = false;
        }
    }
    PlayerBase* fighter(int slot) { return arena->fighters[slot]; }
    // Runs the buff frame by frame (as the owner's first step would) and
    // records what `probe` reads after each frame; stops when it finishes.
    template <class Probe>
    std::vector<float> runRecording(BuffBase* buff, Probe probe, int limit = 200) {
        // One entry per frame run, so the size of the result is the life of the buff in frames.
        // The limit ends the recording of a buff that never finishes.
        std::vector<float> seen;
        for (int i = 0; i < limit; ++i) {
            int finished = buff->run(DT);
            // Read before leaving the loop, so the effect of the finishing frame is recorded too.
            seen.push_back(probe());
            if (finished) break;
        }
        return seen;
    }
    // Frames (1-based) at which the recorded value changed.
    static std::vector<int> changes(float start, const std::vector<float>& seen) {
        std::vector<int> at;
        // The first entry is compared with the value from before the run, each later one with its
        // predecessor. A start of 500 and readings of 500, 430, 430, 360 give frames 2 and 4.
        for (std::size_t i = 0; i < seen.size(); ++i) {
            if (seen[i] != (i == 0 ? start : seen[i - 1])) at.push_back(int(i) + 1);
        }
        return at;
    }
};

TEST_F(SkillBuffTest, SpinHitsEveryEnemyAroundItThreeTimesAndSparesAllies) {
    PlayerBase* spinner = fighter(0);
    spinner->learnSkill(4);
    spinner->setPosition(1000, 1000);
    PlayerBase* enemyA = fighter(1);
    PlayerBase* enemyB = fighter(2);
    PlayerBase* ally = fighter(3);
    enemyA->setPosition(1040, 1000);
    enemyB->setPosition(960, 1010);
    ally->setPosition(1000, 1040);
    // Read before the spin is attached, so the losses below count from full strength.
    float hpA = enemyA->getHp(), hpB = enemyB->getHp(), hpAlly = ally->getHp();

    BuffBase* spin = spinner->attachBuff(BUFF_ROTATE_HIT);
    EXPECT_TRUE(spinner->spinning);
    std::vector<float> seen = runRecording(spin, [&] { return enemyA->getHp(); });

    // At 1/30 s a frame, 0.56 s is passed in frame 17 (0.567 s) and 1.12 s in frame 34 (1.133 s).
    // The third pass follows one frame later.
    EXPECT_EQ(changes(hpA, seen), (std::vector<int>{17, 34, 35}));  // 0.56 s, 1.12 s, next frame
    // 1.88 s is 56.4 frames, so frame 57 is the first one past it.
    EXPECT_EQ(seen.size(), 57u);                                    // ends past 1.88 s
    // The attack is cut to a whole number before it is multiplied. Level 1 gives a factor of 0.15
    // + 0.2 = 0.35, so an attack of 350 would do 122.5 damage per pass.
    float hit = float(double(int(spinner->getAtt())) * (1 * 0.15 + 0.2));
    EXPECT_FLOAT_EQ(enemyA->getHp(), hpA - 3 * hit);
    EXPECT_FLOAT_EQ(enemyB->getHp(), hpB - 3 * hit);
    EXPECT_EQ(ally->getHp(), hpAlly);
    EXPECT_FALSE(spinner->spinning);
}

TEST_F(SkillBuffTest, WithVortexSlashAndTornadoAHitSpinsAndEachSpinHitLaunchesATornado) {
    PlayerBase* f = fighter(0);
    f->learnSkill(4);
    f->learnSkill(2);
    f->setPosition(1000, 1000);
    fighter(1)->setPosition(1040, 1000);
    arena->flyingElements.clear();

    // With both skills learned, an ordinary hit starts only the spin. The tornado comes from the
    // spin's own hits, so the list must still be empty here.
    f->hitSomeone(100);
    ASSERT_TRUE(f->spinning);
    EXPECT_TRUE(arena->flyingElements.empty());

    BuffBase* spin = f->findActiveBuff(BUFF_ROTATE_HIT);
    ASSERT_NE(spin, nullptr);
    for (int i = 0; i < 17; ++i) spin->run(DT);  // the first pass lands on slot 1
    EXPECT_EQ(arena->flyingElements.size(), 1u);
    // The hit made by the spin must not start a second spin on top of the running one.
    EXPECT_EQ(f->countActiveBuffs(BUFF_ROTATE_HIT), 1);
    arena->flyingElements.clear();
}

TEST_F(SkillBuffTest, ParryingEnemyCountersASpinPassAndEndsIt) {
    PlayerBase* spinner = fighter(0);
    spinner->learnSkill(4);
    spinner->setPosition(1000, 1000);
    PlayerBase* parrier = fighter(1);  // earlier slot: met first
    PlayerBase* other = fighter(2);
    parrier->setPosition(1040, 1000);
    // Level 1 of this skill sets the counter's factor to 0.3 + 1.2 = 1.5.
    parrier->learnSkill(10);
    parrier->parrying = true;
    other->setPosition(960, 1000);
    float hpSpinner = spinner->getHp(), hpParrier = parrier->getHp(), hpOther = other->getHp();

    BuffBase* spin = spinner->attachBuff(BUFF_ROTATE_HIT);
    // 17 frames take in the first pass and stop before the second one in frame 34, so a single
    // counter is measured.
    for (int i = 0; i < 17; ++i) spin->run(DT);

    float counter = float(double(int(parrier->getAtt())) * (1 * 0.3 + 1.2));
    EXPECT_FLOAT_EQ(spinner->getHp(), hpSpinner - counter);
    EXPECT_FALSE(parrier->parrying);
    EXPECT_EQ(parrier->getHp(), hpParrier);
    EXPECT_EQ(other->getHp(), hpOther);  // the pass ended at the counter
}

TEST_F(SkillBuffTest, FlyingKickDashesAndEndsOnItsFirstLandedHit) {
    PlayerBase* kicker = fighter(0);
    kicker->learnSkill(9);
    kicker->setPosition(1000, 1000);
    kicker->setMoveDir({1, 0});
    PlayerBase* shielded = fighter(1);
    PlayerBase* target = fighter(2);
    shielded->setPosition(1040, 1000);
    // This enemy is in the earlier slot and refuses the hit. The kick must neither stop at it nor
    // end because of it, but go on to the target in the same frame.
    shielded->invulnerable = true;
    target->setPosition(1045, 1000);
    float hpShielded = shielded->getHp(), hpTarget = target->getHp();

    BuffBase* kick = kicker->attachBuff(BUFF_FLY_KICK);
    EXPECT_TRUE(kicker->flyKicking);
    float x = kicker->getPositionX();
    // A result of 1 in the very first frame means that the landed hit ended the kick, long before
    // its time was up.
    EXPECT_EQ(kick->run(DT), 1);

    // The dash covers four times the move speed in one frame; a speed of 6 would give 24 px.
    EXPECT_FLOAT_EQ(kicker->getPositionX(), x + 4 * kicker->getMoveSpd());
    EXPECT_EQ(shielded->getHp(), hpShielded);
    // Level 1 gives a factor of 0.4 + 1.2 = 1.6.
    float hit = float(double(int(kicker->getAtt())) * (1 * 0.4 + 1.2));
    EXPECT_FLOAT_EQ(target->getHp(), hpTarget - hit);
    EXPECT_FALSE(kicker->flyKicking);
}

TEST_F(SkillBuffTest, FlyingKickThatMeetsNobodyEndsAfter04Seconds) {
    PlayerBase* kicker = fighter(0);
    kicker->setPosition(1000, 1000);
    kicker->setMoveDir({0, 1});
    BuffBase* kick = kicker->attachBuff(BUFF_FLY_KICK);
    std::vector<float> seen = runRecording(kick, [&] { return kicker->getPositionY(); });
    // 0.4 s is exactly 12 frames, so float rounding decides whether the 12th or the 13th is the
    // first past it.
    EXPECT_GE(seen.size(), 12u);
    EXPECT_LE(seen.size(), 13u);
    EXPECT_FLOAT_EQ(seen[0], 1000 + 4 * kicker->getMoveSpd());
    EXPECT_FALSE(kicker->flyKicking);
}

TEST_F(SkillBuffTest, ParryLastsAtMost18SecondsAndEndsOnceItAnswered) {
    PlayerBase* f = fighter(0);
    BuffBase* parry = f->attachBuff(BUFF_PARRY);
    EXPECT_TRUE(f->parrying);
    std::vector<float> seen = runRecording(parry, [&] { return f->parrying ? 1.0f : 0.0f; });
    // 1.8 s is exactly 54 frames, and rounding may again add one.
    EXPECT_GE(seen.size(), 54u);
    EXPECT_LE(seen.size(), 55u);
    EXPECT_FALSE(f->parrying);

    parry = f->attachBuff(BUFF_PARRY);
    EXPECT_EQ(parry->run(DT), 0);
    // Stands for a parry that has answered a blow. The buff finishes in its next run, after two
    // frames instead of the full 1.8 s.
    f->parryOver();
    EXPECT_EQ(parry->run(DT), 1);
    EXPECT_TRUE(parry->isDone());
}

TEST_F(SkillBuffTest, SpeedBoostLastsTwoSecondsAfterTheLastLandedHit) {
    PlayerBase* f = fighter(0);
    HitAddSpeed::onHitLanded(f);
    BuffBase* boost = f->findActiveBuff(BUFF_HIT_ADD_SPEED);
    ASSERT_NE(boost, nullptr);
    EXPECT_TRUE(f->hitSpeedUp);
    // 45 of the 60 frames are used up here. Without the refresh below about 15 would be left, so
    // the 60 counted afterwards show that the time starts again from zero.
    for (int i = 0; i < 45; ++i) EXPECT_EQ(boost->run(DT), 0);  // 1.5 s
    HitAddSpeed::onHitLanded(f);                                // refreshed, not stacked
    EXPECT_EQ(f->countActiveBuffs(BUFF_HIT_ADD_SPEED), 1);
    std::vector<float> seen = runRecording(boost, [&] { return f->hitSpeedUp ? 1.0f : 0.0f; });
    EXPECT_GE(seen.size(), 60u);  // 2 s after the refresh
    EXPECT_LE(seen.size(), 61u);
    EXPECT_FALSE(f->hitSpeedUp);
}

// Each skill's effect, read on a fresh fighter before and after learning it
// once. A row whose effect is missing reads the same twice.
TEST_F(SkillBuffTest, EachSkillDoesWhatItsRowSays) {
    struct Case {
        int id;
        const char* name;
        std::function<double(PlayerBase*)> read;
        double before, after;
    };
    // Reports a hit of 100 by the fighter and then takes the reading, for the skills that act when
    // a hit lands.
    auto afterHit = [](PlayerBase* f, std::function<double(PlayerBase*)> read) {
        f->hitSomeone(100);
        return read(f);
    };
    // Readings may change the fighter, so each is taken once. Numbers before and after give the
    // size of an effect: 6 to 7.5 is a quarter more speed, 350 to 420 a fifth more attack. The
    // last two rows read the type of the second skill's action, with 0 standing for no action at
    // all.
    const Case cases[] = {
        {1, "Magnet", [](PlayerBase* f) { return f->getAttractRect().size.width; }, 115, 180},
        {2, "Tornado",
         [&](PlayerBase* f) {
             return afterHit(f, [&](PlayerBase*) { return double(arena->flyingElements.size()); });
         },
         0, 1},
        {3, "Energy Drain",
         [&](PlayerBase* f) {
             // Energy is emptied first, so what is read afterwards is the gain from the hit alone.
             f->addMp(-f->getMp());
             return afterHit(f, [](PlayerBase* g) { return double(g->getMp()); });
         },
         0, 16},
        {4, "Vortex Slash",
         [&](PlayerBase* f) {
             return afterHit(f, [](PlayerBase* g) { return double(g->spinning); });
         },
         0, 1},
        {5, "Speed Boost",
         [&](PlayerBase* f) {
             return afterHit(f, [](PlayerBase* g) { return double(g->getMoveSpd()); });
         },
         6, 7.5},
        {6, "Energy Boost", [](PlayerBase* f) { return double(f->getMpLmt()); }, 100, 125},
        {7, "Super Crit", [](PlayerBase* f) { return double(f->getAtt()); }, 350, 420},
        {8, "Lifesteal",
         [&](PlayerBase* f) {
             // The fighter must have lost health before, or healing would have no room to show.
             // The hit of 100 then gives back 25.
             f->addHp(-1000);
             return afterHit(f, [](PlayerBase* g) { return double(g->getHp()); });
         },
         500, 525},
        {9, "Brutal Charge",
         [](PlayerBase* f) { return f->skill2Use ? double(f->skill2Use->getType()) : 0; }, 0,
         USE_FLY_KICK},
        {10, "Shield",
         [](PlayerBase* f) { return f->skill2Use ? double(f->skill2Use->getType()) : 0; }, 0,
         USE_PARRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets two new fighters, so nothing learned or changed in one row carries over
        // into the next.
        AiPlayer* plain = AiPlayer::create();
        AiPlayer* skilled = AiPlayer::create();
        for (AiPlayer* f : {plain, skilled}) {
            hold(f);
            arena->addChild(f);
            f->setGroup(0);
            f->setPosition(1000, 1000);
        }
        skilled->learnSkill(c.id);
        // The list belongs to the arena and is shared by both fighters. It is emptied before each
        // reading, or a tornado from one would be counted for the other.
        arena->flyingElements.clear();
        EXPECT_NEAR(c.read(plain), c.before, 1e-3);
        arena->flyingElements.clear();
        EXPECT_NEAR(c.read(skilled), c.after, 1e-3);
        arena->flyingElements.clear();
    }
}

}  // namespace
