/*
 * Refuses by default and gives derived actions their common start sequence.
 */
#include "game/battle/effects/actions/UseBase.h"

#include "game/battle/fighters/PlayerBase.h"

int UseBase::use() {
    return 0;
}

int UseBase::startBuff(bool gateOpen, float mpCost, int buffType) {
    // The mana is not compared with the cost here, so gateOpen must already cover that.
    if (!gateOpen) return 0;
    if (mpCost != 0) owner_->addMp(-mpCost);
    owner_->attachBuff(buffType);
    return 1;
}
