#pragma once

// Buff type numbers. The number selects the pool a buff is recycled into, so
// it is fixed per class for the life of the object.
enum BuffType {
    BUFF_NONE = 0,
    BUFF_MOVE = 1,
    BUFF_ATTACK = 2,
    BUFF_MAGNET = 3,
    BUFF_GROUND_SPIKE = 4,
    BUFF_LIGHTING_BALL = 5,
    BUFF_ROTATE_HIT = 6,
    BUFF_HOOK_HIT = 7,
    BUFF_AIR_UP = 8,
    BUFF_NO_MATCH = 9,
    BUFF_T_ADD_SPEED = 10,
    BUFF_U_ADD_SPEED = 11,
    BUFF_HIT_ADD_SPEED = 12,
    BUFF_ADD_BLOOD = 13,
    BUFF_TARGET = 14,
    BUFF_MP_REGEN = 15,
    BUFF_ATTACKED_BACK = 16,
    BUFF_ATTACKED_DOWN = 17,
    BUFF_TEAM_PUSH = 18,
    BUFF_DEATH = 19,
    BUFF_ROLL = 20,
    BUFF_PARRY = 21,
    BUFF_FLY_KICK = 22,
    BUFF_THROW = 23,
};
