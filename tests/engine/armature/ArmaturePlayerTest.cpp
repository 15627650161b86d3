/*
 * Plays animations on a node and checks the frame numbers, bone poses, events and quads that
 * result. The set-up registers the "man" skeleton and puts one node of it in a running scene; a
 * test then calls play, draws a number of frames through the director and reads the player or a
 * bone. Playing shows frame 0 at once and each drawn frame moves on by one, so the expected values
 * can be worked out from the keyframes. Tests that count log lines clear the list just before the
 * calls they watch.
 */
#include "engine/armature/ArmaturePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/armature/ArmatureNode.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "tests/engine/armature/ArmatureTestData.h"

namespace {

using engine::ArmatureNode;
using engine::Director;
using engine::MovementEvent;

class ArmaturePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skeleton must be registered before a node is created by its name further down; an
        // unknown name would give an empty node.
        texture_ = armaturetest::registerMan();
        engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        scene_ = engine::Scene::create();
        Director::instance().runWithScene(scene_);
        man_ = ArmatureNode::create("man");
        scene_->addChild(man_);
    }
    void TearDown() override {
        // The sink captures the fixture and must not outlive it.
        engine::setLogSink(nullptr);
        Director::instance().reset();
        engine::ArmatureLibrary::instance().clear();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::FileUtils::instance().clearReports();
    }
    // Time passes only through these calls. The expectations count on one animation frame per
    // call, so frames(3) after a play without blend shows frame 3.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().drawFrame();
    }
    // Needs an armature that has a bone "hip": bonePose gives null for a bone it can't find.
    float hipX() const { return man_->bonePose("hip")->x; }

    engine::Texture* texture_ = nullptr;
    engine::Scene* scene_ = nullptr;
    ArmatureNode* man_ = nullptr;
    std::vector<std::string> logs_;
};

TEST_F(ArmaturePlayerTest, KeyframesInterpolateByFrameAndHoldAtTheEnds) {
    struct Case {
        int frames;
        float x, rotation;
        const char* display;
    };
    // Keyframes at 0 (x 0), 5 (x 50, 90 degrees, new display), 10 (x 100).
    const Case cases[] = {{0, 0, 0, "t_hip.png"},   {1, 10, 18, "t_hip.png"},
                          {4, 40, 72, "t_hip.png"}, {5, 50, 90, "t_arm.png"},
                          {6, 60, 72, "t_arm.png"}, {10, 100, 0, "t_arm.png"}};
    // Between keyframes, x and rotation are linear: frame 4 is 4/5 of the way to frame 5, so x is
    // 40 and rotation 72. The keyframe at 10 gives no rotation and falls back to the default 0, so
    // frame 6 is 1/5 of the way down from 90, again 72. The display is not blended: it changes at
    // frame 5 and holds, since the keyframe at 10 names none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Starts again at frame 0 without a blend, so no case depends on the one before.
        ASSERT_TRUE(man_->player().play("slide", 0));
        frames(c.frames);
        EXPECT_EQ(man_->player().currentFrame(), c.frames);
        EXPECT_NEAR(hipX(), c.x, 1e-3f);
        EXPECT_NEAR(man_->bonePose("hip")->rotation, c.rotation, 1e-3f);
        EXPECT_EQ(man_->bonePose("hip")->display, c.display);
        EXPECT_FLOAT_EQ(man_->bonePose("hip")->y, 30);  // not keyed: the default
    }
}

TEST_F(ArmaturePlayerTest, NonLoopingAnimationLastsItsFrameCountThenCompletesOnce) {
    std::vector<std::pair<MovementEvent, std::string>> events;
    man_->player().setMovementHandler(
        [&](ArmatureNode* a, MovementEvent e, const std::string& name) {
            EXPECT_EQ(a, man_);
            events.emplace_back(e, name);
        });
    man_->player().play("slide", 0);
    // "slide" has 11 frames, numbered 0 to 10. Ten steps reach the last one, which is still shown
    // for its full time; only the eleventh step completes the animation, and the frame number
    // stays at 10.
    frames(10);
    EXPECT_TRUE(man_->player().isPlaying());
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_FALSE(man_->player().isPlaying());
    EXPECT_TRUE(man_->player().isComplete());
    EXPECT_EQ(man_->player().currentFrame(), 10);
    EXPECT_NEAR(hipX(), 100, 1e-3f);
    // Further frames after the end must not send the event again.
    frames(5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(engine::MOVEMENT_COMPLETE, std::string("slide")));
}

