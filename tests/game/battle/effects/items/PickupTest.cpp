#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/scene/SpriteBatch.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/actions/UseType.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/Bomb.h"
#include "game/battle/effects/items/Drumstick.h"
#include "game/battle/effects/items/Gem.h"
#include "game/battle/effects/items/Hammer.h"
#include "game/battle/effects/items/MushRoom.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

constexpr float DT = 1.0f / 30;

// One fighter (slot 1) at the centre of cell (17, 17) of an arena whose
// pickup cells and map cells start empty.
class PickupTest : public ArenaTest {
protected:
    // Emptying both grids after the base set-up leaves the pickups a test lays as the ones a scan
    // can find. Otherwise a random mushroom or prop near the fighter could change its weight or
    // slot.
    void SetUp() override {
        ArenaTest::SetUp();
        arena->cellItems = {};
        for (auto& row : arena->pickupCells)
            for (auto& cell : row) cell.clear();
        eater = arena->fighters[1];
        eater->setPosition(1030, 1030);
    }

    // Files a pickup at p (and only there).
    void lay(ElementBase* pickup, engine::Vec2 p) {
        for (auto& row : arena->pickupCells)
            for (auto& cell : row) std::erase(cell, pickup);
        pickup->setPosition(p);
        arena->pickupCells[int(p.y / 60)][int(p.x / 60)].push_back(pickup);
    }
    bool filed(ElementBase* pickup) const {
        engine::Vec2 p = pickup->getPosition();
        const auto& cell = arena->pickupCells[int(p.y / 60)][int(p.x / 60)];
        return std::find(cell.begin(), cell.end(), pickup) != cell.end();
    }
    MushRoom* mushroom(engine::Vec2 p) {
        MushRoom* m = MushRoom::create();
        arena->itemBatch->addChild(m);
        lay(m, p);
        return m;
    }
    template <class T>
    T* prop(int col, int row) {
        T* item = T::create();
        arena->itemBatch->addChild(item);
        item->setIndex(col, row);
        arena->cellItems[row][col] = item;
        return item;
    }
    // One attraction scan of the eater.
    void scan() {
        std::unique_ptr<BuffBase> magnet = arena->produceBuff(BUFF_MAGNET);
        magnet->reset(eater);
        magnet->run(0.2f);
        arena->recycleBuff(std::move(magnet));
    }
    // Steps until the element reports it is finished; the frames it took.
    static int stepUntilDone(ElementBase* e, int limit = 1000) {
        int frames = 1;
        while (e->step(DT) == 0 && frames < limit) ++frames;
        return frames;
    }

    PlayerBase* eater = nullptr;
};

TEST_F(PickupTest, ScanLeavesTheCellsStraightBelowTheFighter) {
    // Both lie inside the attraction rectangle ([972.5, 1087.5] x [994.25, 1097.75]).
    MushRoom* above = mushroom({1030, 1090});  // cell (17, 18)
    MushRoom* below = mushroom({1030, 1000});  // cell (17, 16)
    // The lower mushroom is inside the rectangle too, but 1000 / 60 falls in row 16, one below the
    // fighter's row 17. That cell is not searched, so the mushroom stays filed and unclaimed.
    scan();
    EXPECT_EQ(above->getAttractedBy(), eater);
    EXPECT_FALSE(filed(above));
    EXPECT_EQ(below->getAttractedBy(), nullptr);
    EXPECT_TRUE(filed(below));
    EXPECT_EQ(arena->attracted, std::vector<ElementBase*>{above});
}

TEST_F(PickupTest, MagnetSkillReachesFurther) {
    // At level 0 the rectangle ends at x = 1087.5, which leaves the mushroom 22.5 pixels outside.
    // It stays filed after the first scan, so the second one can find it without laying it again.
    MushRoom* far = mushroom({1110, 1040});  // outside at level 0, inside at level 1
    scan();
    EXPECT_EQ(far->getAttractedBy(), nullptr);
    eater->learnSkill(1);
    scan();
    EXPECT_EQ(far->getAttractedBy(), eater);
}

TEST_F(PickupTest, EatenMushroomGrowsTheEaterAndLiesElsewhereAtOnce) {
    MushRoom* m = mushroom({1030, 1090});
    scan();
    int weight = eater->weight;
    m->setPosition(1030, 1150);  // drawn in from further up
    EXPECT_EQ(m->step(DT), 0);
    EXPECT_NEAR(m->getPosition().y, 1150 - 28, 1e-3);  // 28 pixels a frame, straight down

    // On arrival the mushroom adds its weight, forgets the eater and is filed at a new place
    // within the same step, so it can be found again at once.
    stepUntilDone(m);
    EXPECT_GE(eater->weight - weight, 1);
    EXPECT_LE(eater->weight - weight, 3);
    EXPECT_EQ(m->getAttractedBy(), nullptr);
    EXPECT_TRUE(filed(m));
    EXPECT_EQ(m->step(DT), 0);  // lying again
}

