#include "game/battle/fighters/AiPlayer1.h"

AiPlayer1* AiPlayer1::create() {
    return createFighter<AiPlayer1>();
}

bool AiPlayer1::init() {
    return AiPlayer::init();
}

// The low-health retreat rule comes with the computer opponents.
void AiPlayer1::step3(float dt) {
    AiPlayer::step3(dt);
}
