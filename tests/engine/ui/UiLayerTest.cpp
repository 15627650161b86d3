#include "engine/ui/UiLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/ScrollWidget.h"
#include "engine/ui/TextWidget.h"
#include "tests/engine/ui/UiTestArt.h"

namespace {

using engine::ButtonWidget;
using engine::UiLayer;
using engine::Vec2;
using engine::Widget;

// Two overlapping buttons on a panel, a scroll view of 100 x 100 at (300, 0)
// holding a 50 x 50 item at (0, 50) and one at (150, 50), outside the view.
const char* LAYOUT = R"({"root": {"type": "panel", "name": "root", "width": 960, "height": 540,
  "children": [
    {"type": "button", "name": "under", "normal": "u_btn.png", "x": 100, "y": 100},
    {"type": "button", "name": "over", "normal": "u_btn.png", "pressed": "u_btn_on.png",
     "x": 110, "y": 100},
    {"type": "panel", "name": "hidden", "visible": false, "children": [
      {"type": "button", "name": "ghost", "normal": "u_btn.png", "x": 500, "y": 300}]},
    {"type": "image", "name": "plain", "image": "u_icon.png", "x": 700, "y": 300},
    {"type": "scroll", "name": "sv", "x": 300, "width": 100, "height": 100,
     "direction": "horizontal", "innerWidth": 250, "children": [
      {"type": "panel", "name": "item1", "x": 0, "y": 50, "width": 50, "height": 50,
       "touchable": true},
      {"type": "panel", "name": "item2", "x": 150, "y": 50, "width": 50, "height": 50,
       "touchable": true}]}]}})";

class UiLayerTest : public ::testing::Test {
protected:
    // The frames are registered before the layout is read, because the layout names its pictures
    // and a button takes its size from its frame: 40 x 20 for "u_btn.png".
    void SetUp() override {
        texture_ = uitest::registerArt();
        scene_ = engine::Scene::create();
        driver_.runScene(scene_);
        layer_ = UiLayer::create();
        root_ = engine::LayoutReader::readData(LAYOUT);
        ASSERT_NE(root_, nullptr);
        layer_->addWidget(root_);
        scene_->addChild(layer_);
        for (const char* name : {"under", "over", "ghost", "plain", "sv", "item1", "item2"})
            record(name);
    }
    // The director and the frame cache are shared by the whole test program, so both are emptied
    // here; otherwise the next test would start with this one's scene and frames.
    void TearDown() override {
        engine::Director::instance().reset();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
    }
    // Hidden and untouchable widgets get a handler too, so a touch that reached one by mistake
    // would show up in fired_. The name is captured by value because the handler outlives this
    // call.
    void record(const std::string& name) {
        Widget* w = layer_->getWidgetByName(name);
        ASSERT_NE(w, nullptr) << name;
        w->setTouchEndHandler([this, name](Widget*) { fired_.push_back(name); });
    }
    // Press and release at the same point with no move between them, so a scroll view has nothing
    // to take for a drag.
    void tap(Vec2 p) {
        driver_.touchBegan(p);
        driver_.touchEnded(p);
    }

    engine::HeadlessDriver driver_;
    engine::Texture* texture_ = nullptr;
    engine::Scene* scene_ = nullptr;
    UiLayer* layer_ = nullptr;
    Widget* root_ = nullptr;
    std::vector<std::string> fired_;
};

// The fixture's buttons are centred on their positions and overlap between x 90 and 120, where the
// one later in the layout wins. The scroll view covers x 300..400, so item1 lies at 300..350 and
// item2 at 450..500, both at y 50..100.
TEST_F(UiLayerTest, TapReachesTheTopmostTouchableShownWidget) {
    struct Case {
        Vec2 point;
        const char* fired;  // "" for none
    };
    // "under" spans x 80..120, "over" 90..130 (y 90..110).
    const Case cases[] = {
        {{85, 100}, "under"}, {{100, 100}, "over"}, {{130, 110}, "over"},  // edges count
        {{500, 300}, ""},                                                  // hidden parent
        {{700, 300}, ""},                                                  // not touchable
        {{325, 75}, "item1"}, {{375, 75}, "sv"},                           // view, no item
        {{460, 75}, ""},  // item2 lies there but outside the view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fired) + " at " + std::to_string(c.point.x));
        // The cases share one tree and one list, so names left from the previous case have to go
        // first.
        fired_.clear();
        tap(c.point);
        EXPECT_EQ(fired_,
                  *c.fired ? std::vector<std::string>{c.fired} : std::vector<std::string>{});
    }
}