TEST_F(ArmaturePlayerTest, LoopFlagFromDataOrForced) {
    struct Case {
        const char* animation;
        int loop;
        bool loops;
    };
    // A loop argument of -1 takes the flag from the data, 0 forces a single run and 1 forces
    // looping. In the data "jump" loops and "slide" doesn't, so both forced cases go against it.
    const Case cases[] = {
        {"jump", -1, true}, {"jump", 0, false}, {"slide", 1, true}, {"slide", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + " " + std::to_string(c.loop));
        int loops = 0, completes = 0;
        // Whatever is not a loop event counts as a completion, so a stray event of another kind
        // would upset the totals too.
        man_->player().setMovementHandler([&](ArmatureNode*, MovementEvent e, const std::string&) {
            (e == engine::MOVEMENT_LOOP_COMPLETE ? loops : completes)++;
        });
        man_->player().play(c.animation, 0, c.loop);
        int count = man_->player().frameCount();
        // Two full rounds and one step. "jump" has 4 frames, so 9 steps wrap at 4 and 8 and end on
        // frame 1 with two loop events. Without looping it stops on frame 3 and the remaining
        // steps do nothing.
        frames(2 * count + 1);
        EXPECT_EQ(man_->player().isLooping(), c.loops);
        EXPECT_EQ(man_->player().isPlaying(), c.loops);
        EXPECT_EQ(loops, c.loops ? 2 : 0);
        EXPECT_EQ(completes, c.loops ? 0 : 1);
        EXPECT_EQ(man_->player().currentFrame(), c.loops ? 1 : count - 1);
    }
}

TEST_F(ArmaturePlayerTest, BlendInMovesFromTheShownPoseWithoutDelayingTheEnd) {
    man_->player().play("slide", 0);
    frames(3);  // hip at x 30
    struct Case {
        int blend;
        std::vector<float> xs;  // after 0, 1, 2 ... frames
    };
    // "hold" keeps x 200 and has a blend of 2 in the data (used for -1).
    const Case cases[] = {{4, {30, 72.5f, 115, 157.5f, 200}}, {-1, {30, 115, 200}}, {0, {200}}};
    // The blend is linear from the pose shown when play is called. With 4 frames the hip covers
    // 200 - 30 = 170 in steps of 42.5, giving 72.5, 115, 157.5 and 200; with the 2 from the data
    // it moves by 85 a step. A blend of 0 shows the new pose at once, before a frame is drawn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        // Brings the hip back to x 30, so each case blends from the same place.
        man_->player().play("slide", 0);
        frames(3);
        man_->player().play("hold", c.blend);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR(hipX(), c.xs[i], 1e-3f) << "frame " << i;
            if (i + 1 < c.xs.size()) frames(1);
        }
    }
    // The blend does not stretch the animation: 6 frames, whatever the blend,
    // and the completed animation shows its own last pose.
    man_->player().play("hold", 10);
    frames(5);
    EXPECT_FALSE(man_->player().isComplete());
    frames(1);
    EXPECT_TRUE(man_->player().isComplete());
    EXPECT_NEAR(hipX(), 200, 1e-3f);
}

