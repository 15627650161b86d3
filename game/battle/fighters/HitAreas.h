#pragma once

#include <array>

#include "engine/base/Geometry.h"

// Where a fighter's attacks reach, from its position and stats. Pure
// geometry: the fighter passes in what it knows. Several products are taken
// in double and narrowed to float at fixed points; those points are part of
// the result (hit tests at rectangle edges depend on them).
class HitAreas {
public:
    // Square of side `side` centred at `centre`.
    static engine::Rect square(engine::Vec2 centre, float side);
    // Centred box of the given size.
    static engine::Rect box(engine::Vec2 centre, float width, float height);

    // The defender's box: centre (x, y + 32 s), 100 s x 90 s.
    static engine::Rect body(engine::Vec2 pos, float bodyScale);
    // The two punch squares, near one first; they grow with the weight ratio.
    static std::array<engine::Rect, 2> punch(engine::Vec2 pos, float weightRatio,
                                             engine::Vec2 attDir);
    static engine::Rect flyKick(engine::Vec2 pos, float bodyScale);
    static engine::Rect spin(engine::Vec2 pos, float weightRatio);
    static engine::Rect attract(engine::Vec2 pos, float bodyScale, int magnetLevel);
    // Where a tornado is launched, ahead of the fighter along attDir.
    static engine::Vec2 tornadoPoint(engine::Vec2 pos, float bodyScale, engine::Vec2 attDir);
    // Where a hammer or bomb leaves the hand, along `dir`.
    static engine::Vec2 throwPoint(engine::Vec2 pos, float bodyScale, engine::Vec2 dir);
};
