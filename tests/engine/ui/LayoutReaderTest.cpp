#include "engine/ui/LayoutReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/ScrollWidget.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiLayer.h"
#include "tests/engine/ui/UiTestArt.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LayoutReader;
using engine::Widget;

class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::registerArt();
        engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures the fixture and is global, so it must not outlive the test.
        engine::setLogSink(nullptr);
        engine::Director::instance().reset();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
    }
    std::vector<std::string> logs_;
};

const char* LOBBY = R"({
  "root": {"type": "panel", "name": "root", "width": 960, "height": 540,
           "backgroundColor": [0, 0, 40, 255], "children": [
    {"type": "image", "name": "logo", "image": "u_icon.png", "x": 480, "y": 400, "tag": 7},
    {"type": "button", "name": "okBtn", "normal": "u_btn.png", "pressed": "u_btn_on.png",
     "title": "OK", "x": 100, "y": 50, "z": 2, "visible": false},
    {"type": "text", "name": "name", "text": "Player", "fontSize": 28, "color": [99, 49, 12],
     "x": 120, "y": 500, "anchorX": 0},
    {"type": "text", "name": "title", "text": "Skills", "outlineColor": [20, 30, 70],
     "outlineWidth": 2},
    {"type": "scroll", "name": "sv", "direction": "horizontal", "width": 300, "height": 100,
     "innerWidth": 600, "children": [
      {"type": "panel", "name": "item", "width": 50, "height": 50, "touchable": true,
       "children": [{"type": "image", "name": "icon", "image": "u_icon.png"}]}]}]}
})";

