/*
 * The retreat verdict is drawn before AiPlayer::step3(), so steering uses it that same frame.
 */
#include "game/battle/fighters/AiPlayer1.h"

AiPlayer1* AiPlayer1::create() {
    return createFighter<AiPlayer1>();
}

bool AiPlayer1::init() {
    return AiPlayer::init();
}

void AiPlayer1::step3(float dt) {
    if (!alive) return;
    evaluateRetreat(*this, dt);
    AiPlayer::step3(dt);
}
