/*
 * Checks the things that lie on the battle map: their type numbers and looks, the conversion
 * between cells and pixels, and the random choices made when stones and mushrooms are created.
 * Cells are 60 pixels wide and high, 64 across and 48 up, and setIndex places an element at a
 * cell's centre while getIndex reads the cell back from its position. Looks and places come from
 * the shared lrand48 sequence, so tests that depend on a draw seed it themselves. Props also own a
 * separate icon sprite, which is run through a headless driver to check its bobbing.
 */
#include "game/battle/effects/items/ElementBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "game/battle/effects/items/Bomb.h"
#include "game/battle/effects/items/Box.h"
#include "game/battle/effects/items/Bubble.h"
#include "game/battle/effects/items/Drumstick.h"
#include "game/battle/effects/items/Grass.h"
#include "game/battle/effects/items/Hammer.h"
#include "game/battle/effects/items/MushRoom.h"
#include "game/battle/effects/items/NoMatch.h"
#include "game/battle/effects/items/Stone.h"
#include "game/battle/effects/items/Wine.h"

namespace {

class ElementTest : public ::testing::Test {
protected:
    // The director is shared between tests, so it is reset before and after each one. The fixed
    // seed makes the random draws in create() repeatable.
    void SetUp() override {
        engine::Director::instance().reset();
        srand48(3);
    }
    // The references taken by keep are given back first, then the director lets go of its scene,
    // and the pool is drained last so that objects waiting there are released before the next
    // test.
    void TearDown() override {
        for (engine::RefCounted* o : held) o->release();
        held.clear();
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
    }
    // Takes an extra reference that TearDown gives back, so the object outlives the scene and
    // driver local to a test. Returns its argument for use inside an expression.
    template <class T>
    T* keep(T* object) {
        object->retain();
        held.push_back(object);
        return object;
    }
    std::vector<engine::RefCounted*> held;
};

}  // namespace

TEST_F(ElementTest, EachClassCarriesItsTypeNumberAndLook) {
    struct Case {
        const char* name;
        std::function<ElementBase*()> create;
        int type;
        float scale;
    };
    // Factories are stored instead of objects, so an element is created inside its own trace scope
    // and a failure names the class.
    const Case cases[] = {
        {"ElementBase", [] { return ElementBase::create(); }, ELEM_NONE, 1},
        {"Bomb", [] { return Bomb::create(); }, ELEM_BOMB, 1},
        {"NoMatch", [] { return NoMatch::create(); }, ELEM_NO_MATCH, 1},
        {"Stone", [] { return Stone::create(); }, ELEM_STONE, 0.7f},
        {"Hammer", [] { return Hammer::create(); }, ELEM_HAMMER, 1},
        {"Wine", [] { return Wine::create(); }, ELEM_WINE, 1},
        {"Box", [] { return Box::create(); }, ELEM_BOX, 1},
        {"Grass", [] { return Grass::create(); }, ELEM_GRASS, 0.83f},
        {"Bubble", [] { return Bubble::create(); }, ELEM_BUBBLE, 1},
        {"Drumstick", [] { return Drumstick::create(); }, ELEM_DRUMSTICK, 1},
        {"MushRoom", [] { return MushRoom::create(); }, ELEM_MUSHROOM, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementBase* e = c.create();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->getType(), c.type);
        EXPECT_FLOAT_EQ(e->getScale(), c.scale);
        // A step result of 0 means the element is not finished, and a control result of 0 means
        // the command was not taken. Plain map elements answer both this way.
        EXPECT_EQ(e->step(1.0f / 30), 0);
        EXPECT_EQ(e->control(1, nullptr), 0);
    }
    EXPECT_EQ(Stone::create()->getAnchorPoint(), engine::Vec2(0.5f, 0.42f));
    EXPECT_EQ(Grass::create()->getAnchorPoint(), engine::Vec2(0.5f, 0.4f));
}

TEST_F(ElementTest, DecorationsCutTheirCellFromTheTerrainSheet) {
    struct Case {
        ElementBase* element;
        float left;
    };
    // The left edges are multiples of the 60-pixel cell: 60 is column 1, 240 column 4, 300 column
    // 5 and 420 column 7, in the sheet's first row.
    const Case cases[] = {{NoMatch::create(), 60},
                          {Wine::create(), 240},
                          {Box::create(), 300},
                          {Bubble::create(), 420}};
    for (const Case& c : cases) {
        auto* sprite = static_cast<engine::Sprite*>(c.element);
        EXPECT_EQ(sprite->getTextureRect(), engine::Rect(c.left, 0, 60, 60))
            << c.element->getType();
        EXPECT_EQ(sprite->getContentSize(), engine::Size(60, 60));
    }
}

