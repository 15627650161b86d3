#pragma once

#include "tools/art/Output.h"

namespace art {

// The arena's ground, border, corners, obstacles and items, the fighters'
// status plate and direction frames.
void writeArena(Output& out);
// The battle interface: buttons, pad, icons, counters, board, panels, digits.
void writeBattleUi(Output& out);

}  // namespace art
