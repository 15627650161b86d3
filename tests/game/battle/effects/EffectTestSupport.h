#pragma once

#include <algorithm>
#include <cstddef>

#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/fighters/PlayerBase.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

// Ends and recycles whatever the arena's fighters brought from their start
// (the invulnerability of their first revive among them), so that a test
// starts from fighters without buffs.
inline void settle(GameLayer* arena) {
    for (PlayerBase* f : arena->fighters) {
        for (BuffBase* buff : f->buffs) buff->cleanup();
        f->step1(1.0f / 30);
    }
}

// An arena whose fighter 1 (group 1) stands alone at (1000, 1000), everybody
// else far away: for watching the buffs on that one fighter.
class OwnerBuffTest : public ArenaTest {
protected:
    static constexpr float FRAME = 1.0f / 30;

    void SetUp() override {
        ArenaTest::SetUp();
        settle(arena);
        for (PlayerBase* f : arena->fighters) f->setPosition(3500, 2500);
        owner = arena->fighters[1];
        owner->setPosition(1000, 1000);
    }
    bool attached(const BuffBase* buff) const {
        return std::find(owner->buffs.begin(), owner->buffs.end(), buff) != owner->buffs.end();
    }
    // Frames until the buff has left the owner's list (at most 1000).
    int framesUntilGone(const BuffBase* buff) {
        int frames = 0;
        while (attached(buff) && frames < 1000) {
            owner->step1(FRAME);
            ++frames;
        }
        return frames;
    }

    PlayerBase* owner = nullptr;
};
