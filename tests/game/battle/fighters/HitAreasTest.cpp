/*
 * Compares the rectangles and launch points of HitAreas with literal numbers, partly by calling
 * its functions directly and partly through a fighter's getters, which supply position, size and
 * direction. The areas are centred above the fighter's position by 32 pixels times a scale, for
 * example 16 at body scale 0.5.
 */
#include "game/battle/fighters/HitAreas.h"

#include <gtest/gtest.h>

#include "game/battle/fighters/AiPlayer.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

// Coordinates near 1000 carry float rounding of about 0.0001, so exact comparison would be too
// strict.
constexpr float EPS = 1e-3f;

void expectRect(const engine::Rect& r, float cx, float cy, float w, float h, const char* what) {
    EXPECT_NEAR(r.midX(), cx, EPS) << what;
    EXPECT_NEAR(r.midY(), cy, EPS) << what;
    EXPECT_NEAR(r.size.width, w, EPS) << what;
    EXPECT_NEAR(r.size.height, h, EPS) << what;
}

}  // namespace

// The worked example: weight 0 facing right at (1000, 500).
TEST_F(FighterTest, PunchSquaresOfTheWorkedExample) {
    PlayerBase* f = make<AiPlayer>();
    f->setPosition(1000, 500);
    f->attDir = engine::Vec2(1, 0);
    auto rects = f->getAttRect();
    // The centre is 17.6 above the position and 20.9 ahead along attDir. The far square has 1.2
    // times the side: 48.4 * 1.2 = 58.08.
    expectRect(rects[0], 1020.9f, 517.6f, 48.4f, 48.4f, "near square");
    expectRect(rects[1], 1054.34f, 517.6f, 58.08f, 58.08f, "far square");
}

TEST(HitAreas, GrowWithWeightRatioOrBodyScaleAsEachAreaSays) {
    const engine::Vec2 at(1000, 500);
    // Heaviest fighter: weight ratio 1, body scale 0.85; punching up.
    auto punch = HitAreas::punch(at, 1, engine::Vec2(0, 1));
    expectRect(punch[0], 1000, 500 + 24 + 28.5f, 66, 66, "near square, ratio 1");
    expectRect(punch[1], 1000, 524 + 74.1f, 79.2f, 79.2f, "far square, ratio 1");

    struct Case {
        const char* what;
        engine::Rect rect;
        float cx, cy, w, h;
    };
    // The fly kick side is 74.8 times the body scale: 37.4 at 0.5 and 63.58 at 0.85. The spin
    // takes the weight ratio instead and grows from 253.44 to 359.04 wide. Attraction is the 50 by
    // 45 body rectangle times 2.3 without a magnet and times 4.9 at level 2.
    const Case cases[] = {
        {"body at scale 0.5", HitAreas::body(at, 0.5f), 1000, 516, 50, 45},
        {"fly kick at scale 0.5", HitAreas::flyKick(at, 0.5f), 1000, 516, 37.4f, 37.4f},
        {"fly kick at scale 0.85", HitAreas::flyKick(at, 0.85f), 1000, 527.2f, 63.58f, 63.58f},
        {"spin at ratio 0", HitAreas::spin(at, 0), 1000, 519.2f, 253.44f, 242.88f},
        {"spin at ratio 1", HitAreas::spin(at, 1), 1000, 527.2f, 359.04f, 344.08f},
        {"attraction, no magnet", HitAreas::attract(at, 0.5f, 0), 1000, 516, 115, 103.5f},
        {"attraction, magnet 2", HitAreas::attract(at, 0.5f, 2), 1000, 516, 245, 220.5f},
    };
    for (const Case& c : cases) expectRect(c.rect, c.cx, c.cy, c.w, c.h, c.what);
    engine::Rect body = HitAreas::body(at, 0.5f);
    EXPECT_FLOAT_EQ(body.minX(), 975);
    EXPECT_FLOAT_EQ(body.maxX(), 1025);
    EXPECT_FLOAT_EQ(body.minY(), 493.5f);
    EXPECT_FLOAT_EQ(body.maxY(), 538.5f);
}

TEST(HitAreas, LaunchPointsLieAheadOfTheBody) {
    const engine::Vec2 at(1000, 500);
    // Both points start at the body centre, y 516, and go along the given direction: 22.8 for the
    // tornado, 19 for the throw.
    engine::Vec2 tornado = HitAreas::tornadoPoint(at, 0.5f, engine::Vec2(-1, 0));
    EXPECT_NEAR(tornado.x, 1000 - 22.8f, EPS);
    EXPECT_NEAR(tornado.y, 516, EPS);
    engine::Vec2 hand = HitAreas::throwPoint(at, 0.5f, engine::Vec2(0, -1));
    EXPECT_NEAR(hand.x, 1000, EPS);
    EXPECT_NEAR(hand.y, 516 - 19, EPS);
}

// The throw leaves towards the target while there is one, else along the walk.
TEST_F(FighterTest, ThrowPointFollowsTheWalkWithoutATarget) {
    PlayerBase* f = make<AiPlayer>();
    f->setPosition(1000, 500);
    // Differs from moveDir on purpose: a throw along faceDir would start at (1019, 516) and fail
    // both checks.
    f->faceDir = engine::Vec2(1, 0);
    f->moveDir = engine::Vec2(0, 1);
    ASSERT_FALSE(f->isTarget());
    engine::Vec2 p = f->getThrowPoint();
    EXPECT_NEAR(p.x, 1000, EPS);
    EXPECT_NEAR(p.y, 500 + 16 + 19, EPS);
}
