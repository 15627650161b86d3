// The contrast meter itself, on scenes whose answer is known: plain text on a
// plain colour, text with an outline, text half under another node.
#include "tests/host/LabelContrast.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"

using engine::Color3B;
using engine::Color4B;

namespace {

constexpr int W = 320, H = 120;

TEST(LabelContrastTest, LuminanceAndRatioFollowTheWcagFormula) {
    EXPECT_DOUBLE_EQ(LabelContrast::luminance(Color3B{0, 0, 0}), 0);
    EXPECT_DOUBLE_EQ(LabelContrast::luminance(Color3B{255, 255, 255}), 1);
    EXPECT_DOUBLE_EQ(LabelContrast::ratio(Color3B{0, 0, 0}, Color3B{255, 255, 255}), 21);
    EXPECT_DOUBLE_EQ(LabelContrast::ratio(Color3B{255, 255, 255}, Color3B{0, 0, 0}), 21);
    // Mid grey #777 on white is the classic 4.48 : 1, just short of 4.5.
    EXPECT_NEAR(LabelContrast::ratio(Color3B{0x77, 0x77, 0x77}, Color3B{255, 255, 255}), 4.48,
                0.01);
}

TEST(LabelContrastTest, MeasuresWhatIsDrawn) {
    struct Case {
        const char* what;
        Color3B text, ground;
        float outline;     // width, dark ink; 0 = none
        float coverShare;  // of the label's width, from its left edge, covered
        double contrast;   // expected, within 5 %
        double visible;    // expected, within 0.08
    };
    const Color3B white{255, 255, 255}, navy{26, 38, 84}, purple{134, 0, 225}, sky{135, 202, 255};
    const Case CASES[] = {
        {"white on navy", white, navy, 0, 0, LabelContrast::ratio(white, navy), 1},
        {"purple on navy", purple, navy, 0, 0, LabelContrast::ratio(purple, navy), 1},
        {"white on sky", white, sky, 0, 0, LabelContrast::ratio(white, sky), 1},
        {"white on sky, outlined", white, sky, 2, 0,
         LabelContrast::ratio(white, engine::TextLabel::outlineFor(white)), 1},
        {"half covered", white, navy, 0, 0.5f, LabelContrast::ratio(white, navy), 0.5},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        engine::OffscreenRenderer renderer(W, H);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(
            engine::ColorLayer::create(Color4B{c.ground.r, c.ground.g, c.ground.b, 255}, W, H));
        engine::TextLabel* label = engine::TextLabel::create("Readable 0/5", "Arial", 28);
        label->setColor(c.text);
        label->setPosition(W / 2.0f, H / 2.0f);
        if (c.outline > 0) label->setOutline(engine::TextLabel::outlineFor(c.text), c.outline);
        scene->addChild(label);
        if (c.coverShare > 0) {
            engine::Size size = label->getContentSize();
            auto* cover =
                engine::ColorLayer::create(Color4B{200, 40, 40, 255}, size.width * c.coverShare, H);
            cover->setPosition(W / 2.0f - size.width / 2, 0);
            scene->addChild(cover);
        }
        std::vector<LabelContrast::Reading> r = LabelContrast::measure(renderer, scene, scene);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].onCanvas);
        EXPECT_NEAR(r[0].contrast, c.contrast, c.contrast * 0.05);
        EXPECT_NEAR(r[0].visible, c.visible, 0.08);
        EXPECT_EQ(r[0].text, "Readable 0/5");
        engine::Director::instance().reset();
    }
}

TEST(LabelContrastTest, HiddenAndEmptyLabelsAreLeftOut) {
    engine::OffscreenRenderer renderer(W, H);
    engine::Scene* scene = engine::Scene::create();
    engine::TextLabel* hidden = engine::TextLabel::create("hidden", "Arial", 20);
    hidden->setVisible(false);
    scene->addChild(hidden);
    scene->addChild(engine::TextLabel::create("", "Arial", 20));
    engine::TextLabel* away = engine::TextLabel::create("away", "Arial", 20);
    away->setPosition(-500, -500);
    scene->addChild(away);
    std::vector<LabelContrast::Reading> r = LabelContrast::measure(renderer, scene, scene);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "away");
    EXPECT_FALSE(r[0].onCanvas);
    engine::Director::instance().reset();
}

}  // namespace
