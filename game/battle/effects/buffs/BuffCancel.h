#pragma once

class PlayerBase;

// Which buffs a starting buff ends on its owner, as one table.
class BuffCancel {
public:
    // Calls cleanup() on every not-done buff of the owner whose number the
    // canceller's row lists; the cancelled buffs stay in the list and are
    // recycled at their next run. Numbers without a row cancel nothing.
    static void apply(PlayerBase* owner, int cancellerType);
    static bool cancels(int cancellerType, int victimType);
};
