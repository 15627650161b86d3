/*
 * Default buff: tracks owner and done flag, finishing at once.
 */
#include "game/battle/effects/buffs/BuffBase.h"

int BuffBase::run(float) {
    return 1;
}

void BuffBase::reset(PlayerBase* owner) {
    owner_ = owner;
    done_ = false;
}

void BuffBase::cleanup() {
    done_ = true;
}