TEST_F(UiLayerTest, ReleaseOutsideDoesNothingAndPressShowsThePressedPicture) {
    auto* over = static_cast<ButtonWidget*>(layer_->getWidgetByName("over"));
    // x 120 lies on the right edge of "under" as well as inside "over", so the press also depends
    // on the topmost button winning.
    driver_.touchBegan({120, 100});
    EXPECT_TRUE(over->isPressed());
    engine::DrawList list;
    over->visit(list, engine::Affine::identity(), 255);
    ASSERT_EQ(list.size(), 1u);
    // The pressed frame starts at pixel row 20 of a 100-pixel texture, hence 20 / 100 = 0.2. The
    // normal frame starts at row 0 and would give 0 here.
    EXPECT_FLOAT_EQ(list.quads()[0].uv[3].y, 0.2f);  // top row of "u_btn_on.png"
    // Leaving the button drops the pressed state, but the button keeps following the touch, which
    // is why sliding back in can still count further down.
    driver_.touchMoved({200, 200});
    EXPECT_FALSE(over->isPressed());
    driver_.touchEnded({200, 200});
    EXPECT_TRUE(fired_.empty());
    // Sliding back in before the release still counts.
    driver_.touchBegan({120, 100});
    driver_.touchMoved({200, 200});
    driver_.touchMoved({121, 101});
    driver_.touchEnded({121, 101});
    EXPECT_EQ(fired_, std::vector<std::string>{"over"});
}

// A lower-priority receiver under the layout sees only what no widget took.
TEST_F(UiLayerTest, UnclaimedTouchesPassOnAndPriorityOrdersLayers) {
    struct Catcher : engine::Layer {
        int began = 0;
        // Counts the touch and claims it, so a count of 0 means that the touch was never offered
        // to this layer.
        bool onTouchBegan(engine::Touch*) override { return ++began, true; }
    };
    auto* catcher = new Catcher();
    catcher->autorelease();
    catcher->setTouchEnabled(true);
    // A larger number is asked later, which puts the catcher behind the widget layer.
    catcher->setTouchPriority(5);
    scene_->addChild(catcher);
    tap({100, 100});
    EXPECT_EQ(catcher->began, 0);
    // "plain" has a touch handler but is not touchable, so the touch goes through it, and the
    // panel behind it does not hold it either.
    tap({700, 300});
    EXPECT_EQ(catcher->began, 1);

    // A second layer with a lower priority number is asked first and swallows.
    UiLayer* panel = UiLayer::create();
    panel->setTouchPriority(-21);
    ButtonWidget* cover = ButtonWidget::create("u_btn.png");
    // The same centre as "under", so at x 100 three buttons lie on top of each other in two
    // layers, and the layer priority has to decide between them.
    cover->setPosition(100, 100);
    bool coverFired = false;
    cover->setTouchEndHandler([&](Widget*) { coverFired = true; });
    panel->addWidget(cover);
    scene_->addChild(panel);
    fired_.clear();
    tap({100, 100});
    EXPECT_TRUE(coverFired);
    EXPECT_TRUE(fired_.empty());
}

// Removing the layer from inside a handler takes away the tree that is still delivering the touch.
// The handler also clears itself and only then reads layer_ through its captured this, so the
// widget has to keep the running function alive until it returns.
TEST_F(UiLayerTest, HandlerMayRemoveTheLayerOrReplaceItself) {
    Widget* over = layer_->getWidgetByName("over");
    int calls = 0;
    over->setTouchEndHandler([&](Widget* w) {
        ++calls;
        w->setTouchEndHandler(nullptr);
        layer_->removeFromParent();
    });
    tap({120, 100});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // With the layer gone from the scene nothing receives this tap, so the count stays at 1.
    tap({120, 100});
    EXPECT_EQ(calls, 1);
}