TEST_F(ArmaturePlayerTest, PausesWithTheNodeAndWithThePlayer) {
    man_->player().play("slide", 0);
    frames(2);
    // Pausing the node stops its updates but leaves the player's own state alone, so the two
    // pauses have to be checked apart.
    man_->pauseSchedulerAndActions();
    frames(4);
    EXPECT_EQ(man_->player().currentFrame(), 2);
    EXPECT_TRUE(man_->player().isPlaying());  // the node is paused, not the animation
    man_->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(man_->player().currentFrame(), 3);

    man_->player().pause();
    EXPECT_FALSE(man_->player().isPlaying());
    frames(3);
    EXPECT_EQ(man_->player().currentFrame(), 3);
    man_->player().resume();
    frames(1);
    EXPECT_EQ(man_->player().currentFrame(), 4);

    // Out of the running scene the node's schedules are paused as well.
    man_->retain();
    // The false leaves out the clean-up, so the schedules stay with the node, paused, and go on
    // when it is added back. The reference taken above keeps the node alive while it has no
    // parent.
    scene_->removeChild(man_, false);
    frames(3);
    EXPECT_EQ(man_->player().currentFrame(), 4);
    scene_->addChild(man_);
    man_->release();
    frames(1);
    EXPECT_EQ(man_->player().currentFrame(), 5);

    // Removed with clean-up (schedules dropped) and added again, it plays on.
    man_->retain();
    man_->removeFromParent();
    scene_->addChild(man_);
    man_->release();
    frames(1);
    EXPECT_EQ(man_->player().currentFrame(), 6);
}

TEST_F(ArmaturePlayerTest, UnknownAnimationLogsOncePerNameAndChangesNothing) {
    man_->player().play("slide", 0);
    frames(3);
    logs_.clear();
    EXPECT_FALSE(man_->player().play("fly"));
    EXPECT_FALSE(man_->player().play("fly", 1, 1));
    EXPECT_FALSE(man_->player().play("swim"));
    // "man" has three animations, indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(man_->player().playByIndex(3));
    // Another node of the same armature asking again adds nothing.
    ArmatureNode* twin = ArmatureNode::create("man");
    EXPECT_FALSE(twin->player().play("fly"));
    // One line each for "fly", "swim" and the bad index; the repeated "fly" adds none, even with
    // other arguments.
    ASSERT_EQ(logs_.size(), 3u);
    EXPECT_NE(logs_[0].find("\"fly\""), std::string::npos);
    EXPECT_NE(logs_[1].find("\"swim\""), std::string::npos);
    // A refused play must leave the running animation as it was: still "slide" at frame 3, and it
    // moves on with the next frame.
    EXPECT_EQ(man_->player().currentAnimation(), "slide");
    EXPECT_EQ(man_->player().currentFrame(), 3);
    EXPECT_NEAR(hipX(), 30, 1e-3f);
    frames(1);
    EXPECT_EQ(man_->player().currentFrame(), 4);
}

TEST_F(ArmaturePlayerTest, HandlerMayPlayTheNextAnimationOrRemoveTheNode) {
    std::vector<std::string> named;
    man_->player().setMovementHandler("hold",
                                      [&](ArmatureNode* a, MovementEvent, const std::string& n) {
                                          named.push_back(n);
                                          a->player().play("jump", 0);
                                      });
    man_->player().play("hold", 0);
    // "hold" ends on the sixth step, so the handler starts "jump" from inside the player's own
    // update. The player must not go on to finish or advance the animation it has just been given.
    frames(6);
    EXPECT_EQ(named, std::vector<std::string>{"hold"});
    EXPECT_EQ(man_->player().currentAnimation(), "jump");
    EXPECT_EQ(man_->player().currentFrame(), 0);  // started by the handler, not advanced
    EXPECT_TRUE(man_->player().isPlaying());

    // The scene's reference goes with the removal, so man_ is not used again after the frames
    // below.
    man_->player().setMovementHandler(
        [](ArmatureNode* a, MovementEvent, const std::string&) { a->removeFromParent(); });
    frames(4);  // the loop event removes the node inside its own update
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ArmaturePlayerTest, DrawsOneQuadPerShownBoneInZOrderWithCascadedOpacity) {
    man_->setPosition(100, 100);  // anchor (0.5, 0.5) of a 40 x 60 box
    man_->setOpacity(200);
    engine::DrawList list;
    scene_->visit(list, engine::Affine::identity(), 255);
    // Two bones with a display give two quads. They come in order of z, so the arm is drawn before
    // its parent.
    ASSERT_EQ(list.size(), 2u);
    const engine::DrawQuad& arm = list.quads()[0];  // z -1: first
    const engine::DrawQuad& hip = list.quads()[1];
    EXPECT_EQ(hip.texture, texture_);
    // Hip at (20, 30) of the box, box bottom-left at (80, 70): centre (100, 100).
    EXPECT_NEAR(hip.corners[0].x, 95, 1e-3f);
    // The hip's frame is 10 x 20 around (100, 100). Corner 0 is its bottom left, (95, 90), and
    // corner 2 its top right, (105, 110).
    EXPECT_NEAR(hip.corners[0].y, 90, 1e-3f);
    EXPECT_NEAR(hip.corners[2].x, 105, 1e-3f);
    EXPECT_NEAR(hip.corners[2].y, 110, 1e-3f);
    EXPECT_EQ(hip.color.a, 200);
    EXPECT_EQ(arm.color.a, 100);                // 200 * 128 / 255
    EXPECT_NEAR(arm.corners[0].x, 103, 1e-3f);  // 5 right of the hip, 4 wide

    // Mirroring is the node's negative x scale: the arm goes to the left.
    man_->setScaleX(-1);
    // Emptied so that the size and the first quad below belong to the mirrored drawing.
    list.clear();
    scene_->visit(list, engine::Affine::identity(), 255);
    ASSERT_EQ(list.size(), 2u);
    // The arm's centre is now at 95. Corner 0 is still the left edge in the bone's own space,
    // which mirroring puts on the right: 95 + 2 = 97.
    EXPECT_NEAR(list.quads()[0].corners[0].x, 97, 1e-3f);
}

