#pragma once

#include <string>

#include "tools/art/Canvas.h"

namespace art::widgets {

// Deep navy panel with a light border and a soft drop shadow.
void panel(Canvas& c, double x, double y, double w, double h, double radius);
Canvas titledPanel(int w, int h, const std::string& title);
// Rounded button with a top highlight, filling the canvas.
void roundButton(Canvas& c, Rgb colour);
Canvas textButton(int w, int h, const std::string& label, Rgb colour);

}  // namespace art::widgets
