// A hero build goes into a profile the way a player gets there in the lobby.
#include "host/desktop/lab/HeroBuild.h"

#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/data/AppCenter.h"
#include "game/data/ConfigurationMgr.h"

namespace {

class HeroBuildTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR); }

    engine::KeyValueStore store{engine::KeyValueStore::IN_MEMORY};
    AppCenter profile{store};
};

TEST_F(HeroBuildTest, ANewProfileTakesAnyBuild) {
    const HeroBuild BUILDS[] = {
        {1, {0, 0, 0}}, {2, {1, 0, 0}}, {7, {0, 3, 2}}, {10, {5, 5, 5}}, {5, {5, 0, 0}},
    };
    for (const HeroBuild& build : BUILDS) {
        SCOPED_TRACE(std::to_string(build.skill) + " " + build.talentText());
        engine::KeyValueStore fresh(engine::KeyValueStore::IN_MEMORY);
        AppCenter p(fresh);
        std::string error;
        ASSERT_TRUE(build.applyTo(p, error)) << error;
        EXPECT_EQ(p.getCurSkill(), build.skill);
        EXPECT_TRUE(p.isSkillUnLock(build.skill));
        for (int t = 1; t <= TECH_COUNT; ++t) EXPECT_EQ(p.getTechLvl(t), build.talents[t - 1]);
        EXPECT_EQ(p.getLeftTech(), 0);  // the points earned are the points spent
        // What a later launch on the same store reads.
        EXPECT_EQ(fresh.getInt("curSkill", -1), build.skill);
    }
}

TEST_F(HeroBuildTest, TalentsAboveTheBuildAreNotLowered) {
    std::string error;
    ASSERT_TRUE((HeroBuild{1, {3, 0, 0}}).applyTo(profile, error)) << error;
    EXPECT_FALSE((HeroBuild{1, {2, 0, 0}}).applyTo(profile, error));
    EXPECT_NE(error.find("talent 1"), std::string::npos) << error;
    EXPECT_EQ(profile.getTechLvl(1), 3);
    // Raising on top of what is there is fine.
    ASSERT_TRUE((HeroBuild{4, {3, 1, 0}}).applyTo(profile, error)) << error;
    EXPECT_EQ(profile.getTechLvl(2), 1);
    EXPECT_EQ(profile.getCurSkill(), 4);
}

TEST(HeroBuildParseTest, SkillsAndTalentLevelsWithinTheTables) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case SKILLS[] = {{"1", true}, {"10", true},  {"0", false},  {"11", false},
                           {"", false}, {"3x", false}, {"-1", false}, {"0010", false}};
    for (const Case& c : SKILLS) {
        int skill = 0;
        EXPECT_EQ(HeroBuild::parseSkill(c.text, skill), c.ok) << c.text;
    }
    const Case TALENTS[] = {{"0,0,0", true},  {"5,5,5", true}, {"1,2,3", true},   {"6,0,0", false},
                            {"0,0,6", false}, {"1,2", false},  {"1,2,3,", false}, {",1,2", false},
                            {"1;2;3", false}, {"", false}};
    for (const Case& c : TALENTS) {
        std::array<int, 3> t{};
        EXPECT_EQ(HeroBuild::parseTalents(c.text, t), c.ok) << c.text;
    }
    std::array<int, 3> t{};
    ASSERT_TRUE(HeroBuild::parseTalents("4,0,2", t));
    EXPECT_EQ(t, (std::array<int, 3>{4, 0, 2}));
}

// The lab refuses what the profile would: the talent table's maximum is the rule's.
TEST(HeroBuildParseTest, TheTalentTableShowsTheMaximumTheProfileKeeps) {
    engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
    engine::KeyValueStore store(engine::KeyValueStore::IN_MEMORY);
    AppCenter profile(store);  // loads the tables
    for (int t = 1; t <= TECH_COUNT; ++t) {
        std::string max =
            ConfigurationMgr::GetInstance()->get("tech", std::to_string(t).c_str(), "maxLev");
        EXPECT_EQ(max, std::to_string(MAX_TECH_LVL)) << "talent " << t;
    }
}

}  // namespace
