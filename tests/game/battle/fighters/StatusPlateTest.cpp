#include "game/battle/fighters/StatusPlate.h"

#include <gtest/gtest.h>

#include "engine/scene/ProgressBar.h"
#include "engine/scene/RadialProgress.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "game/battle/fighters/AiPlayer.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

TEST_F(FighterTest, SetGroupBuildsPlateAndRevives) {
    PlayerBase* f = make<AiPlayer>(2);
    const StatusPlate& plate = f->getStatusPlate();
    EXPECT_EQ(f->getGroup(), 2);
    EXPECT_TRUE(f->alive);
    EXPECT_FLOAT_EQ(f->getHp(), 1500);
    ASSERT_NE(plate.plate(), nullptr);
    EXPECT_EQ(plate.plate()->getParent(), f);
    EXPECT_EQ(plate.expRing()->getParent(), f);
    EXPECT_EQ(plate.nameLabel()->getColor(), (engine::Color3B{134, 0, 225}));
    EXPECT_EQ(plate.hpBar()->getParent(), plate.plate());
    EXPECT_EQ(plate.plate()->getPosition(), engine::Vec2(-10, 75));
    // 375 of 1500 is a quarter, which leaves the bar at 75 percent; the mana bar below reaches the
    // same value with 25 of 100.
    f->addHp(-375);
    EXPECT_FLOAT_EQ(plate.hpBar()->getPercentage(), 75);
    f->addMp(-25);
    EXPECT_FLOAT_EQ(plate.mpBar()->getPercentage(), 75);
    f->upgrade();
    EXPECT_EQ(plate.gradeLabel()->getString(), "1");
}

TEST_F(FighterTest, NameIsDrawnOnceIntoASpriteOnThePlate) {
    PlayerBase* f = make<AiPlayer>(1);
    f->setName("Rook");
    const StatusPlate& plate = f->getStatusPlate();
    EXPECT_EQ(f->getName(), "Rook");
    EXPECT_EQ(plate.nameLabel()->getString(), "Rook");
    EXPECT_FALSE(plate.nameLabel()->isVisible());
    ASSERT_NE(plate.nameSprite(), nullptr);
    EXPECT_EQ(plate.nameSprite()->getParent(), plate.plate());
    EXPECT_EQ(plate.nameSprite()->getPosition(), engine::Vec2(87, 37));
    // The negative scale mirrors the drawn name top to bottom, so the sign matters as much as the
    // size.
    EXPECT_FLOAT_EQ(plate.nameSprite()->getScaleY(), -1);
}

// Regrouping restyles the plate: the same ring and plate, once each on the
// fighter, in the new group's look, still showing the bars, grade and name.
TEST_F(FighterTest, SetGroupAgainRestylesThePlateInsteadOfAddingOne) {
    PlayerBase* f = make<AiPlayer>(1);
    f->setName("Rook");
    f->setName("Rook II");
    f->upgrade();
    const StatusPlate& plate = f->getStatusPlate();
    engine::Sprite* oldPlate = plate.plate();
    engine::RadialProgress* oldRing = plate.expRing();
    f->setGroup(2);
    f->addMp(-25);
    int rings = 0, plates = 0;
    for (engine::Node* child : f->getChildren()) {
        if (dynamic_cast<engine::RadialProgress*>(child)) ++rings;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child))
            if (!sprite->getChildren().empty() && sprite->getPosition() == engine::Vec2(-10, 75))
                ++plates;
    }
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(plates, 1);
    EXPECT_EQ(plate.plate(), oldPlate);
    EXPECT_EQ(plate.expRing(), oldRing);
    EXPECT_EQ(plate.nameLabel()->getColor(), (engine::Color3B{134, 0, 225}));
    EXPECT_EQ(plate.nameLabel()->getString(), "Rook II");
    ASSERT_NE(plate.nameSprite(), nullptr);
    int nameSprites = 0;
    for (engine::Node* child : plate.plate()->getChildren())
        if (child->getPosition() == engine::Vec2(87, 37)) ++nameSprites;
    EXPECT_EQ(nameSprites, 1);
    EXPECT_EQ(plate.gradeLabel()->getString(), "1");
    EXPECT_FLOAT_EQ(plate.hpBar()->getPercentage(), 100);
    EXPECT_FLOAT_EQ(plate.mpBar()->getPercentage(), 75);
}

TEST_F(FighterTest, PlateBeforeSetGroupOnlyKeepsTheName) {
    AiPlayer* f = AiPlayer::create();
    hold(f);
    f->setName("Early");  // no plate yet: nothing to draw into
    // Changing mana must not depend on a bar that does not exist yet.
    f->addMp(-10);
    EXPECT_EQ(f->getName(), "Early");
    EXPECT_FALSE(f->getStatusPlate().isBuilt());
    EXPECT_EQ(f->getStatusPlate().nameSprite(), nullptr);
}

TEST_F(FighterTest, PlateGroupsOutsideTheTableTakeTheNearestStyle) {
    struct Case {
        int group;
        engine::Color3B color;
    };
    // -4 lies below the table and takes its first style; 12 lies above it and takes the same black
    // as group 8.
    const Case cases[] = {{-4, {40, 240, 87}}, {8, {0, 0, 0}}, {12, {0, 0, 0}}};
    for (const Case& c : cases) {
        engine::Node* fighter = engine::Node::create();
        // Holds the bare node for as long as the plate hangs from it; the release at the end of
        // the pass balances this.
        fighter->retain();
        StatusPlate plate;
        plate.build(fighter, c.group);
        EXPECT_EQ(plate.nameLabel()->getColor(), c.color) << c.group;
        fighter->release();
    }
}

}  // namespace
