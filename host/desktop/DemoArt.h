#pragma once

#include <string>

namespace engine {
class Texture;
}

// The demo's images, painted at run time (no files) and put in the texture
// cache under "demo/..." names.
class DemoArt {
public:
    static constexpr const char* SQUARE = "demo/square.png";  // 64 x 64, white, framed
    static constexpr const char* TILES = "demo/tiles.png";    // 64 x 16: four 16 x 16 tiles
    static constexpr const char* BUTTON = "demo/button.png";  // 48 x 48, rounded frame
    static constexpr const char* BAR = "demo/bar.png";        // 200 x 20 gradient
    static constexpr const char* RING = "demo/ring.png";      // 96 x 96 disc
    static constexpr const char* DIGITS = "demo/digits.png";  // 12 cells of 22 x 40 from '/'
    static constexpr int DIGIT_WIDTH = 22, DIGIT_HEIGHT = 40;

    // Paints every image once; later calls do nothing.
    static void install();
};
