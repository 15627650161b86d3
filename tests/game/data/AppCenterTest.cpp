/*
 * Checks the player's profile: name, level, experience, diamonds, skills, fragments and tech
 * points, kept in a key-value store on disk. Most tests make a change through AppCenter and then
 * compare three things: what its getters return, what the store holds, and which events were
 * posted. Relaunching rebuilds the store and the profile on the same file, which separates saved
 * values from those of the session. The recurring rule is that a refused change leaves the profile
 * and the store as they were.
 */
#include "game/data/AppCenter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AppEvent.h"
#include "game/data/ConfigurationMgr.h"
#include "tests/engine/storage/StoreFaults.h"
#include "tests/game/data/LogCapture.h"
#include "tests/game/support/EventRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// "886" and a number below one million, written without leading zeros.
bool isFirstLaunchName(const std::string& name) {
    // With a start position of 0, rfind can match only at the front, which makes this a prefix
    // test.
    if (name.rfind("886", 0) != 0) return false;
    std::string number = name.substr(3);
    if (number.empty() || number.size() > 6) return false;
    // A lone "0" is a valid number, so "8860" passes while "886012" does not.
    if (number.size() > 1 && number[0] == '0') return false;
    return number.find_first_not_of("0123456789") == std::string::npos;
}

class AppCenterTest : public ::testing::Test {
protected:
    // The tables come from shipped CSV files, so the resource root has to be set before the first
    // profile is made.
    static void SetUpTestSuite() { engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR); }

    void SetUp() override { relaunch(); }

    // A new process on the same profile file.
    void relaunch() {
        // The profile works on a reference to the store, so it goes first. The store is then
        // closed before the same file is opened again.
        center.reset();
        store.reset();
        store = std::make_unique<engine::KeyValueStore>(path);
        center = std::make_unique<AppCenter>(*store);
        // Seeded after the profile is made, because making one seeds the generator from the clock
        // unless a launch seed was set. In this order the tests' own draws repeat from run to run.
        srand48(20240131);
    }

    // A returning player whose stored profile holds these values.
    void launchWith(const std::map<std::string, int>& values) {
        center.reset();
        for (const auto& [key, value] : values) ASSERT_TRUE(store->setInt(key, value));
        relaunch();
    }

    // -999 stands for a key that was never written; no test stores that number itself.
    int stored(const std::string& key) const { return store->getInt(key, -999); }

    // The order of these members matters: path is built from dir, and destruction runs backwards,
    // so the profile and the store are gone before the directory is.
    testutil::TempDir dir;
    std::string path = dir.file("profile.sqlite");
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<AppCenter> center;
    EventRecorder events{EVT_LEVEL_UP, EVT_DIAMOND_SHORT, EVT_DIAMOND_CHANGED, EVT_NAME_CHANGED};
};

TEST_F(AppCenterTest, FirstLaunchNamesThePlayerAndUnlocksOnlySkillOne) {
    const std::string name = center->getPlayerName();
    EXPECT_TRUE(isFirstLaunchName(name)) << name;
    EXPECT_EQ(store->getString("playerName", "?"), name);
    EXPECT_EQ(stored("first_login"), 1);
    EXPECT_EQ(center->getPlayerLvl(), 0);
    EXPECT_EQ(center->getPlayerExp(), 0);
    EXPECT_EQ(center->getDiamondCnt(), 0);
    EXPECT_EQ(center->getLeftTech(), 0);
    EXPECT_EQ(center->getCurSkill(), 1);
    EXPECT_EQ(center->getIsMusic(), 1);
    EXPECT_EQ(center->getIsSound(), 1);
    EXPECT_TRUE(center->isSkillUnLock(1));
    for (int id = 2; id <= SKILL_COUNT; ++id) EXPECT_FALSE(center->isSkillUnLock(id)) << id;
    // Defaults are supplied on reading and not saved, so the store can still tell an untouched
    // value from one that was set.
    for (const char* key : {"playerLvl", "playerExp", "diamondCnt", "curSkill", "leftTech"}) {
        EXPECT_EQ(stored(key), -999) << key << " written at first launch";
    }
    EXPECT_EQ(center->getBattleType(), BATTLE_SINGLE);

    // The first-launch mark is now stored, so the name must be read back and not drawn again.
    relaunch();
    EXPECT_EQ(center->getPlayerName(), name);
}

