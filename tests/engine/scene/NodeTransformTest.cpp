/*
 * Compares the transform a node hands its parent with the same matrix worked out from the formula
 * in expected(). The two are compared as raw bytes, so a different rounding or the sign of a zero
 * counts as a failure. One test sets the rotation directly, the other lets an action change it
 * while frames advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/actions/RotateBy.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// The transform as it is defined: cos and sin of the rotation in double,
// narrowed, then scaled, with the anchor shift.
engine::Affine expected(float rotation, float sx, float sy, engine::Vec2 pos, engine::Vec2 ap) {
    double rad = double(rotation) * std::numbers::pi / 180.0;
    float cs = float(std::cos(rad)), sn = float(std::sin(rad));
    engine::Affine t;
    t.a = cs * sx;
    t.b = -sn * sx;
    t.c = sn * sy;
    t.d = cs * sy;
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

bool sameBits(const engine::Affine& x, const engine::Affine& y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(NodeTransform, EqualsTheDefinitionBitForBitAtEveryRotation) {
    engine::Node* node = engine::Node::create();
    node->setContentSize({40, 30});
    node->setAnchorPoint({0.25f, 0.75f});
    node->setPosition(12.5f, -7);
    node->setScaleX(-1.5f);
    node->setScaleY(0.7f);
    // One node takes the whole list in turn, so a transform kept from the previous rotation would
    // fail the next comparison. -0.0f equals 0.0f but has other bits.
    for (float r : {0.0f, 90.0f, -90.0f, 180.0f, 45.0f, 30.5f, -0.0f, 360.0f, 1e-3f, 0.0f}) {
        node->setRotation(r);
        // The anchor in points is 0.25 * 40 = 10 and 0.75 * 30 = 22.5.
        engine::Affine want = expected(r, -1.5f, 0.7f, {12.5f, -7}, {10, 22.5f});
        EXPECT_TRUE(sameBits(node->nodeToParentTransform(), want)) << r;
    }
    engine::ReleasePool::current().drain();
}

TEST(NodeTransform, FollowsARotationAction) {
    engine::HeadlessDriver driver;
    engine::Scene* scene = engine::Scene::create();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    driver.runScene(scene);
    node->runAction(engine::RotateBy::create(1.0f, 90));
    driver.advanceFrames(30);
    float r = node->getRotation();
    EXPECT_TRUE(sameBits(node->nodeToParentTransform(), expected(r, 1, 1, {0, 0}, {0, 0})));
    // At scale 1, b is -sin(r), so -1 means the 30 frames brought the node to 90 degrees.
    EXPECT_NEAR(node->nodeToParentTransform().b, -1, 1e-6);
    engine::Director::instance().reset();
}

}  // namespace
