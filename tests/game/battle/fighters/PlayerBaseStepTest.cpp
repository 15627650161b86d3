#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "game/app/RotateCache.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/effects/items/Stone.h"
#include "game/battle/fighters/AiPlayer.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

// --- buff walk ----------------------------------------------------------------

// Records its runs into a shared log; finishes after `lifetime` runs and may
// run a hook on its first run.
class ProbeBuff : public BuffBase {
public:
    ProbeBuff(std::string* log, char tag, int lifetime, std::function<void()> hook = nullptr)
        : log_(log), tag_(tag), lifetime_(lifetime), hook_(std::move(hook)) {}
    int run(float) override {
        // Cancelled from outside: it reports that it is finished without writing to the log, so
        // the log shows real runs only.
        if (isDone()) return 1;
        *log_ += tag_;
        // The hook is taken out before it is called, so it runs once. It may append to the
        // fighter's list, which moves the pointers but not this buff.
        if (hook_) std::exchange(hook_, nullptr)();
        // Non-zero means finished; a lifetime of 1 ends with the first run.
        return --lifetime_ <= 0;
    }

private:
    std::string* log_;
    char tag_;
    int lifetime_;
    std::function<void()> hook_;
};

TEST_F(FighterTest, BuffWalkRunsAppendedBuffsAndDoesNotSkipAfterARemoval) {
    PlayerBase* f = make<AiPlayer>();
    f->buffs.clear();
    std::string log;
    auto attach = [f](BuffBase* b) { f->buffs.attach(std::unique_ptr<BuffBase>(b))->reset(f); };
    attach(new ProbeBuff(&log, 'a', 1));  // finishes at once
    attach(new ProbeBuff(&log, 'b', 2, [&] { attach(new ProbeBuff(&log, 'c', 5)); }));
    f->step1(0.033f);
    EXPECT_EQ(log, "abc");
    ASSERT_EQ(f->buffs.size(), 2u);
    f->buffs.front()->cleanup();  // cancelled from outside: recycled at its next run
    log.clear();
    f->step1(0.033f);
    EXPECT_EQ(log, "c");
    EXPECT_EQ(f->buffs.size(), 1u);
}

TEST_F(FighterTest, WalkingMovesSixPixelsPerFrameWhateverTheFrameTime) {
    PlayerBase* f = make<AiPlayer>();
    f->setPosition(1000, 1000);
    f->setMoveDir(engine::Vec2(1, 0));
    f->moving = true;
    // Half a second gives the same 6 pixels as a normal frame: the speed is per step, not per
    // second.
    f->step1(0.5f);
    EXPECT_EQ(f->getPosition(), engine::Vec2(1006, 1000));
    EXPECT_EQ(f->downMvDir, 3);  // walking right
    EXPECT_FLOAT_EQ(f->downArmature->getScaleX(), -f->bodyScale);
}

TEST_F(FighterTest, BaseThirdStepStopsAndIdlesBothHalves) {
    PlayerBase* f = make<PlayerBase>();
    f->moving = true;
    f->step3(0.033f);
    // The base class has neither pad nor routine to steer it, so its third step always ends the
    // walk.
    EXPECT_FALSE(f->moving);
    EXPECT_EQ(f->downIdleDir, 5);  // revive leaves both halves walking down
    EXPECT_EQ(f->upIdleDir, 5);
    EXPECT_EQ(f->downMvDir, 0);
}

// --- bounds and stones ----------------------------------------------------------

struct BoundsCase {
    engine::Vec2 from, to;
    bool blocked;
};

// The allowed range is 30 to 3809 across and 30 to 2849 up, both ends included. So 3812 is set to
// 3809 and marked blocked, while a fighter exactly on a limit is left alone.
const BoundsCase BOUNDS[] = {
    {{3812, 500}, {3809, 500}, true},    {{500, 10}, {500, 30}, true},
    {{29.5f, 2850}, {30, 2849}, true},   {{-40, -40}, {30, 30}, true},
    {{3809, 2849}, {3809, 2849}, false}, {{30, 30}, {30, 30}, false},
    {{1000, 1000}, {1000, 1000}, false},
};

TEST_F(ArenaTest, SecondStepClampsToTheArena) {
    PlayerBase* f = arena->fighters[1];
    // Without items no stone can move the fighter, so the border is the only cause of a
    // correction.
    for (auto& row : arena->cellItems) row.fill(nullptr);
    for (const BoundsCase& c : BOUNDS) {
        f->setPosition(c.from);
        f->step2(0.033f);
        EXPECT_EQ(f->getPosition(), c.to) << c.from.x << "," << c.from.y;
        EXPECT_EQ(f->blocked, c.blocked) << c.from.x << "," << c.from.y;
    }
}

TEST_F(ArenaTest, StoneCellPutsTheFighterBackWhereTheFrameStarted) {
    Stone* stone = Stone::create();
    hold(stone);
    for (auto& row : arena->cellItems) row.fill(nullptr);
    arena->cellItems[10][11] = stone;  // x 660..720, y 600..660
    PlayerBase* f = arena->fighters[2];
    f->buffs.clear();
    f->setPosition(655, 630);
    f->setMoveDir(engine::Vec2(1, 0));
    f->moving = true;
    f->step1(0.033f);  // walks 6 px into the stone cell
    ASSERT_EQ(f->getIndex(), engine::Vec2(11, 10));
    f->step2(0.033f);
    EXPECT_EQ(f->getPosition(), engine::Vec2(655, 630));
    EXPECT_TRUE(f->blocked);
    f->step2(0.033f);  // blocked is recomputed each step
    EXPECT_FALSE(f->blocked);
}