// A reproducible run gives its seed before the profile is made: a new player's
// name is then the first draw of that seed, whatever the clock says.
TEST_F(AppCenterTest, LaunchSeedDecidesANewPlayersName) {
    // Returns to clock seeding however the test ends; the launch seed is static and would
    // otherwise reach the tests that follow.
    struct ClockAgain {
        ~ClockAgain() { AppCenter::setLaunchSeed(std::nullopt); }
    } clockAgain;
    for (long seed : {3L, 4L}) {
        SCOPED_TRACE(seed);
        srand48(seed);
        const std::string expected = "886" + std::to_string(lrand48() % 1000000);
        AppCenter::setLaunchSeed(seed);
        for (int run = 0; run < 2; ++run) {
            // Each run gets its own empty store and is a first launch again. Equal names in both
            // runs show that the seed is applied for each new profile and that the draw does not
            // continue from the last one.
            engine::KeyValueStore fresh(engine::KeyValueStore::IN_MEMORY);
            AppCenter profile(fresh);
            EXPECT_EQ(profile.getPlayerName(), expected) << "run " << run;
        }
    }
}

TEST_F(AppCenterTest, TablesComeFromTheShippedCsv) {
    for (int i = 0; i < MAX_PLAYER_LVL; ++i) EXPECT_GT(EXP_UPGRADE_NEED[i], 0) << i;
    for (int tier = 1; tier <= 3; ++tier) {
        int held = 0;
        for (int cost : SKILL_DIA_COST) held += cost == tier;
        // A tier without a skill would leave the fragment draw nothing to pick, and it would
        // return 0.
        EXPECT_GT(held, 0) << "no skill of tier " << tier;
    }
}

TEST_F(AppCenterTest, AddPlayerExpGainsAtMostOneLevelPerCall) {
    const int need0 = EXP_UPGRADE_NEED[0];
    const int need1 = EXP_UPGRADE_NEED[1];

    center->addPlayerExp(need0 - 1);
    EXPECT_EQ(center->getPlayerLvl(), 0);
    EXPECT_EQ(stored("playerExp"), need0 - 1);
    EXPECT_TRUE(events.posts().empty());

    // Reaching the first threshold and crossing the second in one call: one level.
    center->addPlayerExp(1 + need1 + 3);
    EXPECT_EQ(center->getPlayerLvl(), 1);
    EXPECT_EQ(center->getPlayerExp(), need1 + 3);
    EXPECT_EQ(center->getLeftTech(), 1);
    EXPECT_EQ(stored("playerLvl"), 1);
    EXPECT_EQ(stored("playerExp"), need1 + 3);
    EXPECT_EQ(stored("leftTech"), 1);
    EXPECT_EQ(events.ids(), std::vector<int>{EVT_LEVEL_UP});

    // Adding 0 still runs the level check: need1 + 3 less need1 leaves 3, and the second level
    // brings another tech point.
    center->addPlayerExp(0);
    EXPECT_EQ(center->getPlayerLvl(), 2);
    EXPECT_EQ(center->getPlayerExp(), 3);
    EXPECT_EQ(center->getLeftTech(), 2);
    EXPECT_EQ(events.ids(), (std::vector<int>{EVT_LEVEL_UP, EVT_LEVEL_UP}));
}

TEST_F(AppCenterTest, AddPlayerExpAtTopLevelChangesNothing) {
    // At the top level experience no longer collects: the 7 stays 7 and no tech point is given.
    launchWith({{"playerLvl", MAX_PLAYER_LVL}, {"playerExp", 7}, {"leftTech", 2}});
    center->addPlayerExp(100000);
    EXPECT_EQ(center->getPlayerLvl(), MAX_PLAYER_LVL);
    EXPECT_EQ(center->getPlayerExp(), 7);
    EXPECT_EQ(center->getLeftTech(), 2);
    EXPECT_EQ(stored("playerExp"), 7);
    EXPECT_TRUE(events.posts().empty());
}

