#pragma once

// Commands a fighter accepts through PlayerBase::control. Payload keys: "att",
// "dirX", "dirY" are floats written with "%f", "cnt" an integer.
enum PlayerCommand {
    CMD_PUNCH1 = 1,
    CMD_PUNCH2 = 2,
    CMD_PUNCH3 = 3,
    CMD_TEAM_PUSH = 4,
    CMD_GROW = 5,
    CMD_TORNADO_HIT = 6,
    CMD_PARRY_COUNTER = 7,
    CMD_FLY_KICK_HIT = 8,
    CMD_SPIN_HIT = 9,
    CMD_HAMMER_HIT = 10,
    CMD_BOMB_HIT = 11,
};
