/*
 * Checks the flying weapons, hammer, bomb and tornado: their paths, lifetimes and drawing depth,
 * whom they hurt, and what a parry does. A weapon is taken from the arena's pool, started for an
 * owner and then placed and aimed; its step moves it and returns 1 when it is finished. Hits are
 * tested either through a fighter's step2, which looks for weapons in the cell buckets, or by
 * calling hurt directly. Friend and enemy follow from the current owner's group, so changing the
 * owner changes the sides.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/weapons/BombThrowing.h"
#include "game/battle/effects/weapons/FlyHammer.h"
#include "game/battle/effects/weapons/Tornado.h"
#include "game/battle/effects/weapons/WeaponFlight.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

constexpr float DT = 1.0f / 30;

// Fighters of slot i are in group i % 3. Every fighter starts parked on its
// own spot along the top, far from the others; a test moves the ones it uses.
class WeaponTest : public ArenaTest {
protected:
    // Parking the fighters 400 pixels apart keeps bystanders out of a weapon's reach. The flag is
    // cleared after the buffs have been ended, since an invulnerable fighter would make the damage
    // checks meaningless.
    void SetUp() override {
        ArenaTest::SetUp();
        arena->cellItems = {};  // no stone puts a fighter back
        for (int i = 0; i < FIGHTER_COUNT; ++i) {
            fighter(i)->setPosition(300.0f + 400 * i, 2700);
            // Past the invulnerability every revive starts with.
            for (BuffBase* buff : fighter(i)->buffs) buff->cleanup();
            fighter(i)->invulnerable = false;
        }
    }
    PlayerBase* fighter(int slot) { return arena->fighters[slot]; }

    // Position and direction are set after start, so they replace whatever start puts there.
    template <class T>
    T* produce(int type, PlayerBase* owner, engine::Vec2 at, engine::Vec2 dir) {
        auto* weapon = static_cast<T*>(arena->prodeceElement(type));
        weapon->start(owner);
        weapon->setPosition(at);
        weapon->setDirection(dir);
        return weapon;
    }
    // Where a weapon overlaps the fighter's body.
    static engine::Vec2 bodyCentre(PlayerBase* f) {
        // The body is not centred on the fighter's position, so a weapon meant to hit is placed
        // here and not at getPosition.
        engine::Rect r = f->getBodyRect();
        return {r.midX(), r.midY()};
    }
    // getIndex gives the column in x and the row in y, while the buckets are indexed by row first.
    // A weapon has to be filed before step2 can meet it.
    void fileInBucket(ElementBase* weapon) {
        engine::Vec2 cell = weapon->getIndex();
        arena->cellBuckets[int(cell.y)][int(cell.x)].push_back(weapon);
    }
    // The damage a command carries: written with "%f", read back as float.
    static float sent(double damage) { return float(damage); }
};

TEST_F(WeaponTest, HammerFliesTenPixelsAFrameWithinTheArenaForAtMost36Seconds) {
    auto* hammer = produce<FlyHammer>(ELEM_FLY_HAMMER, fighter(0), {1000, 1000}, {1, 0});
    EXPECT_TRUE(hammer->isVisible());
    EXPECT_EQ(hammer->step(DT), 0);
    EXPECT_EQ(hammer->getPosition(), engine::Vec2(1010, 1000));

    hammer->setPosition(3835, 1000);
    EXPECT_EQ(hammer->step(DT), 0);
    // Ten pixels from 3835 would lead to 3845, outside the map, so the hammer stops at the last
    // pixel but keeps flying until its time is up.
    EXPECT_EQ(hammer->getPosition().x, 3839);  // held at the border

    // Starts at 2 for the steps already made and leaves out the finishing step. The range of one
    // frame either way covers that and the rounding of the summed time.
    int frames = 2;
    while (hammer->step(DT) == 0 && frames < 200) ++frames;
    EXPECT_GE(frames, 107);  // 3.6 s are 108 frames
    EXPECT_LE(frames, 109);
}

TEST_F(WeaponTest, WeaponsNearTheTopEdgeStayAboveTheGround) {
    struct Case {
        float y;
        int hammerDepth, tornadoDepth;
    };
    // Depth is 47 minus the row of a point 40 pixels above the hammer or 20 above the tornado. At
    // y = 2879 that row is 48 and the result -1, which must be raised to 0 to keep the weapon from
    // being drawn under the ground.
    const Case cases[] = {
        {2879, 0, 0},    // row 48 by the depth rule: drawn as the top row
        {2860, 0, 0},    //
        {2780, 0, 1},    // the hammer reads row 47, the tornado row 46
        {1045, 29, 30},  // 47 - int(1085 / 60), 47 - int(1065 / 60)
        {0, 47, 47},
    };
    auto* hammer = produce<FlyHammer>(ELEM_FLY_HAMMER, fighter(0), {0, 0}, {0, 0});
    auto* tornado = produce<Tornado>(ELEM_TORNADO, fighter(0), {0, 0}, {0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        hammer->setPosition(100, c.y);
        hammer->step(DT);
        EXPECT_EQ(hammer->getLocalZOrder(), c.hammerDepth);
        tornado->start(fighter(0));
        tornado->setPosition(100, c.y);
        tornado->step(DT);
        EXPECT_EQ(tornado->getLocalZOrder(), c.tornadoDepth);
    }
}

TEST_F(WeaponTest, DeflectionNegatesOneNonZeroComponent) {
    struct Case {
        engine::Vec2 dir;
        engine::Vec2 evenBit, oddBit;
    };
    const Case cases[] = {
        {{0.6f, 0.8f}, {-0.6f, 0.8f}, {0.6f, -0.8f}},
        {{1, 0}, {-1, 0}, {-1, 0}},  // a straight flight is always turned back
        {{0, -1}, {0, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        for (long seed = 1; seed <= 4; ++seed) {
            srand48(seed);
            bool even = lrand48() % 2 == 0;
            // Seeding again hands deflect the same draw that decided the parity. An even draw
            // turns x and an odd one y, unless that component is zero; then the other one is
            // turned, as a flight would otherwise go on unchanged.
            srand48(seed);
            engine::Vec2 got = WeaponFlight::deflect(c.dir);
            EXPECT_EQ(got, even ? c.evenBit : c.oddBit) << c.dir.x << "," << c.dir.y;
        }
    }
}

TEST_F(WeaponTest, HammerKnocksDownTheFirstEnemyThatAcceptsAndIsUsedUp) {
    PlayerBase* thrower = fighter(0);
    PlayerBase* first = fighter(1);
    // Slots 1 and 4 are both in group 1, so both are enemies of the thrower, and both stand where
    // the hammer is. The order of the step2 calls decides who is hit.
    PlayerBase* second = fighter(4);
    first->setPosition(1000, 1000);
    second->setPosition(1010, 1000);
    auto* hammer = produce<FlyHammer>(ELEM_FLY_HAMMER, thrower, bodyCentre(first), {1, 0});
    fileInBucket(hammer);
    float hp1 = first->getHp(), hp2 = second->getHp();

    first->step2(DT);
    second->step2(DT);

    EXPECT_FLOAT_EQ(first->getHp(), hp1 - sent(double(thrower->getAtt()) * 0.83));
    EXPECT_TRUE(first->knockedDown);
    EXPECT_EQ(second->getHp(), hp2);
    EXPECT_FALSE(hammer->isCanHurt(second));
    // A used-up hammer leaves the buckets at once and reports itself finished at its next step, so
    // a fighter handled later in the same frame can no longer meet it.
    EXPECT_EQ(hammer->step(DT), 1);
    for (auto& row : arena->cellBuckets)
        for (auto& bucket : row) EXPECT_TRUE(bucket.empty());
}

TEST_F(WeaponTest, HammerPassesOverAllies) {
    // Slots 0 and 3 share group 0.
    PlayerBase* ally = fighter(3);
    ally->setPosition(1000, 1000);
    auto* hammer = produce<FlyHammer>(ELEM_FLY_HAMMER, fighter(0), bodyCentre(ally), {1, 0});
    fileInBucket(hammer);
    float hp = ally->getHp();
    ally->step2(DT);
    EXPECT_EQ(ally->getHp(), hp);
    EXPECT_EQ(hammer->step(DT), 0);
}

TEST_F(WeaponTest, ParriedHammerTurnsBackAndFightsForTheParrier) {
    PlayerBase* thrower = fighter(0);
    PlayerBase* parrier = fighter(1);
    parrier->setPosition(1000, 1000);
    parrier->parrying = true;
    auto* hammer = produce<FlyHammer>(ELEM_FLY_HAMMER, thrower, bodyCentre(parrier), {1, 0});
    float hp = parrier->getHp();

    // The result 0 says the hammer was not used up. The parry is spent, the parrier becomes the
    // owner and the straight flight is turned back.
    EXPECT_EQ(hammer->hurt(parrier), 0);

    EXPECT_EQ(parrier->getHp(), hp);
    EXPECT_FALSE(parrier->parrying);
    EXPECT_EQ(hammer->getOwner(), parrier);
    EXPECT_EQ(hammer->getDirection(), engine::Vec2(-1, 0));
    EXPECT_TRUE(hammer->isCanHurt(thrower));
    EXPECT_TRUE(hammer->isCanHurt(fighter(2)));
    EXPECT_FALSE(hammer->isCanHurt(parrier));
    // Slot 4 is in the parrier's group 1, so it was an enemy of the hammer before the parry and is
    // an ally after it.
    EXPECT_FALSE(hammer->isCanHurt(fighter(4)));

    thrower->setPosition(hammer->getPositionX() - 10, 1000 - 16);
    float throwerHp = thrower->getHp();
    EXPECT_EQ(hammer->hurt(thrower), 1);
    // Damage now follows the attack of the new owner, not that of the fighter who threw the
    // hammer.
    EXPECT_FLOAT_EQ(thrower->getHp(), throwerHp - sent(double(parrier->getAtt()) * 0.83));
}

TEST_F(WeaponTest, BombArcsAndItsBlastAt15SecondsHurtsTheThrowerAndItsAllies) {
    PlayerBase* thrower = fighter(0);
    PlayerBase* ally = fighter(3);
    PlayerBase* enemyFar = fighter(1);
    thrower->setPosition(1000, 1000);
    ally->setPosition(1060, 1000);
    auto* bomb = produce<BombThrowing>(ELEM_BOMB_THROWING, thrower, {1000, 1000}, {0, 0});
    // This is one more than 47, the depth a hammer or tornado gets in the bottom row, so the bomb
    // is drawn above those weapons.
    EXPECT_EQ(bomb->getLocalZOrder(), 48);
    float hpThrower = thrower->getHp(), hpAlly = ally->getHp(), hpFar = enemyFar->getHp();

    bomb->step(DT);
    EXPECT_FLOAT_EQ(bomb->getPositionY(), 1009.9f);  // up first
    // Brings the count to 40 steps, about 1.33 s, still short of the blast at 1.5 s or 45 frames.
    for (int i = 1; i < 40; ++i) bomb->step(DT);
    EXPECT_FALSE(bomb->isExploded());
    EXPECT_EQ(thrower->getHp(), hpThrower);

    int frames = 40;
    while (!bomb->isExploded() && frames < 100) {
        bomb->step(DT);
        ++frames;
    }
    EXPECT_GE(frames, 45);
    EXPECT_LE(frames, 46);
    // The blast ignores groups and works by distance: the thrower and the ally 60 pixels away both
    // lose 0.68 of the thrower's attack, while the parked enemy loses nothing.
    float blast = sent(double(thrower->getAtt()) * 0.68);
    EXPECT_FLOAT_EQ(thrower->getHp(), hpThrower - blast);
    EXPECT_FLOAT_EQ(ally->getHp(), hpAlly - blast);
    EXPECT_EQ(enemyFar->getHp(), hpFar);

    // After the blast the bomb remains for its explosion until 2.3 s. The loop goes on from the
    // same frame count and leaves out the finishing step.
    engine::Vec2 blown = bomb->getPosition();
    while (bomb->step(DT) == 0 && frames < 200) ++frames;
    EXPECT_EQ(bomb->getPosition(), blown);  // stays where it blew up
    EXPECT_GE(frames, 68);                  // 2.3 s are 69 frames
    EXPECT_LE(frames, 70);
}

TEST_F(WeaponTest, BombBlastAtTheCornerKeepsItsFullSize) {
    auto* bomb = produce<BombThrowing>(ELEM_BOMB_THROWING, fighter(0), {2, 2}, {-1, -1});
    bomb->step(DT);
    bomb->step(DT);
    EXPECT_EQ(bomb->getPositionX(), 0);
    // The rectangle reaches 105 pixels to each side and starts 97 below the bomb. It is not cut
    // off at the map edge, so its left side may be negative.
    EXPECT_EQ(bomb->getBombRect(), engine::Rect(-105, bomb->getPositionY() - 97, 210, 195));
}

TEST_F(WeaponTest, TornadoAcceleratesByAFifteenthOfAPixelEachFrame) {
    auto* tornado = produce<Tornado>(ELEM_TORNADO, fighter(0), {1000, 1000}, {1, 0});
    tornado->step(DT);
    EXPECT_FLOAT_EQ(tornado->getPositionX(), 1000.4f);
    tornado->step(DT);
    // The first frame moves 0.4 pixels and the second 0.55, so the step length grows by 0.15 from
    // one frame to the next.
    EXPECT_FLOAT_EQ(tornado->getPositionX(), 1000.95f);
}

TEST_F(WeaponTest, TornadoHurtsEachEnemyOncePerFlightKnockedDownOnesToo) {
    PlayerBase* owner = fighter(0);
    owner->learnSkill(2);
    PlayerBase* enemy = fighter(1);
    enemy->setPosition(1000, 1000);
    enemy->knockedDown = true;
    auto* tornado = produce<Tornado>(ELEM_TORNADO, owner, bodyCentre(enemy), {1, 0});
    fileInBucket(tornado);
    float hp = enemy->getHp();
    // With the skill at level 1 the share of the attack is 1 * 0.3 + 0.4 = 0.7.
    float hit = sent(double(owner->getAtt()) * (1 * 0.3 + 0.4));

    enemy->step2(DT);
    EXPECT_FLOAT_EQ(enemy->getHp(), hp - hit);
    EXPECT_EQ(arena->cellBuckets[16][16].size(), 1u);  // it flies on
    // The tornado is still in the bucket and overlaps the same enemy, so only its record of whom
    // it has hit prevents a second loss.
    enemy->step2(DT);
    EXPECT_FLOAT_EQ(enemy->getHp(), hp - hit);
    EXPECT_FALSE(tornado->isCanHurt(owner));

    // The same object back from the pool is a new flight.
    tornado->end();
    arena->recycleElement(tornado);
    auto* again = produce<Tornado>(ELEM_TORNADO, owner, bodyCentre(enemy), {1, 0});
    // The check below needs the very same object. It shows that starting again clears the record
    // of enemies hit; if it did not, a reused tornado would pass through them.
    ASSERT_EQ(again, tornado);
    EXPECT_TRUE(again->isCanHurt(enemy));
    again->hurt(enemy);
    EXPECT_FLOAT_EQ(enemy->getHp(), hp - 2 * hit);
}

TEST_F(WeaponTest, ParriedTornadoChangesSidesAndSparesTheParrier) {
    PlayerBase* owner = fighter(0);
    PlayerBase* parrier = fighter(2);
    parrier->setPosition(1000, 1000);
    parrier->parrying = true;
    auto* tornado = produce<Tornado>(ELEM_TORNADO, owner, bodyCentre(parrier), {0, 1});
    float hp = parrier->getHp();
    tornado->hurt(parrier);
    EXPECT_EQ(parrier->getHp(), hp);
    EXPECT_FALSE(parrier->parrying);
    EXPECT_EQ(tornado->getOwner(), parrier);
    EXPECT_EQ(tornado->getDirection(), engine::Vec2(0, -1));
    EXPECT_TRUE(tornado->isCanHurt(owner));
    // The change of owner is what spares the parrier, even though the tornado still overlaps it
    // and flies on.
    EXPECT_FALSE(tornado->isCanHurt(parrier));
}

}  // namespace
