// The lab's command line: what it accepts, what it refuses, and how shards
// slice the seeds.
#include "host/desktop/lab/LabOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

LabOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "brawler");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return LabOptions::parse(int(argv.size()), argv.data());
}

TEST(LabOptionsTest, ARunTakesItsBuildsBattlesAndSeeds) {
    LabOptions o = parse({"--lab", "--matches", "5", "--seed", "10", "--jobs", "3", "--battle",
                          "both", "--hero-skill", "all", "--hero-talents", "1,0,5", "--out",
                          "x.jsonl", "--resume", "--shard", "2/3"});
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.mode, LabOptions::Mode::RUN);
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.battles, (std::vector<std::string>{"single", "multi"}));
    ASSERT_EQ(o.builds().size(), 10u);
    EXPECT_EQ(o.builds()[9], (HeroBuild{10, {1, 0, 5}}));
    EXPECT_TRUE(o.resume);
    EXPECT_EQ(o.firstSeed(), 11);  // seeds 10..14 in thirds: 10 | 11 12 | 13 14
    EXPECT_EQ(o.endSeed(), 13);

    LabOptions d = parse({"--lab", "--matches", "2", "--out", "y.jsonl"});
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.seed, 1);
    EXPECT_GE(d.jobs, 1);
    EXPECT_EQ(d.builds(), (std::vector<HeroBuild>{HeroBuild{1, {0, 0, 0}}}));
    EXPECT_EQ(d.battles, (std::vector<std::string>{"single"}));
}

TEST(LabOptionsTest, AReportTakesFilesAndItsOutputs) {
    LabOptions o = parse(
        {"--lab-report", "a.jsonl", "b.jsonl", "--csv", "t.csv", "--chart", "c.png", "c.jsonl"});
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.mode, LabOptions::Mode::REPORT);
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.jsonl", "b.jsonl", "c.jsonl"}));
    EXPECT_EQ(o.csv, "t.csv");
    EXPECT_EQ(o.chart, "c.png");
}

TEST(LabOptionsTest, BadArgumentsAreRefusedNamingTheFault) {
    const std::vector<std::string> RUN = {"--lab", "--out", "x.jsonl"};
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case CASES[] = {
        {{"--matches", "0"}, "--matches"},
        {{"--matches", "-3"}, "--matches"},
        {{"--matches", "2x"}, "--matches"},
        {{}, "--matches"},
        {{"--matches", "2", "--shard", "3/2"}, "--shard"},
        {{"--matches", "2", "--shard", "0/2"}, "--shard"},
        {{"--matches", "2", "--shard", "1"}, "--shard"},
        {{"--matches", "2", "--hero-skill", "11"}, "--hero-skill"},
        {{"--matches", "2", "--hero-skill", "0"}, "--hero-skill"},
        {{"--matches", "2", "--hero-skill", "magnet"}, "--hero-skill"},
        {{"--matches", "2", "--hero-talents", "6,0,0"}, "--hero-talents"},
        {{"--matches", "2", "--hero-talents", "1,2"}, "--hero-talents"},
        {{"--matches", "2", "--hero-talents", "1,2,3,4"}, "--hero-talents"},
        {{"--matches", "2", "--hero-talents", "1,,3"}, "--hero-talents"},
        {{"--matches", "2", "--battle", "team"}, "--battle"},
        {{"--matches", "2", "--jobs", "0"}, "--jobs"},
        {{"--matches", "2", "--seed", "2147483647"}, "last seed"},
        {{"--matches", "2", "--chart", "c.png"}, "--chart"},
        {{"--matches", "2", "--headless"}, "--headless"},
        {{"--matches", "2", "--lab-report"}, "together"},
        {{"--matches"}, "needs a value"},
    };
    for (const Case& c : CASES) {
        std::vector<std::string> args = RUN;
        args.insert(args.end(), c.args.begin(), c.args.end());
        LabOptions o = parse(args);
        SCOPED_TRACE(o.error);
        EXPECT_NE(o.error.find(c.named), std::string::npos);
        EXPECT_EQ(o.error.find('\n'), std::string::npos);
    }
    EXPECT_NE(parse({"--lab", "--matches", "2"}).error.find("--out"), std::string::npos);
    EXPECT_NE(parse({"--lab-report"}).error.find("result file"), std::string::npos);
    EXPECT_NE(parse({"--lab-report", "a.jsonl", "--matches", "3"}).error.find("--matches"),
              std::string::npos);
}

// Every seed in exactly one shard, the shards in order, none larger than another by more than one.
TEST(LabOptionsTest, ShardsSliceTheSeedsWithoutGapOrOverlap) {
    const long SIZES[][2] = {{1, 1}, {10, 4}, {2000, 8}, {3, 5}, {7, 7}, {100, 3}};
    for (const auto& [matches, shards] : SIZES) {
        SCOPED_TRACE(std::to_string(matches) + " in " + std::to_string(shards));
        long next = 100;
        for (long i = 1; i <= shards; ++i) {
            LabOptions o =
                parse({"--lab", "--matches", std::to_string(matches), "--seed", "100", "--out", "x",
                       "--shard", std::to_string(i) + "/" + std::to_string(shards)});
            ASSERT_EQ(o.error, "");
            EXPECT_EQ(o.firstSeed(), next);
            long size = o.endSeed() - o.firstSeed();
            EXPECT_GE(size, matches / shards);
            EXPECT_LE(size, matches / shards + 1);
            next = o.endSeed();
        }
        EXPECT_EQ(next, 100 + matches);
    }
}

}  // namespace
