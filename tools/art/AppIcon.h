#pragma once

#include "tools/art/Output.h"

namespace art {

// The program's icon, drawn at each size it is installed at (so that small
// sizes stay sharp instead of being scaled down): "icons/brawler_<N>.png".
inline constexpr int APP_ICON_SIZES[] = {48, 128, 256};

void writeAppIcons(Output& out);

}  // namespace art
