#pragma once

#include <cstddef>

#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/fighters/PlayerBase.h"

// Ends and recycles whatever the arena's fighters brought from their start
// (the invulnerability of their first revive among them), so that a test
// starts from fighters without buffs.
inline void settle(GameLayer* arena) {
    for (PlayerBase* f : arena->fighters) {
        for (std::size_t i = 0; i < f->buffs.size(); ++i) f->buffs[i]->cleanup();
        f->step1(1.0f / 30);
    }
}
