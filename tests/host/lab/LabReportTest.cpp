// The lab's report: Wilson intervals, grouping, merging, and output that does
// not depend on the order the results came in.
#include "host/desktop/lab/LabReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

LabResult match(const std::string& battle, int skill, long seed, int teamPlace, int place,
                std::vector<int> learned) {
    LabResult r;
    r.battle = battle;
    r.build = HeroBuild{skill, {0, 0, 0}};
    r.seed = seed;
    r.teamPlace = teamPlace;
    r.place = place;
    r.weight = 100 * place;
    r.kills = place % 4;
    r.deaths = 2;
    r.learned = std::move(learned);
    r.frames = 12071;
    r.worldHash = uint64_t(seed) * 7919;
    return r;
}

TEST(LabReportTest, WilsonIntervalsMatchKnownValues) {
    struct Case {
        long wins, matches;
        double low, high;
    };
    // Reference values worked out apart from this code (z = 1.959964).
    const Case CASES[] = {
        {5, 10, 0.236590, 0.763410}, {0, 10, 0.0, 0.277533},          {10, 10, 0.722467, 1.0},
        {1, 3, 0.061492, 0.792334},  {667, 2000, 0.313174, 0.354464}, {0, 0, 0.0, 1.0},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.wins) + "/" + std::to_string(c.matches));
        LabReport::Interval ci = LabReport::wilson(c.wins, c.matches);
        EXPECT_NEAR(ci.low, c.low, 1e-5);
        EXPECT_NEAR(ci.high, c.high, 1e-5);
    }
}

TEST(LabReportTest, GroupsByBuildAndBySkillLearned) {
    std::vector<LabResult> results = {
        match("single", 2, 1, 1, 1, {2, 5}), match("single", 2, 2, 3, 9, {2}),
        match("single", 2, 3, 1, 2, {2, 5}), match("single", 4, 1, 2, 5, {4}),
        match("multi", 2, 1, 1, 3, {2}),
    };
    LabReport report = LabReport::of(results);
    ASSERT_EQ(report.builds.size(), 3u);
    const LabReport::BuildRow& single2 = report.builds[1];  // multi sorts first
    EXPECT_EQ(single2.battle, "single");
    EXPECT_EQ(single2.build.skill, 2);
    EXPECT_EQ(single2.group.matches, 3);
    EXPECT_EQ(single2.group.wins, 2);
    EXPECT_DOUBLE_EQ(single2.group.mean(single2.group.placeSum), 4.0);

    auto skillRow = [&](const std::string& battle, int id) {
        for (const LabReport::SkillRow& k : report.skills)
            if (k.battle == battle && k.skill == id) return k;
        ADD_FAILURE() << battle << " " << id;
        return LabReport::SkillRow{};
    };
    LabReport::SkillRow five = skillRow("single", 5);
    EXPECT_EQ(five.learned.matches, 2);
    EXPECT_EQ(five.learned.wins, 2);
    EXPECT_EQ(five.notLearned.matches, 2);
    EXPECT_EQ(five.notLearned.wins, 0);
    EXPECT_EQ(skillRow("multi", 2).learned.matches, 1);
    EXPECT_EQ(skillRow("multi", 2).notLearned.matches, 0);
}

TEST(LabReportTest, MergingKeepsOneOfEachMatchAndTellsCopiesFromConflicts) {
    LabResult a = match("single", 1, 1, 1, 1, {1}), b = match("single", 1, 2, 2, 4, {1});
    LabResult changed = a;
    changed.worldHash ^= 1;
    long duplicates = 0, conflicts = 0;
    std::vector<LabResult> merged = LabReport::merge({a, b, a, changed}, duplicates, conflicts);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0], a);  // the first copy is the one kept
    EXPECT_EQ(duplicates, 1);
    EXPECT_EQ(conflicts, 1);
}

TEST(LabReportTest, TheOutputDoesNotDependOnTheOrderOfTheResults) {
    std::vector<LabResult> results;
    for (long seed = 1; seed <= 60; ++seed)
        results.push_back(match(seed % 2 ? "single" : "multi", int(seed % 3) + 1, seed,
                                int(seed % 3) + 1, int(seed % 9) + 1, {int(seed % 10) + 1}));
    LabReport first = LabReport::of(results);
    std::mt19937 shuffle(5);
    std::shuffle(results.begin(), results.end(), shuffle);
    LabReport second = LabReport::of(results);
    EXPECT_EQ(first.text(), second.text());
    EXPECT_EQ(first.csv(), second.csv());
    EXPECT_NE(first.text().find("single   2 Tornado"), std::string::npos) << first.text();
    EXPECT_NE(first.csv().find("\nbuild,single,2,Tornado,\"0,0,0\",10,"), std::string::npos)
        << first.csv();
    EXPECT_NE(first.csv().find("\nlearned,multi,10,Shield,\"\","), std::string::npos)
        << first.csv();
}

}  // namespace
