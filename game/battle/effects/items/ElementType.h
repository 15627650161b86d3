#pragma once

// Element type numbers. The number selects the element pool an element is
// recycled into; 12 to 16 are unused.
enum ElementType {
    ELEM_NONE = 0,
    ELEM_BOMB = 1,
    ELEM_NO_MATCH = 2,
    ELEM_STONE = 3,
    ELEM_HAMMER = 4,
    ELEM_WINE = 5,
    ELEM_BOX = 6,
    ELEM_GRASS = 7,
    ELEM_BUBBLE = 8,
    ELEM_DRUMSTICK = 9,
    ELEM_BOMB_THROWING = 10,
    ELEM_FLY_HAMMER = 11,
    ELEM_MUSHROOM = 17,
    ELEM_GEM = 18,
    ELEM_TORNADO = 19,
};
