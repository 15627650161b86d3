/*
 * Checks the numbers a fighter derives from weight, talents, skills and experience. STAT_CASES
 * feeds a parameterised fixture that sets the battle type, makes a fighter of the wanted class and
 * calls addWeight(), which recomputes size, health limit and attack together. The other tests
 * change a public field or call one method and read the result back through the getters. The
 * battle type lives in the shared profile, so the base fixture sets it back to single after each
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ProgressBar.h"
#include "engine/scene/RadialProgress.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/scene/TextLabel.h"
#include "game/battle/fighters/AiPlayer.h"
#include "game/battle/fighters/AiPlayer1.h"
#include "game/battle/fighters/Player.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

// Stands for a class in the table, since a type cannot be stored in a row; makeKind() turns it
// back into one.
enum class Kind { HERO, AI, AI1 };

struct StatCase {
    Kind kind;
    BATTLETYPE battle;
    int weight;
    // Fractions of the base value at weight 0: 0.1 adds 150 to the 1500 health at any weight, and
    // 0.08 adds 28 to the 350 attack before the class factor.
    float attTech, hpTech;
    // Expected results. The ratio is weight / 3000, at most 1; scale is 0.5 + 0.35 * ratio, health
    // 1500 + 6500 * ratio, and attack (350 + 200 * ratio) times the class factor. A hero of weight
    // 1500 gets 0.5, 0.675, 4750 and 450 * 1.5 = 675.
    float weightRatio, bodyScale, hpLmt, att;
};

// att is the stored attack: the base input times the class factor (hero 1.5,
// computer fighters 3 in multi battles).
const StatCase STAT_CASES[] = {
    {Kind::AI, BATTLE_SINGLE, 0, 0, 0, 0.0f, 0.5f, 1500, 350},
    {Kind::AI, BATTLE_MULTI, 0, 0, 0, 0.0f, 0.5f, 1500, 1050},
    {Kind::AI1, BATTLE_MULTI, 0, 0, 0, 0.0f, 0.5f, 1500, 1050},
    {Kind::HERO, BATTLE_SINGLE, 0, 0, 0, 0.0f, 0.5f, 1500, 525},
    {Kind::HERO, BATTLE_MULTI, 0, 0, 0, 0.0f, 0.5f, 1500, 525},
    {Kind::AI, BATTLE_SINGLE, 1500, 0, 0, 0.5f, 0.675f, 4750, 450},
    {Kind::AI, BATTLE_MULTI, 1500, 0, 0, 0.5f, 0.675f, 4750, 1350},
    {Kind::HERO, BATTLE_SINGLE, 1500, 0, 0, 0.5f, 0.675f, 4750, 675},
    {Kind::HERO, BATTLE_MULTI, 1500, 0, 0, 0.5f, 0.675f, 4750, 675},
    {Kind::AI, BATTLE_SINGLE, 3000, 0, 0, 1.0f, 0.85f, 8000, 550},
    {Kind::AI1, BATTLE_MULTI, 3000, 0, 0, 1.0f, 0.85f, 8000, 1650},
    {Kind::HERO, BATTLE_SINGLE, 3000, 0, 0, 1.0f, 0.85f, 8000, 825},
    {Kind::HERO, BATTLE_MULTI, 3000, 0, 0, 1.0f, 0.85f, 8000, 825},
    // Above 3000 the ratio is capped.
    {Kind::AI, BATTLE_SINGLE, 4200, 0, 0, 1.0f, 0.85f, 8000, 550},
    // Talents scale only the weight-independent parts: 2 attack and 2 health levels.
    {Kind::AI, BATTLE_SINGLE, 3000, 0.08f, 0.1f, 1.0f, 0.85f, 8150, 578},
    {Kind::HERO, BATTLE_MULTI, 0, 0.08f, 0.1f, 0.0f, 0.5f, 1650, 567},
};

class PlayerBaseStatsTest : public FighterTest, public ::testing::WithParamInterface<StatCase> {
protected:
    PlayerBase* makeKind(Kind kind) {
        switch (kind) {
            case Kind::HERO:
                return make<Player>();
            case Kind::AI:
                return make<AiPlayer>();
            case Kind::AI1:
                return make<AiPlayer1>();
        }
        // Reached only by a value outside the enum; it gives every path a return value.
        return nullptr;
    }
};

TEST_P(PlayerBaseStatsTest, WeightSetsSizeHealthLimitAndAttack) {
    const StatCase& c = GetParam();
    // Set before the fighter exists, so that its creation and the later recomputation see the same
    // battle type.
    testProfile()->setBattleType(c.battle);
    PlayerBase* f = makeKind(c.kind);
    f->attTech = c.attTech;
    f->hpTech = c.hpTech;
    // Needed even for a weight of 0: the talents were written as plain fields and count only once
    // the stats are recomputed.
    f->addWeight(c.weight);

    EXPECT_FLOAT_EQ(f->weightRatio, c.weightRatio);
    EXPECT_FLOAT_EQ(f->bodyScale, c.bodyScale);
    EXPECT_NEAR(f->getHpLmt(), c.hpLmt, 0.01);
    EXPECT_NEAR(f->att, c.att, 0.01);
    EXPECT_FLOAT_EQ(f->shadow->getScale(), c.bodyScale + 0.25f);
    // Only the vertical scale is compared, because the horizontal one may be negative to mirror a
    // part.
    for (engine::Node* part : std::initializer_list<engine::Node*>{f->upArmature, f->downArmature,
                                                                   f->dirBatch, f->allArmature})
        EXPECT_FLOAT_EQ(part->getScaleY(), c.bodyScale);
}

std::string statCaseName(const ::testing::TestParamInfo<StatCase>& info) {
    const StatCase& c = info.param;
    const char* kind = c.kind == Kind::HERO ? "Hero" : c.kind == Kind::AI ? "Ai" : "Ai1";
    std::string name = std::string(kind) + (c.battle == BATTLE_MULTI ? "Multi" : "Single") + "W" +
                       std::to_string(c.weight);
    if (c.attTech != 0 || c.hpTech != 0) name += "WithTalents";
    // Test names must be unique and free of punctuation. The index takes care of rows that would
    // otherwise share a name, as in AiSingleW3000WithTalents_14.
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Weights, PlayerBaseStatsTest, ::testing::ValuesIn(STAT_CASES),
                         statCaseName);

TEST_F(FighterTest, DropRatioFollowsBattleType) {
    EXPECT_FLOAT_EQ(make<AiPlayer>()->dropRatio, 0.35f);
    // Switched before the second fighter is made, since the ratio is read from a fresh fighter.
    testProfile()->setBattleType(BATTLE_MULTI);
    EXPECT_FLOAT_EQ(make<AiPlayer1>()->dropRatio, 0.5f);
}

TEST_F(FighterTest, WalkingSpeedIsSixForHeroAndComputerFightersFourForTheBase) {
    EXPECT_FLOAT_EQ(make<PlayerBase>()->getMoveSpd(), 4);
    EXPECT_FLOAT_EQ(make<Player>()->getMoveSpd(), 6);
    EXPECT_FLOAT_EQ(make<AiPlayer>()->getMoveSpd(), 6);
    EXPECT_FLOAT_EQ(make<AiPlayer1>()->getMoveSpd(), 6);
}

TEST_F(FighterTest, SpeedBoostAndParryScaleTheWalk) {
    PlayerBase* f = make<AiPlayer>();
    // Level 2 gives 1.5 times the speed while hitSpeedUp is set: 6 * 1.5 = 9. Parrying multiplies
    // by 0.4, with the boost (3.6) or without it (2.4).
    f->skillLvl[5] = 2;
    f->hitSpeedUp = true;
    EXPECT_FLOAT_EQ(f->getMoveSpd(), 9);
    f->parrying = true;
    EXPECT_FLOAT_EQ(f->getMoveSpd(), 3.6f);
    f->hitSpeedUp = false;
    EXPECT_FLOAT_EQ(f->getMoveSpd(), 2.4f);
}

TEST_F(FighterTest, SuperCritRaisesAttackValue) {
    for (PlayerBase* f :
         {static_cast<PlayerBase*>(make<AiPlayer>()), static_cast<PlayerBase*>(make<Player>())}) {
        f->skillLvl[7] = 3;
        // Level 3 multiplies by 1.6 inside getAtt(); the stored att stays as it was.
        EXPECT_NEAR(f->getAtt(), 1.6 * f->att, 1e-3);
    }
}

TEST_F(FighterTest, ManaLimitAddsEnergyBoostAndTalentAndCapsMana) {
    PlayerBase* f = make<AiPlayer>();
    // Level 2 adds 50 to the base limit of 100, and the talent below adds its 10 points directly.
    f->skillLvl[6] = 2;
    EXPECT_FLOAT_EQ(f->getMpLmt(), 150);
    f->addMp(1000);
    EXPECT_FLOAT_EQ(f->getMp(), 150);
    f->mpTech = 10;
    EXPECT_FLOAT_EQ(f->getMpLmt(), 160);
    f->addMp(-200);
    EXPECT_FLOAT_EQ(f->getMp(), -50);  // spending is checked by the actions, not here
}

TEST_F(FighterTest, BodyRectangleScalesWithBody) {
    PlayerBase* f = make<AiPlayer>();
    f->setPosition(1000, 500);
    ASSERT_FLOAT_EQ(f->bodyScale, 0.5f);
    engine::Rect r = f->getBodyRect();
    EXPECT_FLOAT_EQ(r.minX(), 975);
    EXPECT_FLOAT_EQ(r.maxX(), 1025);
    EXPECT_FLOAT_EQ(r.minY(), 493.5f);
    EXPECT_FLOAT_EQ(r.maxY(), 538.5f);
}

TEST_F(FighterTest, IndexTruncatesPositionToCell) {
    PlayerBase* f = make<AiPlayer>();
    // Cells are 60 pixels wide: 119.9 / 60 is cut to 1, while 60 already belongs to cell 1. 2879
    // is the last pixel of row 47.
    f->setPosition(119.9f, 60);
    EXPECT_EQ(f->getIndex(), engine::Vec2(1, 1));
    f->setPosition(59.99f, 2879);
    EXPECT_EQ(f->getIndex(), engine::Vec2(0, 47));
}

TEST_F(FighterTest, GrowthHealsAndGivesExperience) {
    PlayerBase* f = make<AiPlayer>();
    // Leaves room below the limit, so that the healing is not cut off by it.
    f->addHp(-1000);
    float hp = f->getHp();
    f->addWeight(1);  // a mushroom: limit +6500/3000, heal 2.5 times that
    // 6500 / 3000 = 2.1667 more health at most, and 2.5 times that, 5.4167, is healed.
    EXPECT_NEAR(f->getHpLmt(), 1502.1667, 1e-3);
    EXPECT_NEAR(f->getHp(), hp + 5.4167, 1e-3);
    EXPECT_EQ(f->exp, 1);
    f->addWeight(80);  // a gem: heal 1.25 times the growth, 5 experience
    EXPECT_EQ(f->exp, 6);
    EXPECT_EQ(f->weight, 81);
}

TEST_F(FighterTest, ExperienceRaisesOneLevelPerCall) {
    PlayerBase* f = make<AiPlayer>();
    f->exp = 40;
    // The first level costs 44: 40 + 5 - 44 leaves 1. The second costs 88.
    f->addExp(5);
    EXPECT_EQ(f->grade, 1);
    EXPECT_EQ(f->exp, 1);
    EXPECT_FLOAT_EQ(f->getStatusPlate().expRing()->getPercentage(), 1);  // int(1 / 88 * 100)
    f->addExp(400);  // surplus waits for the next call
    EXPECT_EQ(f->grade, 2);
    EXPECT_EQ(f->exp, 401 - 88);
}

TEST_F(FighterTest, ReviveRestoresFullHealthAndManaAtCellCentre) {
    PlayerBase* f = make<AiPlayer>();
    f->addWeight(1500);
    f->addHp(-3000);
    f->addMp(-70);
    f->knockedDown = f->rolling = f->parrying = true;
    f->recentAttackers = {3, 4};
    // Weight is kept, so health fills up to the limit of the grown fighter, 4750, and not to that
    // of a new one.
    f->revive();
    EXPECT_TRUE(f->alive);
    EXPECT_FALSE(f->knockedDown || f->rolling || f->parrying);
    EXPECT_FLOAT_EQ(f->getHp(), f->getHpLmt());
    EXPECT_FLOAT_EQ(f->getMp(), f->getMpLmt());
    EXPECT_EQ(f->weight, 1500);
    EXPECT_TRUE(f->recentAttackers.empty());
    EXPECT_EQ(f->targetId, -1);
    EXPECT_EQ(f->moveDir, engine::Vec2(0, -1));
    engine::Vec2 p = f->getPosition();
    // A cell centre lies 30 pixels into its 60 pixel cell on both axes.
    EXPECT_EQ(static_cast<int>(p.x) % 60, 30);
    EXPECT_EQ(static_cast<int>(p.y) % 60, 30);
    // Positive again: a fighter facing down is not mirrored.
    EXPECT_FLOAT_EQ(f->downArmature->getScaleX(), f->bodyScale);
}

}  // namespace
