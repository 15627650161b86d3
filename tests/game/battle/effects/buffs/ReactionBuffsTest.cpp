/*
 * Checks what a fighter goes through when it is struck, shoved, knocked down, killed or revived.
 * Tests send commands through control with an attack value and a direction, look at the buff this
 * attaches, and then run step1 until the matching state flag clears. Frame counts and distances
 * follow from steps of 1/30 s and a fixed slide per frame. The fighter() helper supplies a fighter
 * free of the invulnerability that would otherwise refuse the first blow.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/app/EventArgs.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/buffs/BAttackedBack.h"
#include "game/battle/effects/buffs/BAttackedDown.h"
#include "game/battle/effects/buffs/BAttackedG.h"
#include "game/battle/effects/buffs/BDeath.h"
#include "game/battle/effects/buffs/BNoMatch.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/effects/items/Stone.h"
#include "game/battle/fighters/AiPlayer.h"
#include "game/battle/fighters/PlayerCommand.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

constexpr float FRAME = 1.0f / 30;

// A fighter whose death hook only counts, so that nothing revives it.
class DyingFighter : public PlayerBase {
public:
    static DyingFighter* create() { return createFighter<DyingFighter>(); }
    // The base hook is not called, so the fighter stays dead for the rest of the test and a second
    // hand-over would show as a count of 2.
    void onPlayerDie() override { ++dies; }
    int dies = 0;

private:
    // The constructor is private; this lets PlayerBase build the object.
    friend class PlayerBase;
    DyingFighter() = default;
};

// Fighters in an arena, so that buffs come from its pools as in a match.
class Reactions : public ArenaTest {
protected:
    // A fighter at (1000, 500) facing right, with no buff left from its revive.
    template <class T = AiPlayer>
    T* fighter() {
        T* f = make<T>(1);
        // Clean-up only marks the buffs as done. The step of zero seconds below walks the list and
        // takes them out without letting time pass.
        for (BuffBase* b : f->buffs)
            if (!b->isDone()) b->cleanup();
        f->step1(0);
        f->setPosition(1000, 500);
        f->faceDir = engine::Vec2(1, 0);
        return f;
    }
    // Sends the same arguments with every command; the direction (0.6, -0.8) has length 1. The
    // result is 1 for a blow that was taken and 0 for one refused. A shove also gives 0, even when
    // it takes effect.
    static int send(PlayerBase* f, int command, float att = 10) {
        EventArgs args;
        args.setFloat("att", att);
        args.setFloat("dirX", 0.6f);
        args.setFloat("dirY", -0.8f);
        return f->control(command, &args);
    }
    template <class B>
    static B* last(PlayerBase* f) {
        // Null for an empty list as well as for a last buff of another class, so callers assert on
        // it before use.
        return f->buffs.empty() ? nullptr : dynamic_cast<B*>(f->buffs.back());
    }
    // Frames of step1 until `flag` clears (at most `limit`), and the x moved.
    static int framesWhile(PlayerBase* f, bool PlayerBase::*flag, int limit = 200) {
        int frames = 0;
        // The frame in which the flag clears is counted too. A flag that never clears gives the
        // limit, which then fails the caller's check.
        while (f->*flag && frames < limit) {
            f->step1(FRAME);
            ++frames;
        }
        return frames;
    }
};

struct ReactionCase {
    const char* name;
    int command;
    bool parrying;
    // Otherwise the speed factor of the knock-back; a higher factor makes it shorter.
    int knockFactor;  // 0: knocked down instead
};

const ReactionCase REACTIONS[] = {
    {"first punch", CMD_PUNCH1, false, 3},
    {"second punch", CMD_PUNCH2, false, 2},
    {"tornado", CMD_TORNADO_HIT, false, 2},
    {"flying kick", CMD_FLY_KICK_HIT, false, 2},
    {"third punch", CMD_PUNCH3, false, 0},
    {"parry counter", CMD_PARRY_COUNTER, false, 0},
    {"hammer", CMD_HAMMER_HIT, false, 0},
    {"bomb", CMD_BOMB_HIT, false, 0},
    {"flying kick on a parry", CMD_FLY_KICK_HIT, true, 0},
};

}  // namespace

TEST_F(Reactions, EachCommandAttachesItsReactionWithItsArgument) {
    for (const ReactionCase& c : REACTIONS) {
        PlayerBase* f = fighter();
        // Set before the blow, because a flying kick knocks a parrying fighter down but only
        // pushes back one that is not parrying.
        f->parrying = c.parrying;
        ASSERT_EQ(send(f, c.command), 1) << c.name;
        if (c.knockFactor) {
            auto* back = last<BAttackedBack>(f);
            ASSERT_NE(back, nullptr) << c.name;
            EXPECT_FLOAT_EQ(back->getSpeedFactor(), float(c.knockFactor)) << c.name;
            EXPECT_TRUE(f->knockedBack) << c.name;
        } else {
            ASSERT_NE(last<BAttackedDown>(f), nullptr) << c.name;
            EXPECT_TRUE(f->knockedDown) << c.name;
        }
        EXPECT_FALSE(f->moving) << c.name;
    }
    // The shove has its own check, since control answers 0 for it and it carries a direction
    // instead of a factor.
    PlayerBase* f = fighter();
    EXPECT_EQ(send(f, CMD_TEAM_PUSH), 0);
    auto* push = last<BAttackedG>(f);
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->getPushDir(), engine::Vec2(0.6f, -0.8f));
    EXPECT_TRUE(f->pushed);
}

TEST_F(Reactions, KnockBackSlidesAgainstTheFacingForItsFactorsTime) {
    struct Case {
        int command;
        int frames;  // until the flag clears: 0.69 / factor s
    };
    // Factor 3 gives 0.69 / 3 = 0.23 s, passed in the 7th frame; factor 2 gives 0.345 s, passed in
    // the 11th.
    for (Case c : {Case{CMD_PUNCH1, 7}, Case{CMD_PUNCH2, 11}}) {
        PlayerBase* f = fighter();
        f->moving = true;
        send(f, c.command);
        EXPECT_FALSE(f->moving);
        // With 7 frames the slide is 6 * 6.4 = 38.4 px, from 1000 to 961.6; with 11 frames it is
        // 64 px, to 936.
        EXPECT_EQ(framesWhile(f, &PlayerBase::knockedBack), c.frames);
        // Every frame but the last slides 6.4 px away from the faced enemy.
        EXPECT_NEAR(f->getPositionX(), 1000 - 6.4f * float(c.frames - 1), 1e-3f);
        EXPECT_FLOAT_EQ(f->getPositionY(), 500);
    }
}

TEST_F(Reactions, AFighterFacingNobodyDoesNotSlide) {
    PlayerBase* f = fighter();
    // The slide runs against the facing, so a zero facing leaves nothing to move along, in a
    // knock-back or a knock-down.
    f->faceDir = engine::Vec2(0, 0);
    send(f, CMD_PUNCH2);
    framesWhile(f, &PlayerBase::knockedBack);
    send(f, CMD_PUNCH3);
    framesWhile(f, &PlayerBase::knockedDown);
    EXPECT_EQ(f->getPosition(), engine::Vec2(1000, 500));
}

TEST_F(Reactions, KnockDownSlidesThenLiesAndEndsInInvulnerability) {
    PlayerBase* f = fighter();
    send(f, CMD_PUNCH3);
    int frames = framesWhile(f, &PlayerBase::knockedDown);
    // 48 frames make 1.6 s. Adding up 1/30 s as floats can end a little under or over a limit, so
    // one frame more is accepted.
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 49);
    // Sliding for the first 8/15 s only: 15 frames.
    EXPECT_NEAR(f->getPositionX(), 1000 - 6.4f * 15, 1e-3f);
    // 8/15 s is 16 frames and only the frames before it slide: 15 * 6.4 = 96 px, to x = 904. The
    // rest of the time the fighter lies still, and the end of the knock-down attaches this buff.
    auto* noMatch = last<BNoMatch>(f);
    ASSERT_NE(noMatch, nullptr);
    EXPECT_FLOAT_EQ(noMatch->getDuration(), 1.2f);
    EXPECT_TRUE(f->invulnerable);
    EXPECT_EQ(send(f, CMD_PUNCH1), 0) << "invulnerable";
    // It ran once already in the frame the knock-down ended; above 1.2 s after 36 runs.
    EXPECT_EQ(framesWhile(f, &PlayerBase::invulnerable), 35);
    // The same blow that was refused above is taken once the flag has cleared.
    EXPECT_EQ(send(f, CMD_PUNCH1), 1);
}

TEST_F(Reactions, ReviveGivesTwoSecondsOfInvulnerability) {
    PlayerBase* f = fighter();
    f->revive();
    auto* noMatch = last<BNoMatch>(f);
    ASSERT_NE(noMatch, nullptr);
    EXPECT_FLOAT_EQ(noMatch->getDuration(), 2.0f);
    // 60 frames make 2 s and the flag clears in the one after. Unlike after a knock-down, no run
    // was spent before the counting starts.
    EXPECT_EQ(framesWhile(f, &PlayerBase::invulnerable), 61);
}

TEST_F(Reactions, AllyShoveLastsThreeTenthsSliding8PixelsAFrame) {
    PlayerBase* f = fighter();
    send(f, CMD_TEAM_PUSH);
    // The answer is 0 for the first shove too, so only the count of active buffs shows that this
    // one was refused.
    EXPECT_EQ(send(f, CMD_TEAM_PUSH), 0);
    EXPECT_EQ(f->countActiveBuffs(BUFF_TEAM_PUSH), 1) << "a shoved fighter is not shoved again";
    int frames = framesWhile(f, &PlayerBase::pushed);
    // The last frame ends the shove without moving, so 8 frames slide 8 px each: 38.4 px to the
    // right and 51.2 px down.
    EXPECT_EQ(frames, 9);  // elapsed above 0.3 s
    EXPECT_NEAR(f->getPositionX(), 1000 + 0.6f * 8 * 8, 1e-3f);
    EXPECT_NEAR(f->getPositionY(), 500 - 0.8f * 8 * 8, 1e-3f);
}

TEST_F(Reactions, KnockBackEndsARollButNotAParry) {
    PlayerBase* f = fighter();
    f->mp = 100;
    ASSERT_EQ(f->rollUse->use(), 1);
    ASSERT_TRUE(f->rolling);
    // Only the flag is set, with no parry buff attached, so the check below shows that the
    // knock-back itself leaves it alone.
    f->parrying = true;
    send(f, CMD_PUNCH1);
    EXPECT_FALSE(f->rolling);
    EXPECT_TRUE(f->parrying);
    // The roll no longer counts as active right after the blow, but it stays in the list until the
    // step below.
    EXPECT_TRUE(f->findActiveBuff(BUFF_ROLL) == nullptr);
    f->step1(FRAME);
    for (BuffBase* b : f->buffs) EXPECT_NE(b->getType(), BUFF_ROLL) << "recycled at the next walk";
}

TEST_F(Reactions, DyingHandsOverExactlyOnceHoweverManyHitsLand) {
    DyingFighter* f = fighter<DyingFighter>();
    f->moving = true;
    // One point more than the fighter has, so this single blow is fatal, yet it still counts as
    // taken.
    ASSERT_EQ(send(f, CMD_PUNCH1, f->getHp() + 1), 1);
    EXPECT_FALSE(f->alive);
    EXPECT_FALSE(f->moving);
    EXPECT_EQ(f->findActiveBuff(BUFF_ATTACKED_BACK), nullptr)
        << "a fatal blow starts no knock-back";
    int frames = 0;
    while (frames < 200) {
        // The blows go on before each frame, so they fall during the dying and after the
        // hand-over. None may restart it.
        for (int command : {CMD_PUNCH1, CMD_TORNADO_HIT, CMD_BOMB_HIT})
            EXPECT_EQ(send(f, command, 50), 0) << "the dead refuse every blow";
        f->step1(FRAME);
        ++frames;
        // Fails if the hook was called before the 75th frame, 2.5 s after death.
        if (f->dies && frames < 75) ADD_FAILURE() << "handed over after " << frames << " frames";
    }
    // 0.625 s is 18.75 frames, so 18 whole frames slide: 115.2 px, to x = 884.8.
    EXPECT_EQ(f->dies, 1);
    // It slid for the first 0.625 s: 18 frames.
    EXPECT_NEAR(f->getPositionX(), 1000 - 6.4f * 18, 1e-3f);
}

// A dead fighter's second step does not run; its slide keeps to the arena
// and out of stones by itself.
TEST_F(Reactions, DyingSlideStopsAtTheBoundsAndBeforeStones) {
    // Looks for a row whose first two cells are empty, so that nothing but the left bound can stop
    // the slide. Cells are 60 px wide, and row * 60 + 30 is the middle of a row.
    int freeRow = 1;
    while (arena->cellItems[freeRow][0] || arena->cellItems[freeRow][1]) ++freeRow;
    DyingFighter* f = fighter<DyingFighter>();
    f->setPosition(40, float(freeRow * 60 + 30));
    send(f, CMD_SPIN_HIT, f->getHp() + 1);
    for (int frame = 0; frame < 30; ++frame) f->step1(FRAME);
    // From x = 40 the second frame would reach 27.2; the fighter has to stop at 30 instead.
    EXPECT_FLOAT_EQ(f->getPositionX(), 30);

    // A stone with a free cell to its right; the fighter stands there facing right.
    const int stoneRow = 20, stoneCol = 30;
    Stone* stone = Stone::create();
    hold(stone);
    // The stone covers x from 1800 to 1860 and the fighter starts at 1880. Three frames of 6.4 px
    // take it to 1860.8, and a fourth would put it inside the stone.
    arena->cellItems[stoneRow][stoneCol] = stone;
    arena->cellItems[stoneRow][stoneCol + 1] = nullptr;
    DyingFighter* g = fighter<DyingFighter>();
    g->setPosition(float(stoneCol * 60 + 60 + 20), float(stoneRow * 60 + 30));
    send(g, CMD_SPIN_HIT, g->getHp() + 1);
    for (int frame = 0; frame < 30; ++frame) {
        g->step1(FRAME);
        EXPECT_FALSE(PlayerBase::isStoneAt(g->getPosition())) << "frame " << frame;
    }
    EXPECT_GE(g->getPositionX(), float(stoneCol * 60 + 60));
    // Shows that it did slide before it stopped, and was not held in place from the start.
    EXPECT_LT(g->getPositionX(), float(stoneCol * 60 + 60 + 20));
}
