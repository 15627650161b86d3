/*
 * Checks how a fighter grows: weight raises the health limit and gives experience, experience
 * raises the grade, and each grade may bring a skill. Learnt skills and props in turn decide which
 * action sits in the fighter's second and third slots. Most tests build a computer fighter and
 * call these steps directly; the last one checks the draw table without a fighter.
 */
#include "game/battle/fighters/FighterGrowth.h"

#include <gtest/gtest.h>

#include <set>

#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/actions/UseType.h"
#include "game/battle/fighters/AiPlayer.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

namespace {

TEST_F(FighterTest, WeightGainHealsByItsLimitGrowthAndGivesExperience) {
    struct Case {
        const char* name;
        int startWeight;
        int n;
        float limitGain;
        float heal;
        int exp;
    };
    // Below the cap each point of weight adds 6500 / 3000 to the limit, so 80 points add 173.333.
    // The heal is 2.5 times that gain for the small amounts but 1.25 times for 80, giving 216.667.
    // A loss lowers the limit and takes no health.
    const Case cases[] = {
        {"mushroom at 0", 0, 1, 6500.0f / 3000, 2.5f * 6500 / 3000, 1},
        {"mushroom of 3", 0, 3, 3 * 6500.0f / 3000, 7.5f * 6500 / 3000, 3},
        {"gem of 80", 0, 80, 173.333f, 216.667f, 5},
        {"gem at the cap", 3000, 80, 0, 0, 5},
        {"mushroom at the cap", 3000, 2, 0, 0, 2},
        {"revive's recompute", 100, 0, 0, 0, 0},
        {"loss at death", 100, -35, -75.833f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerBase* f = make<AiPlayer>();
        f->addWeight(c.startWeight);
        // Makes room for the heal, which the health limit could otherwise cut short.
        f->addHp(-1400);
        // The starting weight has already given experience, so the count begins again here.
        f->exp = 0;
        float limit = f->getHpLmt(), hp = f->getHp();
        f->addWeight(c.n);
        // Weight itself may pass 3000: 3080 is expected, though the limit no longer grows.
        EXPECT_EQ(f->weight, c.startWeight + c.n);
        EXPECT_NEAR(f->getHpLmt() - limit, c.limitGain, 1e-2);
        EXPECT_NEAR(f->getHp() - hp, c.heal, 1e-2);
        EXPECT_EQ(f->exp, c.exp);
    }
}

TEST_F(FighterTest, LevelUpsOfferSkillsUntilFiveWereGiven) {
    PlayerBase* f = make<AiPlayer>();
    f->setFirstSkill(0);
    EXPECT_EQ(f->skillCnt, 1);
    // Summing levels works whichever skills were picked, even if one was raised twice.
    auto levels = [f] {
        int sum = 0;
        for (int id = 1; id <= 10; ++id) sum += f->getSkillLvl(id);
        return sum;
    };
    for (int grade = 1; grade <= 6; ++grade) {
        f->upgrade();
        EXPECT_EQ(f->grade, grade);
        // The first skill counts among the five: grade 4 brings the fifth, and grades 5 and 6 add
        // none.
        EXPECT_EQ(levels(), std::min(grade + 1, 5)) << "grade " << grade;
        EXPECT_EQ(f->skillCnt, std::min(grade + 1, 5));
    }
}

TEST_F(FighterTest, ExperienceForTheNextLevelGrowsBy44) {
    PlayerBase* f = make<AiPlayer>();
    const int totals[] = {44, 132, 264};  // 22 g (g + 1)
    int given = 0;
    for (int g = 1; g <= 3; ++g) {
        // Stops one point short of the total, so that the single point after it must cause the
        // level-up. The steps are 44, 88 and 132.
        while (given < totals[g - 1] - 1) {
            f->addExp(1);
            ++given;
        }
        EXPECT_EQ(f->grade, g - 1);
        f->addExp(1);
        ++given;
        EXPECT_EQ(f->grade, g);
        EXPECT_EQ(f->exp, 0);
    }
}

TEST_F(FighterTest, SkillOfferHoldsThreeDifferentSkills) {
    PlayerBase* f = make<AiPlayer>();
    // The offer is drawn at random, hence the many rounds.
    for (int i = 0; i < 500; ++i) {
        std::array<int, 3> offer = f->getSkillSelect();
        std::set<int> distinct(offer.begin(), offer.end());
        EXPECT_EQ(distinct.size(), 3u);
        for (int v : offer) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 9);
        }
    }
}

TEST_F(FighterTest, SecondSkillSlotFollowsTheLastOfBrutalChargeAndShield) {
    PlayerBase* f = make<AiPlayer>();
    f->learnSkill(9);
    ASSERT_NE(f->skill2Use, nullptr);
    EXPECT_EQ(f->skill2Use->getType(), USE_FLY_KICK);
    f->learnSkill(10);
    EXPECT_EQ(f->skill2Use->getType(), USE_PARRY);
    EXPECT_EQ(f->getSkillLvl(9), 1);  // still counts for the kick's damage
    // A skill other than 9 or 10 leaves the slot as it is.
    f->learnSkill(3);
    EXPECT_EQ(f->skill2Use->getType(), USE_PARRY);
    // Ids outside 1 to 10 are ignored, and their level reads 0.
    for (int id : {0, 11, -1}) {
        f->learnSkill(id);
        EXPECT_EQ(f->getSkillLvl(id), 0);
    }
}

TEST_F(FighterTest, PropSlotBindsTheActionOfEachProp) {
    PlayerBase* f = make<AiPlayer>();
    // 0 and 4 come after a valid prop, so they also show that the slot is emptied.
    const std::pair<int, int> cases[] = {
        {1, USE_DRUMSTICK}, {2, USE_THROW_HAMMER}, {3, USE_THROW_BOMB}, {0, 0}, {4, 0}};
    for (auto [prop, action] : cases) {
        f->setSkill3(prop);
        EXPECT_EQ(f->skill3Use ? f->skill3Use->getType() : 0, action) << prop;
    }
}

TEST(FighterGrowth, ComputerFightersFirstSkillComesFromFiveWithTheirChances) {
    struct Band {
        long from, to;
        int skill;
    };
    // Both ends are inclusive and the bands cover 0 to 99 without a gap, so their widths are
    // percentages: 40, 30, 20, 6 and 4.
    const Band bands[] = {{0, 39, 1}, {40, 69, 10}, {70, 89, 9}, {90, 95, 2}, {96, 99, 4}};
    for (const Band& b : bands)
        for (long r = b.from; r <= b.to; ++r)
            EXPECT_EQ(FighterGrowth::firstSkillOfDraw(r), b.skill);
}

}  // namespace
