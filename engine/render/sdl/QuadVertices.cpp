#include "engine/render/sdl/QuadVertices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
using V = QuadVertices;
// How far from screen-aligned a corner may be and still count as aligned:
// a quarter turn of a node leaves rounding dust in its corners.
constexpr float ALIGN_EPSILON = 0.01f;

bool isWhole(float f) {
    return std::abs(f - std::round(f)) <= 0.01f;
}

// A texture coordinate that SDL's software renderer, which truncates
// coordinate x size to a whole texel, reads back as texel `k` of `size`.
float texelEdge(int k, int size) {
    float u = float(k) / float(size);
    while (int(u * float(size)) < k) u = std::nextafter(u, 2.0f);
    return u;
}

// One axis of snapToTexels(): the pixel span [p0, p1] showing texels [t0, t1]
// of an image `size` texels long.
void snapAxis(float& p0, float& p1, float& t0, float& t1, int size) {
    const float texels = (t1 - t0) * float(size), whole = std::round(texels);
    if (whole < 1 || !isWhole(texels) || std::abs(p1 - p0 - whole) >= 0.5f) return;
    const int first = int(std::round(t0 * float(size)));
    p0 = std::round(p0);
    p1 = p0 + whole;
    t0 = texelEdge(first, size);
    t1 = texelEdge(first + int(whole), size);
}

SDL_Color toSdl(Color4B c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

}  // namespace

bool QuadVertices::isAligned(const SDL_Vertex* v) {
    return v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
           v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
           v[1].position.x > v[0].position.x && v[3].position.y > v[0].position.y;
}

bool QuadVertices::isUpright(const SDL_Vertex* v) {
    const bool straight =
        v[0].tex_coord.x == v[3].tex_coord.x && v[1].tex_coord.x == v[2].tex_coord.x &&
        v[0].tex_coord.y == v[1].tex_coord.y && v[2].tex_coord.y == v[3].tex_coord.y;
    return isAligned(v) && straight && v[1].tex_coord.x > v[0].tex_coord.x &&
           v[3].tex_coord.y > v[0].tex_coord.y;
}

bool QuadVertices::directRect(const SDL_Vertex* v, const SDL_Surface* src, SDL_Rect& at,
                              SDL_Rect& from) {
    if (!isAligned(v)) return false;
    for (float p : {v[0].position.x, v[0].position.y, v[2].position.x, v[2].position.y})
        if (p != std::round(p)) return false;
    at = SDL_Rect{int(v[0].position.x), int(v[0].position.y),
                  int(v[2].position.x - v[0].position.x), int(v[2].position.y - v[0].position.y)};
    if (!src) return true;
    if (!isUpright(v)) return false;
    const float x0 = v[0].tex_coord.x * float(src->w), x1 = v[2].tex_coord.x * float(src->w);
    const float y0 = v[0].tex_coord.y * float(src->h), y1 = v[2].tex_coord.y * float(src->h);
    if (!isWhole(x0) || !isWhole(x1) || !isWhole(y0) || !isWhole(y1)) return false;
    from = SDL_Rect{int(std::round(x0)), int(std::round(y0)), int(std::round(x1 - x0)),
                    int(std::round(y1 - y0))};
    return from.w == at.w && from.h == at.h && from.x >= 0 && from.y >= 0 &&
           from.x + from.w <= src->w && from.y + from.h <= src->h;
}

void QuadVertices::fromQuad(const DrawQuad& quad, float sx, float sy, float outputHeight,
                            SDL_Vertex* v) {
    SDL_Color color = toSdl(quad.color);
    // Top-left, top-right, bottom-right, bottom-left on screen: SDL's software
    // renderer recognises unrotated quads in this order and blits them as
    // rectangles, many times faster than rasterising two triangles.
    for (int i : {3, 2, 1, 0}) {
        v->position = SDL_FPoint{quad.corners[i].x * sx, outputHeight - quad.corners[i].y * sy};
        v->color = color;
        v->tex_coord = SDL_FPoint{quad.uv[i].x, quad.uv[i].y};
        ++v;
    }
}

void QuadVertices::appendQuad(const DrawQuad& quad, float sx, float sy, float outputHeight,
                              std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    SDL_Vertex v[4];
    fromQuad(quad, sx, sy, outputHeight, v);
    append(v, vertices, indices);
}

void QuadVertices::append(const SDL_Vertex* v, std::vector<SDL_Vertex>& vertices,
                          std::vector<int>& indices) {
    int base = int(vertices.size());
    vertices.insert(vertices.end(), v, v + 4);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void QuadVertices::snapToTexels(SDL_Vertex* v, int texWidth, int texHeight) {
    if (!isUpright(v) || texWidth <= 0 || texHeight <= 0) return;
    float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
    float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, t0 = v[0].tex_coord.y,
          t1 = v[3].tex_coord.y;
    snapAxis(x0, x1, u0, u1, texWidth);
    snapAxis(y0, y1, t0, t1, texHeight);
    v[0].position = {x0, y0}, v[1].position = {x1, y0};
    v[2].position = {x1, y1}, v[3].position = {x0, y1};
    v[0].tex_coord = {u0, t0}, v[1].tex_coord = {u1, t0};
    v[2].tex_coord = {u1, t1}, v[3].tex_coord = {u0, t1};
}

bool QuadVertices::makeUpright(DrawQuad& quad, int& variant) {
    float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
    for (const Vec2& c : quad.corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    if (maxX - minX <= ALIGN_EPSILON || maxY - minY <= ALIGN_EPSILON) return false;
    // Corners in the order the quad is drawn upright: BL, BR, TR, TL (y up).
    DrawQuad upright = quad;
    bool taken[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Vec2& c = quad.corners[i];
        bool left = std::abs(c.x - minX) <= ALIGN_EPSILON,
             right = std::abs(c.x - maxX) <= ALIGN_EPSILON;
        bool bottom = std::abs(c.y - minY) <= ALIGN_EPSILON,
             top = std::abs(c.y - maxY) <= ALIGN_EPSILON;
        if (left == right || bottom == top) return false;  // not screen-aligned
        int slot = bottom ? (left ? 0 : 1) : (left ? 3 : 2);
        if (taken[slot]) return false;
        taken[slot] = true;
        upright.corners[slot] = Vec2(left ? minX : maxX, bottom ? minY : maxY);
        upright.uv[slot] = quad.uv[i];
    }
    // Moving right on screen must move along u, moving down along v, both increasing.
    variant = 0;
    Vec2* uv = upright.uv;
    if (uv[3].x == uv[2].x) {
        variant |= V::TRANSPOSE;
        for (int i = 0; i < 4; ++i) uv[i] = Vec2(uv[i].y, uv[i].x);
    }
    if (uv[2].x < uv[3].x) {
        variant |= V::FLIP_U;
        for (int i = 0; i < 4; ++i) uv[i].x = 1 - uv[i].x;
    }
    if (uv[0].y < uv[3].y) {
        variant |= V::FLIP_V;
        for (int i = 0; i < 4; ++i) uv[i].y = 1 - uv[i].y;
    }
    quad = upright;
    return true;
}

}  // namespace engine
