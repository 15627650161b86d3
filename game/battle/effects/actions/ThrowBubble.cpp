/*
 * An action that refuses each use by returning 0.
 */
#include "game/battle/effects/actions/ThrowBubble.h"

ThrowBubble::ThrowBubble(PlayerBase* owner) : UseBase(USE_THROW_BUBBLE, owner) {}

int ThrowBubble::use() {
    return 0;
}
