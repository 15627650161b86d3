/*
 * Turns a fighter's position, scale and direction into hit rectangles and launch points. Attack
 * shapes and points are raised above the position by 32 times the scale in use, and the rectangles
 * end in box(), which converts a centre into a corner.
 */
#include "game/battle/fighters/HitAreas.h"

engine::Rect HitAreas::square(engine::Vec2 centre, float side) {
    return box(centre, side, side);
}

engine::Rect HitAreas::box(engine::Vec2 centre, float width, float height) {
    return engine::Rect(centre.x - width / 2, centre.y - height / 2, width, height);
}

engine::Rect HitAreas::body(engine::Vec2 pos, float s) {
    return box(engine::Vec2(pos.x, pos.y + 32 * s), 100 * s, 90 * s);
}

std::array<engine::Rect, 2> HitAreas::punch(engine::Vec2 pos, float weightRatio,
                                            engine::Vec2 attDir) {
    // With weightRatio 1, p is 0.75: the near square has side 66 at reach 28.5, the far one side
    // 79.2 at reach 74.1, so the two overlap along attDir.
    auto p = static_cast<float>(weightRatio * 0.2 + 0.55);
    float baseY = pos.y + 32 * p;
    float nearReach = 38 * p;
    engine::Rect nearSquare =
        square(engine::Vec2(pos.x + attDir.x * nearReach, baseY + attDir.y * nearReach), 88 * p);
    auto farSide = static_cast<float>(88 * p * 1.2);
    double farReach = 98.8 * p;
    engine::Vec2 farCentre(static_cast<float>(pos.x + attDir.x * farReach),
                           static_cast<float>(baseY + attDir.y * farReach));
    return {nearSquare, square(farCentre, farSide)};
}

engine::Rect HitAreas::flyKick(engine::Vec2 pos, float s) {
    return square(engine::Vec2(pos.x, pos.y + 32 * s), static_cast<float>(s * 88 * 0.85));
}

engine::Rect HitAreas::spin(engine::Vec2 pos, float weightRatio) {
    // With weightRatio 1, r is 0.85 and the box is about 359 by 344.
    auto r = static_cast<float>(weightRatio * 0.25 + 0.6);
    return box(engine::Vec2(pos.x, pos.y + 32 * r), static_cast<float>(88 * r * 4.8),
               static_cast<float>(88 * r * 4.6));
}

engine::Rect HitAreas::attract(engine::Vec2 pos, float s, int magnetLevel) {
    // The level alone sets the size, 115 x 103.5 at level 0 and 180 x 162 at level 1; s only
    // raises the centre.
    double m = magnetLevel * 0.65 + 1.15;
    return box(engine::Vec2(pos.x, pos.y + 32 * s), static_cast<float>(m * 100),
               static_cast<float>(m * 90));
}

engine::Vec2 HitAreas::tornadoPoint(engine::Vec2 pos, float s, engine::Vec2 attDir) {
    // The launch point lies 1.2 times as far out as throwPoint(), 45.6 against 38 at scale 1.
    float reach = 38 * s;
    return engine::Vec2(static_cast<float>(pos.x + attDir.x * reach * 1.2),
                        static_cast<float>(pos.y + 32 * s + attDir.y * reach * 1.2));
}

engine::Vec2 HitAreas::throwPoint(engine::Vec2 pos, float s, engine::Vec2 dir) {
    float reach = 38 * s;
    return engine::Vec2(pos.x + dir.x * reach, pos.y + 32 * s + dir.y * reach);
}
