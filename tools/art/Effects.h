/*
 * Declares the call that writes the effect sheets and armatures.
 */
#pragma once

#include "tools/art/Output.h"

namespace art {

void writeEffects(Output& out);

}  // namespace art
