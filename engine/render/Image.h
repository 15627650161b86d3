#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

// Pixels in CPU memory: RGBA, 8 bits a channel, straight alpha, rows from the
// top, each row width * 4 bytes with no padding. The one pixel layout the
// engine core hands between decoders, the text rasteriser, textures and
// renderers.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    // Transparent black.
    Image(int w, int h) : width(w), height(h), rgba(std::size_t(w) * std::size_t(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    int stride() const { return width * 4; }
    uint8_t* row(int y) { return rgba.data() + std::size_t(y) * std::size_t(stride()); }
    const uint8_t* row(int y) const { return rgba.data() + std::size_t(y) * std::size_t(stride()); }
    Color4B at(int x, int y) const {
        const uint8_t* p = row(y) + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Color4B c) {
        uint8_t* p = row(y) + x * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    void fill(Color4B c) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, c);
    }
};

}  // namespace engine
