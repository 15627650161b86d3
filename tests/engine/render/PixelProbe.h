#pragma once

#include <SDL.h>

#include "engine/base/Color.h"

namespace enginetest {

// Colour of the pixel at (x, y), y counted from the top row of the surface.
inline engine::Color4B pixelAt(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    uint32_t value = 0;
    SDL_memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    engine::Color4B c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

inline bool near(engine::Color4B a, engine::Color4B b, int tolerance = 8) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance &&
           d(a.a, b.a) <= tolerance;
}

}  // namespace enginetest
