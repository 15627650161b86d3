#include "game/battle/arena/WorldHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/effects/items/Gem.h"
#include "game/battle/effects/items/Stone.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

struct Change {
    const char* what;
    std::function<void(GameLayer*)> apply;
};

// Searches row by row and returns null if no cell holds a pickup. The table below uses the result
// directly, so its arena must hold at least one.
ElementBase* firstPickup(GameLayer* arena) {
    for (auto& row : arena->pickupCells)
        for (auto& cell : row)
            if (!cell.empty()) return cell.front();
    return nullptr;
}

// A buff of a fighter that keeps a timer.
BuffBase* timedBuff(GameLayer* arena) {
    for (PlayerBase* f : arena->fighters)
        for (BuffBase* buff : f->buffs)
            if (!buff->isDone() && !buff->progress().empty()) return buff;
    ADD_FAILURE() << "no fighter has a buff with a timer";
    return nullptr;
}

}  // namespace

// Every part of the world the digest claims to cover moves it.
TEST_F(ArenaTest, EveryPartOfTheWorldChangesTheHash) {
    const Change changes[] = {
        {"clock", [](GameLayer* a) { a->remainTime -= 0.03f; }},
        {"position",
         [](GameLayer* a) { a->fighters[4]->setPositionX(a->fighters[4]->getPositionX() + 1); }},
        {"weight", [](GameLayer* a) { a->fighters[0]->weight += 1; }},
        {"health", [](GameLayer* a) { a->fighters[8]->hp -= 1; }},
        {"a flag", [](GameLayer* a) { a->fighters[2]->rolling = true; }},
        {"a count", [](GameLayer* a) { a->fighters[3]->assistCnt += 1; }},
        {"target", [](GameLayer* a) { a->fighters[5]->targetId = 6; }},
        {"a buff ending", [](GameLayer* a) { a->fighters[1]->buffs.front()->cleanup(); }},
        // A millisecond moves a timer and nothing else the hash covers.
        {"a buff's timer", [](GameLayer* a) { timedBuff(a)->run(0.001f); }},
        {"a pickup moving",
         [](GameLayer* a) { firstPickup(a)->setPositionY(firstPickup(a)->getPositionY() + 1); }},
        {"a dropped gem",
         [](GameLayer* a) {
             ElementBase* gem = a->prodeceElement(ELEM_GEM);
             gem->start();
             a->droppedGems.push_back(gem);
         }},
        {"a placed item",
         [](GameLayer* a) {
             Stone* stone = Stone::create();
             a->addChild(stone);
             stone->setIndex(5, 5);
             a->cellItems[5][5] = stone;
         }},
        {"a placed item hidden", [](GameLayer* a) { a->cellItems[5][5]->setVisible(false); }},
    };
    for (const Change& c : changes) {
        std::uint64_t before = WorldHash::of(*arena);
        c.apply(arena);
        EXPECT_NE(WorldHash::of(*arena), before) << c.what;
    }
}

// Two arenas of one seed live at different addresses and hash the same.
TEST_F(ArenaTest, ArenasOfOneSeedHashAlike) {
    std::uint64_t first = WorldHash::of(*arena);
    // The seed must be the one the fixture's arena was built from, and it is set again right
    // before create() so that both draw the same numbers.
    srand48(7);
    GameLayer* twin = GameLayer::create();
    hold(twin);
    EXPECT_EQ(WorldHash::of(*twin), first);
    srand48(8);
    GameLayer* other = GameLayer::create();
    hold(other);
    EXPECT_NE(WorldHash::of(*other), first);
}
