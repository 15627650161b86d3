#pragma once

#include "tools/art/Canvas.h"

namespace art::icons {

// Each draws one symbol filling the whole canvas (designed on a 100 x 100
// grid and scaled to the canvas size).
void propBase(Canvas& c);
void drumstick(Canvas& c);
void hammer(Canvas& c);
void bomb(Canvas& c);
void mushroom(Canvas& c);
void gem(Canvas& c);
void crown(Canvas& c, double cx, double cy, double size);

// Skill and prop badges: a rounded tile in the skill's colour with a symbol.
// `skill` 1..10 for the skills, 11..13 for the props (drumstick, hammer, bomb).
void skillBadge(Canvas& c, int skill);
// The roll button's shoe, the "not learned yet" question mark.
void shoe(Canvas& c);
void question(Canvas& c);
void fist(Canvas& c);
void assist(Canvas& c);
void skull(Canvas& c);
void gear(Canvas& c);
void arrow(Canvas& c);
void leaderBadge(Canvas& c);
void diamond(Canvas& c, double cx, double cy, double size);

}  // namespace art::icons
