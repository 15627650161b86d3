#include "game/battle/effects/buffs/MoveBuff.h"

#include "game/battle/fighters/PlayerBase.h"

MoveBuff::MoveBuff() : BuffBase(BUFF_MOVE) {}

// The same step as the fighter's own walking: move, turn and mirror the halves.
int MoveBuff::run(float) {
    if (isDone()) return 1;
    owner_->playerMove();
    return 1;
}
