#pragma once

// Eight-way facing, clockwise from up. Angles are degrees counter-clockwise
// from +x with y up; see RotateCache::getEightFromAngle for the sectors.
enum Direction : int {
    DIR_NONE = 0,  // has not moved yet
    DIR_UP = 1,
    DIR_UP_RIGHT = 2,
    DIR_RIGHT = 3,
    DIR_DOWN_RIGHT = 4,
    DIR_DOWN = 5,
    DIR_DOWN_LEFT = 6,
    DIR_LEFT = 7,
    DIR_UP_LEFT = 8,
};
