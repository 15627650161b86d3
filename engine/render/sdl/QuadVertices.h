#pragma once

#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Vertex;

namespace engine {

// The SDL vertices of a draw-list quad, and the checks and rewrites that let
// SDL's software renderer (or the renderer itself) draw it as a rectangle,
// many times faster than rasterising two triangles.
class QuadVertices {
public:
    // Which copy of an image makeUpright() asks for: transposed first, then mirrored.
    static constexpr int FLIP_V = 1, FLIP_U = 2, TRANSPOSE = 4, VARIANTS = 8;

    // The four vertices of `quad`, mapped from design coordinates (y up) to
    // pixels (y down) with the exact-fit scale (sx, sy) and output height:
    // top-left, top-right, bottom-right, bottom-left on screen, the order in
    // which SDL's software renderer recognises a rectangle.
    static void fromQuad(const DrawQuad& quad, float sx, float sy, float outputHeight,
                         SDL_Vertex* v);
    // Appends the two triangles of four such vertices.
    static void append(const SDL_Vertex* v, std::vector<SDL_Vertex>& vertices,
                       std::vector<int>& indices);
    // fromQuad() then append().
    static void appendQuad(const DrawQuad& quad, float sx, float sy, float outputHeight,
                           std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

    // SDL's software renderer blits a quad as a rectangle only when it comes
    // upright: screen-aligned, its image neither mirrored nor turned. A quad
    // that is screen-aligned but mirrored or turned by quarter turns is
    // rewritten here to an upright quad (corners re-ordered, texture
    // coordinates re-mapped) on a mirrored or turned copy of its image;
    // `variant` says which copy (0: the image itself). False, and nothing
    // changed, for quads that are not screen-aligned.
    static bool makeUpright(DrawQuad& quad, int& variant);
    // SDL's software renderer truncates an upright quad's position and size
    // to whole pixels and stretches the image whenever the two sizes then
    // differ, which costs several times a plain copy. An upright quad drawn at
    // its image's own size to within half a pixel is moved here to whole
    // pixels and its texture coordinates to whole texels, per axis, so that it
    // is copied pixel for pixel; anything else is left as it is.
    static void snapToTexels(SDL_Vertex* v, int texWidth, int texHeight);

    // Whether the vertices make a screen-aligned rectangle ...
    static bool isAligned(const SDL_Vertex* v);
    // ... showing its image upright: u growing to the right, v downwards.
    static bool isUpright(const SDL_Vertex* v);
    // Where an aligned quad on whole pixels lies (`at`), and for a textured
    // one (`src` not null) the texels it shows (`from`), when they match one
    // for one; false otherwise.
    static bool directRect(const SDL_Vertex* v, const SDL_Surface* src, SDL_Rect& at,
                           SDL_Rect& from);
};

}  // namespace engine