// Without a box the default pose's bounds are the content, shifted to start at (0, 0).
TEST_F(ArmaturePlayerTest, BoxlessArmatureFitsItsDefaultPose) {
    engine::ArmatureLibrary::instance().addArmatureFileFromData("loose", R"({"armatures": [
        {"name": "loose", "bones": [{"name": "a", "display": "t_hip.png", "x": -30, "y": 10},
                                    {"name": "b", "display": "t_arm.png", "x": 20, "y": 50}]}]})");
    ArmatureNode* loose = ArmatureNode::create("loose");
    // Hip 10 x 20 centred on (-30, 10), arm 4 x 8 centred on (20, 50).
    EXPECT_EQ(loose->getContentSize(), engine::Size(57, 54));
    // The hip spans x -35 to -25 and y 0 to 20, the arm x 18 to 22 and y 46 to 54. Together that
    // is 57 wide and 54 high, and shifting by 35 brings the left edge to 0. With the anchor at the
    // corner, the quads below lie directly in content coordinates: the hip starts at (0, 0) and
    // the arm ends at (57, 54).
    loose->setAnchorPoint({0, 0});
    engine::DrawList list;
    loose->visit(list, engine::Affine::identity(), 255);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list.quads()[0].corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(list.quads()[0].corners[0].y, 0, 1e-3f);
    EXPECT_NEAR(list.quads()[1].corners[2].x, 57, 1e-3f);
    EXPECT_NEAR(list.quads()[1].corners[2].y, 54, 1e-3f);
}

// A second look of "man": the same bones, the hip drawn with the arm's frame,
// "slide" only (no "jump", no "hold").
const char* RED_MAN_FILE = R"({"armatures": [{
    "name": "man_red", "box": {"width": 40, "height": 60},
    "bones": [{"name": "hip", "display": "t_arm.png", "x": 20, "y": 30},
              {"name": "arm", "parent": "hip", "z": -1, "display": "t_arm.png", "x": 5}],
    "animations": [{"name": "slide", "frames": 11, "bones": {
        "hip": [{"frame": 0, "x": 0}, {"frame": 10, "x": 100}]}}]}]})";