// Horizontal range of the container: view width 100 minus inner width 250 gives -150 at the far
// left, and 0 is the other end. Its height equals the view's, so y stays 0.
TEST_F(UiLayerTest, DraggingScrollsClampedAndCancelsThePress) {
    auto* sv = static_cast<engine::ScrollWidget*>(layer_->getWidgetByName("sv"));
    EXPECT_EQ(sv->getInnerPosition(), Vec2(0, 0));
    driver_.touchBegan({325, 75});
    driver_.touchMoved({320, 90});  // 5 left (the vertical part is ignored)
    EXPECT_EQ(sv->getInnerPosition(), Vec2(-5, 0));
    // The finger moves 220 further left, which would put the container at -225 without the limit.
    driver_.touchMoved({100, 90});  // far left: stops at 100 - 250
    EXPECT_EQ(sv->getInnerPosition(), Vec2(-150, 0));
    driver_.touchEnded({100, 90});
    // The touch began on item1, yet neither item1 nor the scroll view fires, because the drag has
    // taken the touch over.
    EXPECT_TRUE(fired_.empty());
    // item2 has scrolled into view.
    tap({325, 75});
    // item2 starts at 150 in the container, which now sits at -150, so it covers 300..350 on
    // screen and contains x 325.
    EXPECT_EQ(fired_, std::vector<std::string>{"item2"});
    // A small wobble is still a tap.
    fired_.clear();
    driver_.touchBegan({325, 75});
    // Three units of movement do not cancel the press. Even if the content followed the finger,
    // item2 would cover 303..353 and still contain x 328.
    driver_.touchMoved({328, 75});
    driver_.touchEnded({328, 75});
    EXPECT_EQ(fired_, std::vector<std::string>{"item2"});
}

// The lower limits are view size minus container size: 100 - 300 = -200 and 100 - 250 = -150.
// Starting at y -150 puts the container's top, 250 high, level with the top of the view at 100.
TEST(ScrollWidgetTest, ContainerStartsTopAlignedAndStaysOverTheView) {
    struct Case {
        engine::ScrollDirection direction;
        Vec2 delta, position;
    };
    // View 100 x 100, container 300 x 250: x in -200..0, y in -150..0, start (0, -150).
    const Case cases[] = {
        {engine::SCROLL_VERTICAL, {-50, 40}, {0, -110}},
        {engine::SCROLL_VERTICAL, {0, 500}, {0, 0}},
        {engine::SCROLL_VERTICAL, {0, -10}, {0, -150}},
        {engine::SCROLL_HORIZONTAL, {-50, 40}, {-50, -150}},
        {engine::SCROLL_HORIZONTAL, {-900, 0}, {-200, -150}},
        {engine::SCROLL_HORIZONTAL, {10, 0}, {0, -150}},
        {engine::SCROLL_BOTH, {-50, 40}, {-50, -110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.direction));
        engine::ScrollWidget* sv = engine::ScrollWidget::create();
        sv->setContentSize({100, 100});
        sv->setInnerContainerSize({300, 250});
        sv->setDirection(c.direction);
        EXPECT_EQ(sv->getInnerPosition(), Vec2(0, -150));
        // scrollBy returns the distance really covered, not the one asked for: a delta of 500
        // upwards from -150 stops at 0 and returns 150, and -10 returns 0.
        Vec2 moved = sv->scrollBy(c.delta);
        EXPECT_EQ(sv->getInnerPosition(), c.position);
        EXPECT_EQ(moved, c.position - Vec2(0, -150));
    }
    // There is no fixture here to clean up, so the widgets created in the loop are let go by
    // draining the pool.
    engine::ReleasePool::current().drain();
}

