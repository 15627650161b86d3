#pragma once

#include "tools/art/Canvas.h"

namespace art {

// The colours every piece shares, so that art made by different parts of the
// generator belongs together.
namespace palette {

inline const Rgb GROUP[3] = {Rgb::bytes(40, 240, 87), Rgb::bytes(225, 137, 51),
                             Rgb::bytes(134, 0, 225)};
inline const Rgb SKIN = Rgb::bytes(255, 206, 160);
inline const Rgb TROUSERS = Rgb::bytes(58, 82, 150);
inline const Rgb HAIR = Rgb::bytes(92, 58, 34);
inline const Rgb GLOVE = Rgb::bytes(236, 64, 52);
inline const Rgb SHOE = Rgb::bytes(70, 52, 44);
inline const Rgb GOLD = Rgb::bytes(255, 204, 40);
inline const Rgb WHITE = Rgb::bytes(255, 255, 255);
inline const Rgb INK = Rgb::bytes(34, 30, 46);  // eyes and dark text outlines
inline const Rgb NAVY = Rgb::bytes(26, 38, 84);
inline const Rgb NAVY_LIGHT = Rgb::bytes(120, 170, 255);
inline const Rgb GRASS = Rgb::bytes(118, 196, 84);
inline const Rgb STONE = Rgb::bytes(140, 156, 180);
inline const Rgb WOOD = Rgb::bytes(196, 134, 70);
inline const Rgb RED = Rgb::bytes(230, 52, 52);
inline const Rgb BLUE = Rgb::bytes(60, 140, 255);
inline const Rgb CYAN = Rgb::bytes(80, 220, 255);
inline const Rgb ORANGE = Rgb::bytes(255, 150, 40);

}  // namespace palette

// A tiny fixed-seed generator for scattering details: the same numbers on
// every run, independent of the game's random stream.
class Scatter {
public:
    explicit Scatter(unsigned seed) : s_(seed * 2654435761u + 1) {}
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / double(1 << 24);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned s_;
};

}  // namespace art
