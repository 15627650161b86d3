#pragma once

// Action type numbers. Computer fighters read them on the skill and prop
// slots to decide when to act; the throw buff reads the prop slot's number to
// decide what to release.
enum UseType {
    USE_NONE = 0,
    USE_MOVE = 1,
    USE_ATTACK = 2,
    USE_THROW_WINE = 3,
    USE_THROW_DRUMSTICK = 4,
    USE_THROW_NO_MATCH = 5,
    USE_FLY_KICK = 6,
    USE_FLY_JUMP = 7,
    USE_PARRY = 8,
    USE_TWICE_RUSH = 9,
    USE_THROW_HAMMER = 10,
    USE_THROW_BOMB = 11,
    USE_THROW_BUBBLE = 12,
    USE_DRUMSTICK = 13,
    USE_WINE = 14,
    USE_NO_MATCH = 15,
    USE_ROLL = 16,
};
