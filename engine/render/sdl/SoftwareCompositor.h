#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// Draws rectangles into ARGB8888 pixels in memory, for a renderer that owns its
// output surface: SDL's own software blitters cost 1.3 to 3.5 ns a pixel, these
// a fraction of that. Colours are straight (not premultiplied) alpha and blend
// as SDL's BLEND mode does: rgb = src * a + dst * (1 - a), alpha = a + dst * (1 - a).
class SoftwareCompositor {
public:
    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool white() const { return (r & g & b & a) == 255; }
    };

    // Draws `from` of `src` (ARGB8888) with its top-left at (x, y) of `dst`
    // (ARGB8888), clipped to `dst`; each pixel modulated by `tint`, then
    // blended over, or copied as it is where `opaque` says every pixel of
    // `src` has alpha 255 (and the tint keeps it).
    static void blit(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y,
                     Tint tint, bool opaque);
    // Blends `colour` over `rect` of `dst`, clipped.
    static void fill(SDL_Surface* dst, const SDL_Rect& rect, Tint colour);

    // One pixel of each: exposed so that tests can hold them to SDL's formula.
    static uint32_t over(uint32_t src, uint32_t alpha, uint32_t dst);
    static uint32_t modulate(uint32_t pixel, Tint tint);
};

}  // namespace engine