TEST_F(ElementTest, CellIndexAndCellCentre) {
    ElementBase* e = ElementBase::create();
    struct Placed {
        int col, row;
        engine::Vec2 centre;
    };
    // A centre is index * 60 + 30, so (63, 47), the last cell of the map, lies at 63 * 60 + 30 =
    // 3810 and 47 * 60 + 30 = 2850.
    for (const Placed& p : {Placed{0, 0, {30, 30}}, Placed{63, 47, {3810, 2850}},
                            Placed{0, 47, {30, 2850}}, Placed{12, 5, {750, 330}}}) {
        e->setIndex(p.col, p.row);
        EXPECT_EQ(e->getPosition(), p.centre);
        EXPECT_EQ(e->getIndex(), engine::Vec2(float(p.col), float(p.row)));
    }
    struct Point {
        engine::Vec2 at;
        engine::Vec2 cell;
    };
    // The points sit just inside cell edges: 59.9 still belongs to column 0 while 60 starts column
    // 1. An x of -30 is -0.5 cells and must give column 0; rounding down would give -1, which is
    // no valid array index.
    for (const Point& p : {Point{{59.9f, 0}, {0, 0}}, Point{{60, 119.9f}, {1, 1}},
                           Point{{3839.9f, 2879.9f}, {63, 47}}, Point{{-30, 30}, {0, 0}}}) {
        e->setPosition(p.at);
        EXPECT_EQ(e->getIndex(), p.cell) << p.at.x << "," << p.at.y;
    }
}

TEST_F(ElementTest, StonesShowTheFirstLookOnEvenDrawsAndTheSecondOnOdd) {
    engine::Texture* sheet = engine::Texture::createBlank("zudang-test", 120, 60);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    // Both frames must be in the cache before a stone is created, since the comparison below is
    // between the stone's frame and the cached one.
    frames.addSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 60, 60)),
                          "zudang1.png");
    frames.addSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(60, 0, 60, 60)),
                          "zudang2.png");
    for (long seed = 1; seed <= 8; ++seed) {
        srand48(seed);
        const char* expected = lrand48() % 2 == 0 ? "zudang1.png" : "zudang2.png";
        // Seeding again rewinds the sequence, so the stone's own draw is the number that has just
        // been used to work out the expected look.
        srand48(seed);
        Stone* stone = Stone::create();
        EXPECT_EQ(stone->getSpriteFrame(), frames.getSpriteFrameByName(expected)) << seed;
    }
}

TEST_F(ElementTest, PropIconJoinsTheParentAndBobsForEver) {
    engine::HeadlessDriver driver;
    engine::Scene* scene = engine::Scene::create();
    driver.runScene(scene);
    // The casts give the list a single element type; Hammer and Bomb derive from Drumstick and
    // inherit its icon handling.
    for (Drumstick* prop : {Drumstick::create(), static_cast<Drumstick*>(Hammer::create()),
                            static_cast<Drumstick*>(Bomb::create())}) {
        keep(prop);
        // The prop needs its parent before setIndex, because placing it is what adds the icon to
        // that same parent.
        scene->addChild(prop);
        prop->setIndex(2, 3);
    }
    ASSERT_EQ(scene->getChildrenCount(), 6u);  // three props, three icons
    Drumstick* stick = static_cast<Drumstick*>(scene->getChildren()[0]);
    engine::Sprite* icon = stick->getIcon();
    EXPECT_EQ(icon->getParent(), scene);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.65f);
    EXPECT_TRUE(stick->isAvailable());
    // Cell (2, 3) has its centre at 2 * 60 + 30 = 150 and 3 * 60 + 30 = 210.
    const engine::Vec2 home(150, 210);
    EXPECT_EQ(icon->getPosition(), home);

    driver.advanceFrames(36);  // 1.2 s up
    EXPECT_NEAR(icon->getPositionY(), home.y + 8, 0.01);
    driver.advanceFrames(36);  // 1.2 s down
    EXPECT_NEAR(icon->getPositionY(), home.y, 0.01);
    driver.advanceFrames(18);  // and again
    // Half of the 1.2 s rise gives half of the 8 pixels, which shows that the motion is even and
    // that the cycle has started over.
    EXPECT_NEAR(icon->getPositionY(), home.y + 4, 0.01);
    EXPECT_FLOAT_EQ(icon->getPositionX(), home.x);

    // Placing again restarts the bobbing from the new cell instead of adding a second one.
    stick->setIndex(4, 4);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(icon->getPosition(), engine::Vec2(270, 270));
    EXPECT_EQ(icon->getParent(), scene);
}

TEST_F(ElementTest, MushroomsLandOnWholePixelsInsideTheBorder) {
    for (long seed : {1L, 2L, 99L}) {
        srand48(seed);
        for (int i = 0; i < 500; ++i) {
            MushRoom* m = MushRoom::create();
            engine::Vec2 p = m->getPosition();
            // The bounds keep one cell free on every side: x runs from 60 to 3840 - 60 - 1 = 3779
            // and y from 60 to 2880 - 60 - 1 = 2819.
            ASSERT_TRUE(p.x >= 60 && p.x <= 3779 && p.y >= 60 && p.y <= 2819) << p.x << "," << p.y;
            ASSERT_EQ(p.x, float(int(p.x)));
            ASSERT_EQ(p.y, float(int(p.y)));
            EXPECT_EQ(m->getAttractedBy(), nullptr);
        }
    }
}
