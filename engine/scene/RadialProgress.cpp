/*
 * Draws a sprite as a clock wipe. outline builds a polygon from the centre, the twelve o'clock
 * exit point, the corners already passed and the point where the sweep ends; draw splits it into a
 * fan of triangles around the centre and gives each vertex its texture coordinate. Angles run
 * clockwise from straight up throughout.
 */
#include "engine/scene/RadialProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
constexpr float TWO_PI = 6.28318530718f;

// Clockwise angle from straight up, in [0, 2 pi).
float clockAngle(Vec2 d) {
    // The swapped arguments measure from +y towards +x: right gives pi/2, and left gives -pi/2,
    // which wraps to 3 pi/2.
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + TWO_PI : a;
}

// Where the ray from `c` at clock angle `a` leaves the rectangle [0,w] x [0,h].
Vec2 rayExit(Vec2 c, float a, float w, float h) {
    Vec2 d(std::sin(a), std::cos(a));
    // The nearest side ahead wins. Components close to zero are skipped, so a ray parallel to a
    // side is not divided by almost nothing. `c` must lie inside the rectangle, or t could turn
    // negative.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (w - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (h - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return c + d * t;
}
}  // namespace

RadialProgress* RadialProgress::create(Sprite* sprite) {
    auto* r = new RadialProgress();
    r->setSprite(sprite);
    r->autorelease();
    return r;
}

// For a 100 x 100 sprite with a centred midpoint at 25 %, this gives (50,50), (50,100), the corner
// (100,100) and (100,50).
std::vector<Vec2> RadialProgress::outline() const {
    std::vector<Vec2> points;
    if (getPercentage() <= 0) return points;
    Size size = getContentSize();
    float w = size.width, h = size.height;
    Vec2 mid = getMidpoint();
    Vec2 c(std::clamp(mid.x, 0.0f, 1.0f) * w, std::clamp(mid.y, 0.0f, 1.0f) * h);
    float sweep = getPercentage() / 100.0f * TWO_PI;
    points.push_back(c);
    points.push_back(rayExit(c, 0, w, h));
    // Corners in clockwise order from twelve o'clock, each where the sweep passes it.
    struct Corner {
        Vec2 p;
        float a;
    };
    std::vector<Corner> corners;
    for (Vec2 p : {Vec2(w, h), Vec2(w, 0), Vec2(0, 0), Vec2(0, h)}) {
        Vec2 d = p - c;
        // A midpoint placed on a corner has no direction to it.
        if (d.x == 0 && d.y == 0) continue;
        corners.push_back({p, clockAngle(d)});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.a < b.a; });
    for (const Corner& k : corners) {
        // Strict on both ends: a corner at angle 0 is already the twelve o'clock point, and one
        // exactly at the sweep is added as the end point.
        if (k.a > 0 && k.a < sweep) points.push_back(k.p);
    }
    // Stopping just short of a full turn keeps the last point on the left of twelve o'clock, so
    // the fan closes at 100 %.
    points.push_back(rayExit(c, std::min(sweep, TWO_PI - 1e-5f), w, h));
    return points;
}

void RadialProgress::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    Sprite* sprite = getSprite();
    if (!sprite || !sprite->getTexture() || sprite->getTexture()->empty()) return;
    std::vector<Vec2> pts = outline();
    if (pts.size() < 3) return;
    const Texture* tex = sprite->getTexture();
    const Rect& r = sprite->getTextureRect();
    Size size = getContentSize();
    auto uvOf = [&](Vec2 p) {
        return Vec2(
            (r.minX() + p.x / size.width * r.size.width) / float(tex->pixelsWide()),
            (r.minY() + (1 - p.y / size.height) * r.size.height) / float(tex->pixelsHigh()));
    };
    Color4B color = spriteColor(opacity);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        DrawQuad q;
        q.texture = tex;
        q.color = color;
        // Repeating the last point folds the quad into a triangle.
        Vec2 corner[4] = {pts[0], pts[i], pts[i + 1], pts[i + 1]};
        for (int k = 0; k < 4; ++k) {
            q.corners[k] = transform.apply(corner[k]);
            q.uv[k] = uvOf(corner[k]);
        }
        list.add(q);
    }
}

}  // namespace engine