TEST_F(ArenaTest, DeadFighterIsNotClamped) {
    PlayerBase* f = arena->fighters[3];
    f->alive = false;
    f->setPosition(5, 5);
    // A living fighter at (5, 5) would be moved to (30, 30).
    f->step2(0.033f);
    EXPECT_EQ(f->getPosition(), engine::Vec2(5, 5));
}

TEST_F(ArenaTest, WanderingFightersNeverEndASecondStepOutsideOrInAStone) {
    // A band of stones across the arena, on top of whatever the stage placed.
    Stone* stone = Stone::create();
    hold(stone);
    // One stone object can stand in many cells, since the tests look only at the type of the item
    // found there.
    for (int col = 5; col < 60; ++col) arena->cellItems[20][col] = stone;
    for (int row = 0; row < 48; row += 3) arena->cellItems[row][0] = stone;
    // The second step puts a fighter back where its frame began, so one that began on a stone
    // would not get off it that way.
    for (PlayerBase* f : arena->fighters) f->revive();  // off the new stones
    RotateCache* rc = RotateCache::GetInstance();
    for (int frame = 0; frame < 3000; ++frame) {
        for (PlayerBase* f : arena->fighters) {
            // A new random direction for each fighter every 40 frames, which is up to 240 pixels
            // of walking.
            if (frame % 40 == 0)
                f->setMoveDir(rc->DirNormalize(
                    engine::Vec2(float(lrand48() % 256) - 127, float(lrand48() % 256) - 127)));
            // The third step is not run here, so the test keeps the fighters walking itself.
            f->moving = true;
        }
        for (PlayerBase* f : arena->fighters) f->step1(1.0f / 30);
        for (PlayerBase* f : arena->fighters) {
            f->step2(1.0f / 30);
            engine::Vec2 p = f->getPosition();
            ASSERT_TRUE(p.x >= 30 && p.x <= 3809 && p.y >= 30 && p.y <= 2849)
                << "fighter " << f->getId() << " at " << p.x << "," << p.y;
            engine::Vec2 cell = f->getIndex();
            ElementBase* item = arena->cellItems[int(cell.y)][int(cell.x)];
            ASSERT_FALSE(item && item->getType() == ELEM_STONE)
                << "fighter " << f->getId() << " in a stone at frame " << frame;
        }
    }
}

// --- revive -------------------------------------------------------------------

TEST_F(ArenaTest, ReviveOnlyPicksFreeCells) {
    Stone* stone = Stone::create();
    hold(stone);
    // Leave five free cells; every other cell holds an item.
    const engine::Vec2 FREE[] = {{0, 0}, {63, 47}, {10, 20}, {33, 5}, {62, 0}};
    // Only 5 of the 64 * 48 = 3072 cells stay free, two of them in opposite corners. A pick that
    // ignored the items would almost surely hit a taken cell within 60 tries.
    for (auto& row : arena->cellItems) row.fill(stone);
    for (engine::Vec2 c : FREE) arena->cellItems[int(c.y)][int(c.x)] = nullptr;
    PlayerBase* f = arena->fighters[4];
    for (int i = 0; i < 60; ++i) {
        f->revive();
        engine::Vec2 cell = f->getIndex();
        EXPECT_EQ(arena->cellItems[int(cell.y)][int(cell.x)], nullptr);
        EXPECT_EQ(f->getPosition(), engine::Vec2(cell.x * 60 + 30, cell.y * 60 + 30));
    }
    for (auto& row : arena->cellItems) row.fill(nullptr);
}

TEST_F(ArenaTest, FightersStartOnFreeCellsWithFullHealth) {
    for (PlayerBase* f : arena->fighters) {
        ASSERT_NE(f, nullptr);
        engine::Vec2 cell = f->getIndex();
        EXPECT_EQ(arena->cellItems[int(cell.y)][int(cell.x)], nullptr) << f->getId();
        EXPECT_TRUE(f->alive);
        EXPECT_FLOAT_EQ(f->getHp(), f->getHpLmt());
    }
}

}  // namespace

namespace {

TEST_F(ArenaTest, HeroWalksWhereThePadPointsAndStopsWhenReleased) {
    PlayerBase* hero = arena->fighters[0];
    // Written directly in place of a pad event. The third step only sets moveDir and moving; the
    // walk itself belongs to the first step.
    arena->padDir = engine::Vec2(0, 1);
    hero->step3(1.0f / 30);
    EXPECT_TRUE(hero->moving);
    EXPECT_EQ(hero->moveDir, engine::Vec2(0, 1));
    // The pad still points up, but isCanMove() refuses a fighter that is knocked back.
    hero->knockedBack = true;  // the move gate decides
    hero->step3(1.0f / 30);
    EXPECT_FALSE(hero->moving);
    hero->knockedBack = false;
    arena->padDir = engine::Vec2(0, 0);
    // Set by hand, because it is already false from the check above; only then does the last line
    // show that a released pad stops the hero.
    hero->moving = true;
    hero->step3(1.0f / 30);
    EXPECT_FALSE(hero->moving);
}

}  // namespace