TEST_F(PickupTest, MushroomsGiveOneTwoOrThreeAtSeventyTwentyTen) {
    MushRoom* m = mushroom({0, 0});
    int count[4] = {};
    constexpr int EATS = 4000;
    for (int i = 0; i < EATS; ++i) {
        // Attraction is set directly, without a scan, and has to be renewed on every round because
        // eating clears it. The start 40 pixels away is close enough for the mushroom to arrive in
        // a single step.
        m->onAttract(eater);
        m->setPosition(eater->getPosition() + engine::Vec2(0, 40));  // one frame out
        int weight = eater->weight;
        ASSERT_EQ(m->step(DT), 1);
        int gain = eater->weight - weight;
        ASSERT_GE(gain, 1);
        ASSERT_LE(gain, 3);
        ++count[gain];
    }
    // With 4000 eats the standard error of a 70 percent share is about 0.007, so a tolerance of
    // 0.03 allows roughly four of them and still tells the three shares apart.
    EXPECT_NEAR(count[1] / double(EATS), 0.7, 0.03);
    EXPECT_NEAR(count[2] / double(EATS), 0.2, 0.03);
    EXPECT_NEAR(count[3] / double(EATS), 0.1, 0.03);
}

TEST_F(PickupTest, PropPickupFollowsThePropSlot) {
    struct Case {
        const char* name;
        int element;
        int carried;  // prop in the slot before, 0 = empty
        bool healRunning;
        int slotAfter;  // action number in the slot after, 0 = empty
        int heals;      // heal-over-time buffs running after
        bool taken;
    };
    // Carried numbers 1, 2 and 3 stand for drumstick, hammer and bomb. A full slot refuses a
    // hammer or bomb, while a drumstick is then used up as a heal, unless a heal is already
    // running.
    const Case cases[] = {
        {"drumstick, empty slot", ELEM_DRUMSTICK, 0, false, USE_DRUMSTICK, 0, true},
        {"hammer, empty slot", ELEM_HAMMER, 0, false, USE_THROW_HAMMER, 0, true},
        {"bomb, empty slot", ELEM_BOMB, 0, false, USE_THROW_BOMB, 0, true},
        {"drumstick heals a full slot", ELEM_DRUMSTICK, 2, false, USE_THROW_HAMMER, 1, true},
        {"drumstick, heal running", ELEM_DRUMSTICK, 2, true, USE_THROW_HAMMER, 1, false},
        {"hammer, full slot", ELEM_HAMMER, 3, false, USE_THROW_BOMB, 0, false},
        {"bomb, full slot", ELEM_BOMB, 1, false, USE_DRUMSTICK, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eater->setSkill3(c.carried);
        // Ends heals left from earlier rows. No frame is stepped between rows, so ended buffs may
        // still be in the list and countActiveBuffs has to leave them out.
        for (BuffBase* b : eater->buffs) b->cleanup();
        if (c.healRunning) eater->attachBuff(BUFF_ADD_BLOOD);
        // Each row puts a new prop into cell (17, 17), replacing the previous row's prop in the
        // grid.
        Drumstick* item = c.element == ELEM_HAMMER ? prop<Hammer>(17, 17)
                          : c.element == ELEM_BOMB ? prop<Bomb>(17, 17)
                                                   : prop<Drumstick>(17, 17);
        scan();
        EXPECT_EQ(eater->skill3Use ? eater->skill3Use->getType() : 0, c.slotAfter);
        EXPECT_EQ(eater->countActiveBuffs(BUFF_ADD_BLOOD), c.heals);
        EXPECT_EQ(item->getAttractedBy(), c.taken ? eater : nullptr);
        EXPECT_EQ(item->isCanBeAttract(), !c.taken);
    }
}

TEST_F(PickupTest, TakenPropIconFliesInAndTheSamePropShowsAgainAfter20Seconds) {
    Bomb* bomb = prop<Bomb>(17, 17);
    scan();
    ASSERT_EQ(bomb->getAttractedBy(), eater);
    bomb->getIcon()->setPosition(1030, 1200);  // as if it bobbed far above the fighter
    engine::Vec2 before = bomb->getIcon()->getPosition();
    EXPECT_EQ(bomb->step(DT), 0);
    // The icon flies in while the prop itself stays in its cell; with both at x = 1030 the 25
    // pixels of one frame are all vertical.
    EXPECT_NEAR(before.y - bomb->getIcon()->getPositionY(), 25, 1e-3);
    stepUntilDone(bomb);
    EXPECT_FALSE(bomb->getIcon()->isVisible());
    EXPECT_FALSE(bomb->isAvailable());
    EXPECT_TRUE(bomb->isVisible());  // the base stays drawn

    float waited = 0;
    int frames = 0;
    // Adding the same float steps as the prop's timer makes the test end on the same frame. The
    // rounded sum first exceeds 20 on frame 600, where 600 / 30 is exactly 20 on paper.
    while (waited <= 20.0f) {  // the timer's own float sum
        EXPECT_FALSE(bomb->isAvailable()) << "frame " << frames;
        bomb->step(DT);
        waited += DT;
        ++frames;
    }
    EXPECT_TRUE(bomb->isAvailable());
    EXPECT_EQ(frames, 600);
    EXPECT_TRUE(bomb->getIcon()->isVisible());
    EXPECT_EQ(bomb->getIcon()->getPosition(), bomb->getPosition());
}

TEST_F(PickupTest, GemSizeFollowsItsValue) {
    // The scale is 0.3 + 0.45 * value / 500: a value of 80 gives 0.3 + 0.072 = 0.372, and 250
    // gives 0.525.
    const std::pair<int, float> cases[] = {{0, 0.3f}, {500, 0.75f}, {250, 0.525f}, {80, 0.372f}};
    Gem* gem = Gem::create();
    for (auto [value, scale] : cases) {
        gem->setConCnt(value);
        EXPECT_FLOAT_EQ(gem->getScale(), scale) << value;
    }
}

TEST_F(PickupTest, GemFallsFor08SecondsBeforeItCanBeAttracted) {
    auto* gem = static_cast<Gem*>(arena->prodeceElement(ELEM_GEM));
    gem->start();
    gem->setPosition(1030, 1060);
    gem->setConCnt(80);
    arena->droppedGems.push_back(gem);
    EXPECT_TRUE(gem->isVisible());

    int frames = 0;
    while (gem->isFalling() && frames < 100) {
        // Scanning before each step shows that a falling gem is refused throughout its fall, not
        // just at the start.
        scan();
        EXPECT_EQ(gem->getAttractedBy(), nullptr);
        EXPECT_EQ(gem->step(DT), 0);
        ++frames;
    }
    EXPECT_GE(frames, 24);  // 0.8 s
    EXPECT_LE(frames, 25);
    EXPECT_TRUE(filed(gem));  // in the cell it lies in after its last move

    // Puts the landed gem at a known spot in the scan's reach, whatever path its fall took. Its
    // value of 80 is then added to the weight unchanged.
    lay(gem, {1030, 1090});
    scan();
    ASSERT_EQ(gem->getAttractedBy(), eater);
    int weight = eater->weight;
    stepUntilDone(gem);
    EXPECT_EQ(eater->weight, weight + 80);
}

TEST_F(PickupTest, LandingGemIsFiledWhereItsLastMoveTookIt) {
    auto* gem = static_cast<Gem*>(arena->prodeceElement(ELEM_GEM));
    gem->start();
    gem->setPosition(1030, 2000);
    // After 23 frames, about 0.77 s, the gem has one falling frame left, so the next step is the
    // landing.
    for (int i = 0; i < 23; ++i) gem->step(DT);
    ASSERT_TRUE(gem->isFalling());
    // The last falling frame drops it by 3.5 to 8.5 pixels, across a row edge.
    gem->setPosition(1030, 18 * 60 + 1);
    // From 1081 in row 18 the drop ends between 1072.5 and 1077.5, in row 17. Filing the gem
    // before this move would leave it in a cell where a scan does not expect it.
    gem->step(DT);
    ASSERT_FALSE(gem->isFalling());
    EXPECT_EQ(int(gem->getPositionY() / 60), 17);
    EXPECT_TRUE(filed(gem));
    EXPECT_TRUE(arena->pickupCells[18][17].empty());
}

TEST_F(PickupTest, FallingGemStaysInsideTheArena) {
    struct Case {
        engine::Vec2 from;
        int dirSign;
        engine::Vec2 held;  // the border it stops at in the first frame
    };
    // The gem first rises, so starting at 2878 carries it past the top, and the direction sign
    // pushes it past the left or right side. It must be held at the last valid pixel, 0 or 3839
    // across and 2879 up.
    const Case cases[] = {
        {{0.5f, 2878}, -1, {0, 2879}},
        {{3838.5f, 2878}, 1, {3839, 2879}},
    };
    for (const Case& c : cases) {
        auto* gem = static_cast<Gem*>(arena->prodeceElement(ELEM_GEM));
        gem->start();
        gem->setPosition(c.from);
        gem->setDirSign(c.dirSign);
        gem->step(DT);
        EXPECT_EQ(gem->getPosition(), c.held);
        for (int i = 0; i < 200 && gem->isFalling(); ++i) gem->step(DT);
        EXPECT_GE(gem->getPositionY(), 0);
        // The flight is ended before the gem goes back to the pool, so the next case can take it
        // out again.
        gem->end();
        arena->recycleElement(gem);
    }
}

TEST_F(PickupTest, GemFallingPastTheBottomEdgeStopsAtZero) {
    // Slow throws (a rise of 3 to 5) come down below their start within 0.8 s.
    int heldAtZero = 0;
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        auto* gem = static_cast<Gem*>(arena->prodeceElement(ELEM_GEM));
        gem->start();
        gem->setPosition(100, 1);
        for (int i = 0; i < 30 && gem->isFalling(); ++i) {
            gem->step(DT);
            ASSERT_GE(gem->getPositionY(), 0);
        }
        EXPECT_FALSE(gem->isFalling());
        EXPECT_TRUE(filed(gem));
        if (gem->getPositionY() == 0) ++heldAtZero;
        gem->end();
        arena->recycleElement(gem);
    }
    // Without this check the test would also pass if no throw had reached the bottom edge, since
    // the lower bound above would then not have been put to work.
    EXPECT_GT(heldAtZero, 0);
}

}  // namespace