TEST_F(ArmaturePlayerTest, SwitchingArmatureKeepsTheNodeAndGoesOnWithTheSameAnimation) {
    // Registered under a key of its own, so "man" stays available for switching back.
    engine::ArmatureLibrary::instance().addArmatureFileFromData("red", RED_MAN_FILE);
    man_->setPosition(100, 100);
    man_->setScaleX(-2);
    man_->setOpacity(200);
    int completes = 0;
    man_->player().setMovementHandler(
        "slide", [&](ArmatureNode*, MovementEvent, const std::string&) { ++completes; });
    man_->player().play("slide", 0);
    frames(3);

    ASSERT_TRUE(man_->setArmature("man_red"));
    EXPECT_EQ(man_->getArmatureName(), "man_red");
    EXPECT_EQ(man_->getName(), "man_red");
    EXPECT_EQ(man_->getPosition(), engine::Vec2(100, 100));
    EXPECT_FLOAT_EQ(man_->getScaleX(), -2);
    EXPECT_EQ(man_->getOpacity(), 200);
    EXPECT_EQ(man_->player().currentAnimation(), "slide");
    EXPECT_EQ(man_->player().currentFrame(), 3);
    EXPECT_TRUE(man_->player().isPlaying());
    EXPECT_NEAR(hipX(), 30, 1e-3f);
    // At frame 3 the hip's x is 30 in both armatures; the display is what shows that the new data
    // is in use.
    EXPECT_EQ(man_->bonePose("hip")->display, "t_arm.png");
    engine::DrawList list;
    man_->visit(list, engine::Affine::identity(), 255);
    ASSERT_EQ(list.size(), 2u);
    // The scale of -2 is on x only, so heights are unchanged. A hip still drawn with its old frame
    // would not be 8 high.
    for (const engine::DrawQuad& quad : list.quads())  // both bones in the arm's 4 x 8 frame
        EXPECT_NEAR(std::abs(quad.corners[2].y - quad.corners[0].y), 8, 1e-3f);

    // The switch kept frame 3, so 8 more steps make the 11 that "slide" lasts in either armature.
    frames(8);  // the handler set before the switch still hears the end
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(hipX(), 100, 1e-3f);

    // "man_red" has no "jump": nothing plays then and the default pose shows.
    ASSERT_TRUE(man_->setArmature("man"));
    man_->player().play("jump", 0);
    frames(1);
    ASSERT_TRUE(man_->setArmature("man_red"));
    EXPECT_EQ(man_->player().currentAnimation(), "");
    EXPECT_FALSE(man_->player().isPlaying());
    // 20 is the hip's x in the bone list of "man_red".
    EXPECT_NEAR(hipX(), 20, 1e-3f);
    EXPECT_TRUE(man_->player().play("slide"));
}

TEST_F(ArmaturePlayerTest, SwitchingToAnUnknownArmatureLogsOnceAndChangesNothing) {
    man_->player().play("slide", 0);
    frames(2);
    // Drops what came before, so the count below covers just the two refused switches.
    logs_.clear();
    EXPECT_FALSE(man_->setArmature("ghost"));
    EXPECT_FALSE(man_->setArmature("ghost"));
    EXPECT_EQ(logs_.size(), 1u);
    // The name is looked up before anything is given up: the old armature, its animation and its
    // frame are all still there.
    EXPECT_EQ(man_->getArmatureName(), "man");
    EXPECT_EQ(man_->player().currentAnimation(), "slide");
    EXPECT_EQ(man_->player().currentFrame(), 2);
    EXPECT_EQ(man_->bonePose("hip")->display, "t_hip.png");
}

TEST_F(ArmaturePlayerTest, UnknownArmatureIsAnEmptyNodeThatLogsOnce) {
    logs_.clear();
    ArmatureNode* ghost = ArmatureNode::create("ghost");
    // A second node of the same unknown name adds no line; the report is made once per name, not
    // per node.
    ArmatureNode::create("ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->empty());
    EXPECT_EQ(logs_.size(), 1u);
    // An empty node takes the usual calls: play refuses, a visit draws nothing. Only bonePose
    // returns null, so its callers have to check.
    EXPECT_FALSE(ghost->player().play("slide"));
    EXPECT_EQ(ghost->bonePose("hip"), nullptr);
    engine::DrawList list;
    ghost->visit(list, engine::Affine::identity(), 255);
    EXPECT_EQ(list.size(), 0u);
}

}  // namespace