TEST_F(LayoutReaderTest, BuildsTheWidgetTreeWithItsDefaults) {
    Widget* root = LayoutReader::readData(LOBBY);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(logs_.empty());
    EXPECT_NE(dynamic_cast<engine::PanelWidget*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), engine::Size(960, 540));
    EXPECT_EQ(root->getAnchorPoint(), engine::Vec2(0, 0));

    auto* logo = dynamic_cast<engine::ImageWidget*>(root->findWidget("logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getContentSize(), engine::Size(10, 10));  // the picture's own size
    EXPECT_EQ(logo->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(logo->getTag(), 7);
    EXPECT_FALSE(logo->isTouchEnabled());

    auto* ok = dynamic_cast<engine::ButtonWidget*>(root->findWidget("okBtn"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_FALSE(ok->isVisible());
    EXPECT_EQ(ok->getLocalZOrder(), 2);
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getContentSize(), engine::Size(40, 20));

    auto* name = dynamic_cast<engine::TextWidget*>(root->findWidget("name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "Player");
    EXPECT_FLOAT_EQ(name->getFontSize(), 28);
    EXPECT_EQ(name->getColor(), (engine::Color3B{99, 49, 12}));
    EXPECT_EQ(name->getLabel()->getOutlineWidth(), 0);
    auto* title = dynamic_cast<engine::TextWidget*>(root->findWidget("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getLabel()->getOutlineColor(), (engine::Color3B{20, 30, 70}));
    EXPECT_EQ(title->getLabel()->getOutlineWidth(), 2);
    // A clone (the lobby's item templates) keeps the outline.
    auto* copy = dynamic_cast<engine::TextWidget*>(title->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLabel()->getOutlineColor(), (engine::Color3B{20, 30, 70}));
    EXPECT_EQ(copy->getLabel()->getOutlineWidth(), 2);

    auto* sv = dynamic_cast<engine::ScrollWidget*>(root->findWidget("sv"));
    ASSERT_NE(sv, nullptr);
    EXPECT_EQ(sv->getDirection(), engine::SCROLL_HORIZONTAL);
    EXPECT_EQ(sv->getInnerContainerSize(), engine::Size(600, 100));
    Widget* item = sv->findWidget("item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParent(), sv->getInnerContainer());
    // Lookup is recursive from any level: the icon inside the scrolled item.
    EXPECT_EQ(root->findWidget("icon"), item->findWidget("icon"));
    EXPECT_EQ(root->findWidget("nothing"), nullptr);
}

// Each case breaks the layout at the top: no JSON, no object, no root, or a root with a missing
// type, an unknown type, a bad size or children that are not a list. No part of such a tree is
// returned, and a file that cannot be read ends the same way.
TEST_F(LayoutReaderTest, RefusesWhatIsNotALayoutWithOneLine) {
    const char* cases[] = {"",
                           "[1]",
                           R"({"widgets": {}})",
                           R"({"root": 5})",
                           R"({"root": {"name": "r"}})",
                           R"({"root": {"type": "slider"}})",
                           R"({"root": {"type": "panel", "width": -5}})",
                           R"({"root": {"type": "panel", "children": {}}})"};
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        logs_.clear();
        EXPECT_EQ(LayoutReader::readData(json), nullptr);
        EXPECT_EQ(logs_.size(), 1u);
    }
    logs_.clear();
    EXPECT_EQ(LayoutReader::readFile("no/such/layout.json"), nullptr);
    EXPECT_EQ(logs_.size(), 1u);
}

// A malformed child is left out with one line; its siblings stay.
TEST_F(LayoutReaderTest, SkipsMalformedWidgetsAndKeepsTheirSiblings) {
    const char* cases[] = {
        R"({"type": "image", "name": "bad", "x": "left"})",
        R"({"type": "text", "name": "bad", "hAlign": "middle"})",
        R"({"type": "text", "name": "bad", "outlineWidth": 9})",
        R"({"type": "text", "name": "bad", "outlineColor": [0, 0, 300]})",
        R"({"type": "panel", "name": "bad", "color": [1, 2]})",
        R"({"type": "panel", "name": "bad", "opacity": 300})",
        R"({"type": "button", "name": "bad", "fontSize": 0})",
        R"({"type": "scroll", "name": "bad", "direction": "sideways"})",
        R"({"type": "panel", "name": "bad", "tag": 1.5})",
        R"({"type": "panel", "name": "bad", "visible": 1})",
        R"({"type": "gauge", "name": "bad"})",
        R"(17)",
    };
    for (const char* bad : cases) {
        SCOPED_TRACE(bad);
        logs_.clear();
        std::string json = std::string(R"({"root": {"type": "panel", "children": [)") + bad +
                           R"(, {"type": "panel", "name": "good"}]}})";
        Widget* root = LayoutReader::readData(json);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getChildrenCount(), 1u);
        EXPECT_NE(root->findWidget("good"), nullptr);
        EXPECT_EQ(root->findWidget("bad"), nullptr);
        EXPECT_EQ(logs_.size(), 1u);
    }
}

TEST_F(LayoutReaderTest, UiLayerLoadsALayoutFileThroughTheResourceRoot) {
    testutil::TempDir dir;
    // The resource root is put in front of the plain file name given to the layer, so it needs the
    // closing slash.
    engine::FileUtils::instance().setResourceRoot(dir.path() + "/");
    {
        std::ofstream out(dir.file("panel.json"));
        out << R"({"root": {"type": "panel", "name": "root", "children": [
                   {"type": "button", "name": "okBtn", "normal": "u_btn.png"}]}})";
        ASSERT_TRUE(out.good());
    }
    engine::UiLayer* layer = engine::UiLayer::create();
    layer->setTouchPriority(-21);
    Widget* root = layer->addLayoutFile("panel.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getParent(), layer);
    EXPECT_NE(layer->getWidgetByName("okBtn"), nullptr);
    EXPECT_EQ(layer->addLayoutFile("missing.json"), nullptr);
    // The failed load must leave the layer as it was, with the first layout as its one child.
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    // TearDown() does not restore the resource root, so it is reset here; otherwise later tests
    // would look in a deleted folder.
    engine::FileUtils::instance().reset();
}

TEST_F(LayoutReaderTest, DeepNestingStopsAtTheLimit) {
    std::string json = R"({"root": )";
    // Ten more panels than MAX_DEPTH go past the limit whether or not the root is counted as a
    // level.
    const int levels = LayoutReader::MAX_DEPTH + 10;
    for (int i = 0; i < levels; ++i) json += R"({"type": "panel", "children": [)";
    // Each panel opened above needs its own "]}". This closes the innermost, the loop closes the
    // other levels - 1, and the final brace closes the outer object.
    json += "]}";
    for (int i = 1; i < levels; ++i) json += "]}";
    json += "}";
    Widget* root = LayoutReader::readData(json);
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // Follows the first child down and counts steps, not panels, so the root is depth 0 and a
    // chain of MAX_DEPTH + 1 panels is kept.
    for (const engine::Node* n = root; !n->getChildren().empty(); n = n->getChildren()[0]) ++depth;
    EXPECT_EQ(depth, LayoutReader::MAX_DEPTH);
    // Nine panels lie beyond the limit, yet there is one line: the reader reports the first and
    // does not go into the rest.
    EXPECT_EQ(logs_.size(), 1u);
}

}  // namespace
