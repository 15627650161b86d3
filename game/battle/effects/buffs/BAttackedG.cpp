#include "game/battle/effects/buffs/BAttackedG.h"

BAttackedG::BAttackedG() : BuffBase(BUFF_TEAM_PUSH) {}

// PENDING: ally shove body (pushed flag, timed push along pushDir); finishes at its first run.
void BAttackedG::reset(PlayerBase* owner, engine::Vec2 /*pushDir*/) {
    BuffBase::reset(owner);
}
