#pragma once

#include <cstdint>

// Kind of the last battle started; held by the profile, set by the lobby.
enum BATTLETYPE : uint8_t {
    BATTLE_SINGLE = 0,
    BATTLE_MULTI = 1,
};