TEST_F(UiLayerTest, ScrollViewClipsWhatLiesOutsideItsView) {
    auto* sv = static_cast<engine::ScrollWidget*>(layer_->getWidgetByName("sv"));
    sv->setInnerPosition({-25, 0});
    engine::ImageWidget* icon = engine::ImageWidget::create("u_icon.png");
    icon->setAnchorPoint({0, 0});
    icon->setPosition(20, 10);  // x 20..30 in the container, -5..5 in the view
    sv->addChild(icon);
    EXPECT_EQ(icon->getParent(), sv->getInnerContainer());
    EXPECT_EQ(sv->getChildByTag(engine::Node::TAG_INVALID), sv->findWidget("item1"));
    engine::DrawList list;
    sv->visit(list, engine::Affine::identity(), 255);
    ASSERT_EQ(list.size(), 1u);  // the panels draw nothing; item2 is out of view
    const engine::DrawQuad& q = list.quads()[0];
    EXPECT_FLOAT_EQ(q.corners[0].x, 300);  // cut at the view's left edge
    EXPECT_FLOAT_EQ(q.corners[1].x, 305);
    EXPECT_FLOAT_EQ(q.uv[0].x, 0.55f);  // the right half of the 10-pixel frame at u 0.5
    EXPECT_FLOAT_EQ(q.uv[1].x, 0.6f);
    EXPECT_EQ(q.clip, 0) << "cut already: nothing left to clip";
}

TEST_F(UiLayerTest, ATurnedQuadAcrossTheViewsEdgeIsClippedByTheBackend) {
    auto* sv = static_cast<engine::ScrollWidget*>(layer_->getWidgetByName("sv"));
    sv->setInnerPosition({-25, 0});
    engine::ImageWidget* icon = engine::ImageWidget::create("u_icon.png");
    icon->setPosition(25, 10);  // centred on the view's left edge
    icon->setRotation(30);
    sv->addChild(icon);
    engine::DrawList list;
    sv->visit(list, engine::Affine::identity(), 255);
    ASSERT_EQ(list.size(), 1u);
    const engine::DrawQuad& q = list.quads()[0];
    ASSERT_NE(q.clip, 0);
    const engine::Rect& clip = list.clipRect(q.clip);
    EXPECT_FLOAT_EQ(clip.minX(), 300);
    EXPECT_FLOAT_EQ(clip.size.width, 100);
    EXPECT_FLOAT_EQ(clip.size.height, 100);
}

TEST_F(UiLayerTest, CloneCopiesPropertiesHandlersAndWidgetChildren) {
    Widget* sv = layer_->getWidgetByName("sv");
    sv->setTag(9);
    Widget* copy = sv->clone();
    // Holds the copy, which has no parent, until the matching release at the end.
    copy->retain();
    EXPECT_EQ(copy->getName(), "sv");
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_EQ(copy->getPosition(), sv->getPosition());
    auto* svCopy = dynamic_cast<engine::ScrollWidget*>(copy);
    ASSERT_NE(svCopy, nullptr);
    EXPECT_EQ(svCopy->getInnerContainerSize(), engine::Size(250, 100));
    Widget* item = copy->findWidget("item1");
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item, sv->findWidget("item1"));
    EXPECT_EQ(item->getParent(), svCopy->getInnerContainer());
    // Calls the handler directly without any touch. The copied closure still holds the fixture and
    // the name "item1", so it writes to the same fired_.
    item->fireTouchEnd();
    EXPECT_EQ(fired_, std::vector<std::string>{"item1"});  // the handler came along

    // A cloned text is independent of its template.
    engine::TextWidget* text = engine::TextWidget::create("5/10", "Arial", 18);
    text->setColor({1, 2, 3});
    // clone() hands back a base pointer; the cast shows that the object behind it has the same
    // concrete type as the original.
    auto* textCopy = dynamic_cast<engine::TextWidget*>(text->clone());
    ASSERT_NE(textCopy, nullptr);
    EXPECT_EQ(textCopy->getText(), "5/10");
    EXPECT_FLOAT_EQ(textCopy->getFontSize(), 18);
    EXPECT_EQ(textCopy->getColor(), (engine::Color3B{1, 2, 3}));
    textCopy->setText("6/10");
    EXPECT_EQ(text->getText(), "5/10");
    // A text widget builds its label itself, so a clone that copied children blindly would end up
    // with two.
    EXPECT_EQ(textCopy->getChildrenCount(), 1u);  // its own label, not a copy of one
    copy->release();
}

}  // namespace
