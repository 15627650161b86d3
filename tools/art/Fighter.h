#pragma once

#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/Output.h"

namespace art {

// The fighter armatures ("man", "man_down", "man_all" in a neutral look,
// each also as "<name>_g0", "_g1", "_g2" and "_hero" for the team looks) and
// the direction frames of "game/nbk".
void writeFighters(Output& out);

// Scale of the body armatures over the drawing grid of the parts (the effect
// layers around a fighter use it too).
constexpr float FIGHTER_SCALE = 1.15f;

// Draws a standing fighter of the same art onto a picture: feet at
// (footX, footY) in cairo space, `variant` 0..2 the teams, 3 the hero, 4 neutral,
// `suffix` one of the drawn directions ("1", "3", "5", "6", "12"),
// `armRaise` in degrees lifts both arms (a cheer).
void drawMascot(Canvas& c, double footX, double footY, double scale, int variant,
                const std::string& suffix, double armRaise = 0);

}  // namespace art
