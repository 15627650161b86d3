#pragma once

#include <SDL.h>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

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

// An upright quad covering `r` in design coordinates, showing the whole texture
// (none: a solid quad) the right way up.
inline engine::DrawQuad rectQuad(const engine::Texture* texture, engine::Rect r,
                                 engine::Color4B color = {255, 255, 255, 255}) {
    engine::DrawQuad q;
    q.texture = texture;
    q.corners[0] = {r.minX(), r.minY()};
    q.corners[1] = {r.maxX(), r.minY()};
    q.corners[2] = {r.maxX(), r.maxY()};
    q.corners[3] = {r.minX(), r.maxY()};
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {1, 0};
    q.uv[3] = {0, 0};
    q.color = color;
    return q;
}

inline bool near(engine::Color4B a, engine::Color4B b, int tolerance = 8) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance &&
           d(a.a, b.a) <= tolerance;
}

}  // namespace enginetest
