#include "game/battle/fighters/AiPlayer.h"

AiPlayer* AiPlayer::create() {
    return createFighter<AiPlayer>();
}

bool AiPlayer::init() {
    if (!PlayerBase::init()) return false;
    distTime = dirTime = fleeTime = 0;
    attackTime = rollTime = skillTime = propTime = retreatTime = 0;
    foundGem = fleeing = retreat = false;
    distLevel = 10;
    moveSpd = 6;
    return true;
}

// The decision routine (distance levels, direction choice, punch, roll, skill
// and prop timers) comes with the computer opponents; until then a computer
// fighter stands idle like the base fighter.
void AiPlayer::step3(float dt) {
    PlayerBase::step3(dt);
}

void AiPlayer::setAtt(float v) {
    att = isMultiBattle() ? v * 3 : v;
}
