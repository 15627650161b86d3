/*
 * Answers each use with 1 and leaves the owner untouched.
 */
#include "game/battle/effects/actions/TwiceRush.h"

TwiceRush::TwiceRush(PlayerBase* owner) : UseBase(USE_TWICE_RUSH, owner) {}

int TwiceRush::use() {
    return 1;
}
