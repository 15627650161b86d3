#include "game/battle/effects/buffs/BuffCancel.h"

#include <algorithm>
#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {

struct CancelRow {
    int canceller;
    std::vector<int> victims;
};

// Magnet, invulnerability, targeting and mana regeneration are never listed:
// they survive every state, death included.
const CancelRow BUFF_CANCELS[] = {
    {BUFF_DEATH,
     {BUFF_MOVE, BUFF_ATTACK, BUFF_ROTATE_HIT, BUFF_HIT_ADD_SPEED, BUFF_ADD_BLOOD,
      BUFF_ATTACKED_BACK, BUFF_ATTACKED_DOWN, BUFF_TEAM_PUSH, BUFF_ROLL, BUFF_PARRY, BUFF_FLY_KICK,
      BUFF_THROW}},
    {BUFF_ATTACKED_DOWN,
     {BUFF_MOVE, BUFF_ATTACK, BUFF_ROTATE_HIT, BUFF_ADD_BLOOD, BUFF_ATTACKED_BACK, BUFF_TEAM_PUSH,
      BUFF_ROLL, BUFF_PARRY, BUFF_FLY_KICK, BUFF_THROW}},
    {BUFF_ATTACKED_BACK,
     {BUFF_MOVE, BUFF_ATTACK, BUFF_ROTATE_HIT, BUFF_ADD_BLOOD, BUFF_TEAM_PUSH, BUFF_ROLL,
      BUFF_FLY_KICK, BUFF_THROW}},
    {BUFF_ATTACK, {BUFF_ROLL}},  // applied when the punch starts, not at reset
    {BUFF_ROTATE_HIT, {BUFF_ATTACK, BUFF_FLY_KICK}},
    {BUFF_PARRY, {BUFF_ATTACK}},
    {BUFF_FLY_KICK, {BUFF_ATTACK}},
};

}  // namespace

bool BuffCancel::cancels(int cancellerType, int victimType) {
    for (const CancelRow& row : BUFF_CANCELS)
        if (row.canceller == cancellerType)
            return std::find(row.victims.begin(), row.victims.end(), victimType) !=
                   row.victims.end();
    return false;
}

void BuffCancel::apply(PlayerBase* owner, int cancellerType) {
    // The list's iteration is by index: cleanup() of a cancelled buff may append to it.
    for (BuffBase* buff : owner->buffs) {
        if (!buff->isDone() && cancels(cancellerType, buff->getType())) buff->cleanup();
    }
}
