#pragma once

#include "tools/art/Output.h"

namespace art {

void writeLobby(Output& out);

}  // namespace art