TEST_F(AppCenterTest, AddPlayerExpBeyondTheIntRangeChangesNothing) {
    // Adding 2 would pass INT_MAX. The gain is refused as a whole, before the level check, so not
    // even the large amount already held leads to a level here.
    launchWith({{"playerLvl", 3}, {"playerExp", INT_MAX - 1}, {"leftTech", 2}});
    LogCapture log;
    center->addPlayerExp(2);
    EXPECT_EQ(center->getPlayerLvl(), 3);
    EXPECT_EQ(center->getPlayerExp(), INT_MAX - 1);
    EXPECT_EQ(center->getLeftTech(), 2);
    EXPECT_EQ(stored("playerExp"), INT_MAX - 1);
    EXPECT_EQ(stored("playerLvl"), 3);
    EXPECT_TRUE(events.posts().empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(AppCenterTest, LastLevelIsReachedFromFourteen) {
    launchWith({{"playerLvl", MAX_PLAYER_LVL - 1}});
    // The table is indexed by the current level, so its last entry is the price of the step to
    // MAX_PLAYER_LVL. An exact payment leaves 0.
    center->addPlayerExp(EXP_UPGRADE_NEED[MAX_PLAYER_LVL - 1]);
    EXPECT_EQ(center->getPlayerLvl(), MAX_PLAYER_LVL);
    EXPECT_EQ(center->getPlayerExp(), 0);
}

TEST_F(AppCenterTest, AddDiamondCntSpendsEarnsAndRefuses) {
    struct Case {
        int start;
        int delta;
        bool accepted;
        int after;
        std::vector<int> posted;
    };
    // Two refusals differ: 5 - 6 falls below zero and posts EVT_DIAMOND_SHORT, while INT_MAX - 1 +
    // 2 is too large and posts nothing. INT_MIN is included because it cannot be negated within
    // int. A change by 0 is accepted and announced.
    const Case cases[] = {
        {5, 3, true, 8, {EVT_DIAMOND_CHANGED}},
        {5, -5, true, 0, {EVT_DIAMOND_CHANGED}},
        {5, 0, true, 5, {EVT_DIAMOND_CHANGED}},
        {5, -6, false, 5, {EVT_DIAMOND_SHORT}},
        {0, INT_MIN, false, 0, {EVT_DIAMOND_SHORT}},
        {INT_MAX - 1, 2, false, INT_MAX - 1, {}},
        {INT_MAX - 1, 1, true, INT_MAX, {EVT_DIAMOND_CHANGED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        launchWith({{"diamondCnt", c.start}});
        events.clear();
        EXPECT_EQ(center->addDiamondCnt(c.delta), c.accepted);
        EXPECT_EQ(center->getDiamondCnt(), c.after);
        EXPECT_EQ(stored("diamondCnt"), c.after);
        EXPECT_EQ(events.ids(), c.posted);
    }
}

TEST_F(AppCenterTest, AddSkillPieceKeepsFragmentsOfLockedSkillsOnly) {
    EXPECT_TRUE(center->addSkillPiece(3, 2));
    EXPECT_TRUE(center->addSkillPiece(3, 5));
    EXPECT_EQ(center->getSkillPiece(3), 7);
    {
        LogCapture log;
        // Written behind the profile's back while it is running. The calls below see the value at
        // once, so fragment counts are read from the store and not from a copy.
        ASSERT_TRUE(store->setInt("skill_piece_4", INT_MAX - 1));
        EXPECT_FALSE(center->addSkillPiece(4, 2));
        EXPECT_EQ(center->getSkillPiece(4), INT_MAX - 1);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(center->addSkillPiece(4, 1));
        EXPECT_EQ(center->getSkillPiece(4), INT_MAX);
    }

    EXPECT_FALSE(center->addSkillPiece(1, 4));  // unlocked at first launch
    EXPECT_EQ(stored("skill_piece_1"), -999);
    // Ids outside 1 to SKILL_COUNT must not create stray keys in the store either.
    for (int id : {0, -1, SKILL_COUNT + 1}) {
        EXPECT_FALSE(center->addSkillPiece(id, 1)) << id;
        EXPECT_EQ(stored("skill_piece_" + std::to_string(id)), -999) << id;
    }
}

TEST_F(AppCenterTest, CompoundSkillNeedsTheChipCountAndUsesUpEveryFragment) {
    const int id = 4;
    const int need = std::atoi(ConfigurationMgr::GetInstance()->get("skill", "4", "chip").c_str());
    // Above 1, so that need - 1 below is a real, positive number of fragments that falls just
    // short.
    ASSERT_GT(need, 1);

    ASSERT_TRUE(center->addSkillPiece(id, need - 1));
    EXPECT_FALSE(center->compoundSkill(id));
    EXPECT_EQ(center->getSkillPiece(id), need - 1);
    EXPECT_FALSE(center->isSkillUnLock(id));
    EXPECT_EQ(center->getCurSkill(), 1);

    // Now need + 3 fragments are held. Compounding sets the count to 0, so the 3 left over are
    // lost and not carried on.
    ASSERT_TRUE(center->addSkillPiece(id, 4));
    EXPECT_TRUE(center->compoundSkill(id));
    EXPECT_EQ(center->getSkillPiece(id), 0);
    EXPECT_TRUE(center->isSkillUnLock(id));
    EXPECT_EQ(center->getCurSkill(), id);
    EXPECT_EQ(stored("curSkill"), id);
    EXPECT_FALSE(center->addSkillPiece(id, 1));
}

TEST_F(AppCenterTest, CompoundSkillRefusesAnIdWithoutATableRow) {
    EXPECT_FALSE(center->compoundSkill(SKILL_COUNT + 1));
    EXPECT_FALSE(center->compoundSkill(0));
    EXPECT_EQ(stored("skill_unlock_11"), -999);
    EXPECT_EQ(center->getCurSkill(), 1);
}

TEST_F(AppCenterTest, FragmentDrawFollowsTheTwentyWayCycleOfEachTier) {
    constexpr int DRAWS = 20000;
    for (int tier = 1; tier <= 3; ++tier) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        std::vector<int> ids;
        for (int id = 1; id <= SKILL_COUNT; ++id) {
            if (SKILL_DIA_COST[id - 1] == tier) ids.push_back(id);
        }
        const int k = static_cast<int>(ids.size());
        ASSERT_GT(k, 0);
        std::map<int, int> counts;
        srand48(77 + tier);
        for (int i = 0; i < DRAWS; ++i) ++counts[center->getRandSkillPieceid(tier)];
        // Each id drawn makes an entry in the map, so the sizes differ if an id from outside the
        // tier appears or if one of the tier never does.
        EXPECT_EQ(counts.size(), ids.size()) << "drew a skill outside the tier";
        for (int place = 0; place < k; ++place) {
            // Of the twenty values of n, those with (n - 1) mod k == place pick this skill.
            const int ways = (20 - place + k - 1) / k;
            const double expected = DRAWS * ways / 20.0;
            // The tolerance is 300 draws. With 7 ways in 20 about 7000 are expected with a
            // standard deviation near 67, so chance alone hardly reaches the limit.
            EXPECT_NEAR(counts[ids[place]], expected, 0.015 * DRAWS)
                << "skill " << ids[place] << " (" << ways << " in 20)";
        }
    }
}

TEST_F(AppCenterTest, FragmentDrawOfATierNobodyHasGivesNoSkill) {
    EXPECT_EQ(center->getRandSkillPieceid(4), 0);
    EXPECT_EQ(center->getRandSkillPieceid(0), 0);
    // The 0 of an empty draw can be passed straight on, since addSkillPiece refuses it.
    EXPECT_FALSE(center->addSkillPiece(center->getRandSkillPieceid(4), 1));
}

TEST_F(AppCenterTest, AddTechLvlSpendsPointsUpToLevelFive) {
    struct Case {
        int level;
        int points;
        bool accepted;
    };
    // The limit and the points are checked independently: level 4 with 3 points becomes level 5
    // with 2, level 5 refuses despite its points, and a stored level 6 is refused without being
    // lowered.
    const Case cases[] = {
        {0, 1, true}, {4, 3, true}, {5, 3, false}, {6, 1, false}, {0, 0, false}, {3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", points " + std::to_string(c.points));
        launchWith({{"tech_lvl_2", c.level}, {"leftTech", c.points}});
        EXPECT_EQ(center->addTechLvl(2), c.accepted);
        EXPECT_EQ(center->getTechLvl(2), c.level + (c.accepted ? 1 : 0));
        EXPECT_EQ(center->getLeftTech(), c.points - (c.accepted ? 1 : 0));
        EXPECT_EQ(stored("leftTech"), c.points - (c.accepted ? 1 : 0));
        EXPECT_EQ(center->getTechLvl(1), 0);
    }
}

// Sets TZ for one test and restores it after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The text is copied because the pointer from getenv may no longer be valid after setenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again, so that local time follows the new zone at once.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            // A TZ that was absent must be removed again; setting it to an empty string would mean
            // UTC and not the system's zone.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(AppCenterDay, DayNumberCountsThirtyDaysAMonthInLocalTime) {
    struct Case {
        const char* zone;
        int64_t unixSeconds;
        int expected;
        const char* what;
    };
    // With thirty days a month, day 31 gets the number of the next month's first day: 31 January
    // 2024 is 24289 * 30 + 31 = 728701, and 1 February is 24290 * 30 + 1 = 728701.
    auto day = [](int y, int m, int d) { return (y * 12 + m) * 30 + d; };
    // POSIX zone strings count hours west of UTC, so JST-9 is nine hours ahead and EST5 five hours
    // behind. One instant can therefore fall on two different days.
    const Case cases[] = {
        {"UTC0", 1706702400, day(2024, 1, 31), "2024-01-31 12:00 UTC"},
        {"UTC0", 1706788800, day(2024, 2, 1), "2024-02-01 12:00 UTC"},
        {"UTC0", 1735689599, day(2024, 12, 31), "2024-12-31 23:59:59 UTC"},
        {"UTC0", 1735689600, day(2025, 1, 1), "2025-01-01 00:00 UTC"},
        {"JST-9", 1709236800, day(2024, 3, 1), "2024-02-29 20:00 UTC is 1 March in Tokyo"},
        {"EST5", 1709236800, day(2024, 2, 29), "the same instant is 29 February in New York"},
    };
    for (const Case& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(AppCenter::getTimeDay(c.unixSeconds), c.expected) << c.what;
    }
    ScopedTimeZone utc("UTC0");
    EXPECT_EQ(AppCenter::getTimeDay(1706702400), AppCenter::getTimeDay(1706788800))
        << "31 January and 1 February share a number";
    EXPECT_EQ(AppCenter::getTimeDay(1735689599), AppCenter::getTimeDay(1735689600))
        << "31 December and 1 January share a number";
    EXPECT_EQ(AppCenter::getTimeDay(1706788800 + 86400), AppCenter::getTimeDay(1706788800) + 1);
}

TEST_F(AppCenterTest, StepAccumulatesRunTime) {
    EXPECT_FLOAT_EQ(center->step(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(center->step(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(center->runTime, 0.75f);
}

TEST_F(AppCenterTest, ProfileSurvivesARelaunchButSessionStateDoesNot) {
    center->changePlayerName("Rookie");
    EXPECT_EQ(events.ids(), std::vector<int>{EVT_NAME_CHANGED});
    // Gives level 1 with 2 experience left over, and with it the one tech point that addTechLvl
    // spends below. That is why leftTech is 0 after the relaunch.
    center->addPlayerExp(EXP_UPGRADE_NEED[0] + 2);
    ASSERT_TRUE(center->addDiamondCnt(40));
    ASSERT_TRUE(center->addSkillPiece(6, 3));
    ASSERT_TRUE(center->addTechLvl(3));
    center->setCurSkill(1);
    center->setIsMusic(0);
    center->setIsSound(0);
    // This and the next two lines set values that are not saved, each different from its starting
    // value, so that the return to the defaults shows after the relaunch.
    center->setBattleType(BATTLE_MULTI);
    center->pendingDiamonds = 60;
    center->step(3);

    relaunch();
    EXPECT_EQ(center->getPlayerName(), "Rookie");
    EXPECT_EQ(center->getPlayerLvl(), 1);
    EXPECT_EQ(center->getPlayerExp(), 2);
    EXPECT_EQ(center->getDiamondCnt(), 40);
    EXPECT_EQ(center->getSkillPiece(6), 3);
    EXPECT_EQ(center->getTechLvl(3), 1);
    EXPECT_EQ(center->getLeftTech(), 0);
    EXPECT_EQ(center->getCurSkill(), 1);
    EXPECT_EQ(center->getIsMusic(), 0);
    EXPECT_EQ(center->getIsSound(), 0);
    EXPECT_EQ(center->getBattleType(), BATTLE_SINGLE);
    EXPECT_EQ(center->pendingDiamonds, 0);
    EXPECT_FLOAT_EQ(center->runTime, 0);
}

TEST_F(AppCenterTest, ChangeTheStoreRefusesLeavesTheProfileAsItWas) {
    // One change whose write of a single key is refused. The change function reports whether the
    // profile took it on; where the AppCenter method returns nothing, it compares a getter
    // instead.
    struct Case {
        const char* refusedKey;
        std::map<std::string, int> before;       // stored before the launch
        std::function<bool(AppCenter&)> change;  // true = reported as done
        std::function<void(AppCenter&, engine::KeyValueStore&)> unchanged;
    };
    // Most of these changes write several keys, and the refused one must take the others back with
    // it. The stored 100 fragments have to cover the chip count of skill 5, and the one tech point
    // has to be there, or the change would fail before it reached the store.
    const Case cases[] = {
        {"playerLvl",
         {},
         [](AppCenter& c) {
             c.addPlayerExp(EXP_UPGRADE_NEED[0] + 1);
             return c.getPlayerLvl() != 0;
         },
         [](AppCenter& c, engine::KeyValueStore& s) {
             EXPECT_EQ(c.getPlayerExp(), 0);
             EXPECT_EQ(c.getLeftTech(), 0);
             // Written before the refused key in the same commit: rolled back with it.
             EXPECT_EQ(s.getInt("playerExp", -1), -1);
         }},
        {"diamondCnt",
         {},
         [](AppCenter& c) { return c.addDiamondCnt(5); },
         [](AppCenter& c, engine::KeyValueStore&) { EXPECT_EQ(c.getDiamondCnt(), 0); }},
        {"curSkill",
         {{"skill_piece_5", 100}},
         [](AppCenter& c) { return c.compoundSkill(5); },
         [](AppCenter& c, engine::KeyValueStore&) {
             EXPECT_FALSE(c.isSkillUnLock(5));
             EXPECT_EQ(c.getSkillPiece(5), 100);
             EXPECT_EQ(c.getCurSkill(), 1);
         }},
        {"leftTech",
         {{"leftTech", 1}},
         [](AppCenter& c) { return c.addTechLvl(1); },
         [](AppCenter& c, engine::KeyValueStore&) {
             EXPECT_EQ(c.getTechLvl(1), 0);
             EXPECT_EQ(c.getLeftTech(), 1);
         }},
        {"playerName",
         {},
         [](AppCenter& c) {
             std::string before = c.getPlayerName();
             c.changePlayerName("Nope");
             return c.getPlayerName() != before;
         },
         [](AppCenter&, engine::KeyValueStore& s) {
             EXPECT_NE(s.getString("playerName"), "Nope");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusedKey);
        // Each case has its own file, so the refusal set up for one key does not reach the next
        // case.
        testutil::TempDir own;
        std::string file = own.file("profile.sqlite");
        engine::KeyValueStore refusing(file);
        for (const auto& [key, value] : c.before) ASSERT_TRUE(refusing.setInt(key, value));
        AppCenter profile(refusing);
        // Set up last, because the starting values and the first launch still have to be written,
        // the player's name among them.
        refuseWritesOf(file, c.refusedKey);
        events.clear();
        EXPECT_FALSE(c.change(profile));
        c.unchanged(profile, refusing);
        // A change that was not saved must not be announced, or listeners would show a value the
        // profile does not have.
        EXPECT_TRUE(events.posts().empty());
    }
}

}  // namespace
