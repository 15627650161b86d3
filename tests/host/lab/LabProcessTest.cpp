// The balance lab as a user runs it: the brawler executable with --lab and
// --lab-report, short matches (--frames) so that the suite stays quick.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/desktop/lab/LabResultFile.h"
#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double RUN_SECONDS = 60.0;
const std::string SHORT = "300";  // frames per match where the whole match is not the point

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long lineCount(const std::string& text) {
    return long(std::count(text.begin(), text.end(), '\n'));
}

class LabProcessTest : public ::testing::Test {
protected:
    ChildProcess::Launch launch(const std::vector<std::string>& args,
                                const std::string& output = "") {
        ChildProcess::Launch l;
        l.args = {BRAWLER_EXECUTABLE};
        l.args.insert(l.args.end(), args.begin(), args.end());
        l.env = {{"SDL_VIDEODRIVER", "dummy"},
                 {"SDL_AUDIODRIVER", "dummy"},
                 {"XDG_DATA_HOME", tmp_.file("xdg")}};
        l.workingDir = tmp_.path();
        l.outputFile = output;
        return l;
    }
    std::string brawler(const std::vector<std::string>& args, int& code) {
        return ChildProcess::run(launch(args), RUN_SECONDS, code);
    }
    // A lab run that must succeed; its result file's text.
    std::string lab(const std::string& out, std::vector<std::string> args) {
        args.insert(args.begin(), {"--lab", "--out", out});
        int code = -1;
        std::string said = brawler(args, code);
        EXPECT_EQ(code, 0) << said;
        return readAll(tmp_.file(out));
    }
    std::string file(const std::string& name) const { return tmp_.file(name); }

    testutil::TempDir tmp_;
};

TEST_F(LabProcessTest, TheSameSeedsGiveTheSameBytes) {
    const std::vector<std::string> ARGS = {"--matches", "4",   "--seed",       "20",
                                           "--jobs",    "3",   "--battle",     "both",
                                           "--frames",  SHORT, "--hero-skill", "2"};
    std::string first = lab("a.jsonl", ARGS), second = lab("b.jsonl", ARGS);
    EXPECT_EQ(first, second);
    LabResultFile::Contents c;
    std::string error;
    ASSERT_TRUE(LabResultFile::parseText(first, c, error)) << error;
    ASSERT_EQ(c.results.size(), 8u);
    // In a fixed order, whatever order the workers finished in.
    EXPECT_EQ(c.results.front().battle, "multi");
    EXPECT_EQ(c.results.front().seed, 20);
    EXPECT_EQ(c.results.back().battle, "single");
    EXPECT_EQ(c.results.back().seed, 23);
    // Different seeds are different matches.
    EXPECT_NE(c.results[0].worldHash, c.results[1].worldHash);
}

// The lab's line holds what `--headless --results` writes for the same match.
TEST_F(LabProcessTest, AMatchLineIsWhatAHeadlessRunOfTheSameMatchWrites) {
    struct Case {
        const char* battle;
        const char* seed;
        const char* skill;
        const char* talents;
        const char* frames;  // "" = the whole match
    };
    const Case CASES[] = {
        {"single", "11", "4", "1,0,2", ""},
        {"multi", "3", "9", "0,5,0", "900"},
        {"single", "8", "1", "0,0,0", "600"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.battle) + " seed " + c.seed);
        std::vector<std::string> build = {"--battle",     c.battle, "--seed",         c.seed,
                                          "--hero-skill", c.skill,  "--hero-talents", c.talents};
        if (*c.frames) build.insert(build.end(), {"--frames", c.frames});
        std::vector<std::string> labArgs = build;
        labArgs.insert(labArgs.end(), {"--matches", "1", "--jobs", "1"});
        fs::remove(file("one.jsonl"));
        std::string line = lab("one.jsonl", labArgs);

        std::vector<std::string> headless = build;
        headless.insert(headless.begin(), "--headless");
        headless.insert(headless.end(), {"--results", file("one.json")});
        int code = -1;
        std::string said = brawler(headless, code);
        ASSERT_EQ(code, 0) << said;
        rapidjson::Document doc;
        doc.Parse(readAll(file("one.json")).c_str());
        ASSERT_TRUE(doc.IsObject());
        LabResult expected;
        expected.battle = doc["battle"].GetString();
        expected.seed = doc["seed"].GetInt64();
        expected.frames = doc["frames"].GetUint64();
        expected.teamPlace = doc["heroTeamPlace"].GetInt();
        const rapidjson::Value& hero = doc["hero"];
        expected.build.skill = hero["skill"].GetInt();
        for (unsigned i = 0; i < 3; ++i) expected.build.talents[i] = hero["talents"][i].GetInt();
        for (const rapidjson::Value& id : hero["learned"].GetArray())
            expected.learned.push_back(id.GetInt());
        for (const rapidjson::Value& row : doc["leaderboard"].GetArray()) {
            if (!row["hero"].GetBool()) continue;
            expected.place = row["place"].GetInt();
            expected.weight = row["weight"].GetInt();
            expected.kills = row["kills"].GetInt();
            expected.assists = row["assists"].GetInt();
            expected.deaths = row["deaths"].GetInt();
        }
        expected.worldHash = std::stoull(doc["worldHash"].GetString(), nullptr, 16);
        EXPECT_EQ(line, LabResultFile::line(expected));
        EXPECT_EQ(expected.build.skill, std::stoi(c.skill));
    }
}

TEST_F(LabProcessTest, FourShardsMergeIntoTheReportOfOneRun) {
    const std::vector<std::string> ARGS = {"--matches", "9",    "--seed",       "40",
                                           "--jobs",    "3",    "--frames",     SHORT,
                                           "--battle",  "both", "--hero-skill", "5"};
    lab("whole.jsonl", ARGS);
    std::vector<std::string> shards;
    for (int i = 1; i <= 4; ++i) {
        std::vector<std::string> args = ARGS;
        args.insert(args.end(), {"--shard", std::to_string(i) + "/4"});
        shards.push_back("shard" + std::to_string(i) + ".jsonl");
        lab(shards.back(), args);
    }
    int code = -1;
    std::string whole = brawler({"--lab-report", "whole.jsonl", "--csv", "whole.csv"}, code);
    ASSERT_EQ(code, 0) << whole;
    // Given in another order than the seeds.
    std::string merged = brawler(
        {"--lab-report", shards[2], shards[0], shards[3], shards[1], "--csv", "merged.csv"}, code);
    ASSERT_EQ(code, 0) << merged;
    EXPECT_EQ(merged, whole);
    EXPECT_EQ(readAll(file("merged.csv")), readAll(file("whole.csv")));
    EXPECT_NE(whole.find("      9  "), std::string::npos) << whole;

    // A shard whose last line was cut while it was written: merged without it, said once.
    std::string last = readAll(file(shards[3]));
    std::ofstream(file(shards[3]), std::ios::binary | std::ios::trunc)
        << last.substr(0, last.size() - 20);
    std::string cut = brawler({"--lab-report", shards[0], shards[1], shards[2], shards[3]}, code);
    EXPECT_EQ(code, 0) << cut;
    std::size_t warning = cut.find("warning: " + shards[3] + ": the last line is cut");
    EXPECT_NE(warning, std::string::npos) << cut;
    EXPECT_EQ(cut.find("warning", warning + 1), std::string::npos) << cut;
    EXPECT_NE(cut.find("      8  "), std::string::npos) << cut;
}

// Killed half-way, the file holds whole lines only; --resume plays the rest and
// ends with the bytes of a run that was never stopped.
TEST_F(LabProcessTest, AStoppedRunKeepsWholeLinesAndResumesWithTheMissingSeeds) {
    // Long enough that the stop comes well before the end, even on an idle machine.
    const long MATCHES = 30;
    const std::vector<std::string> ARGS = {
        "--matches", std::to_string(MATCHES), "--seed", "100", "--jobs", "2", "--frames", "3000"};
    const std::string clean = lab("clean.jsonl", ARGS);
    ASSERT_EQ(lineCount(clean), MATCHES);
    for (int sig : {SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string out = file("stopped.jsonl");
        fs::remove(out);
        std::vector<std::string> args = ARGS;
        args.insert(args.begin(), {"--lab", "--out", "stopped.jsonl"});
        ChildProcess run;
        ASSERT_TRUE(run.start(launch(args, file("stopped.log"))));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (lineCount(readAll(out)) < 3 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run.signal(sig);
        ASSERT_TRUE(run.wait(10));
        EXPECT_EQ(run.exitCode(), sig == SIGINT ? 130 : 128 + SIGKILL)
            << readAll(file("stopped.log"));
        // The workers went with it: nothing is written after the stop.
        std::string left = readAll(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(readAll(out), left);
        LabResultFile::Contents kept;
        std::string error;
        ASSERT_TRUE(LabResultFile::parseText(left, kept, error)) << error;
        EXPECT_FALSE(kept.cutLastLine) << left;
        long have = long(kept.results.size());
        ASSERT_GE(have, 3);
        ASSERT_LT(have, MATCHES) << "the run ended before it was stopped";

        int code = -1;
        args.push_back("--resume");
        std::string said = brawler(args, code);
        EXPECT_EQ(code, 0) << said;
        EXPECT_NE(said.find("lab: " + std::to_string(MATCHES - have) + " matches to play"),
                  std::string::npos)
            << said;
        EXPECT_EQ(readAll(out), clean);
    }
}

TEST_F(LabProcessTest, BadArgumentsAreRefusedBeforeAnyMatch) {
    std::ofstream(file("full.jsonl")) << "{}\n";
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case CASES[] = {
        {{"--matches", "0", "--out", "x.jsonl"}, "--matches"},
        {{"--matches", "4", "--shard", "3/2", "--out", "x.jsonl"}, "--shard"},
        {{"--matches", "4", "--hero-skill", "11", "--out", "x.jsonl"}, "--hero-skill"},
        {{"--matches", "4", "--hero-talents", "0,6,0", "--out", "x.jsonl"}, "--hero-talents"},
        {{"--matches", "4", "--out", "no/such/folder/x.jsonl"}, "cannot write"},
        {{"--matches", "4", "--out", "full.jsonl"}, "--resume"},
        {{"--matches", "4", "--out", "x.jsonl", "--res", "no-such-res"}, "no-such-res"},
    };
    for (const Case& c : CASES) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--lab");
        SCOPED_TRACE(args[2] + " " + args[3]);
        int code = -1;
        std::string said = brawler(args, code);
        EXPECT_EQ(code, 2) << said;
        EXPECT_EQ(said.rfind("brawler: ", 0), 0u) << said;
        std::string first = said.substr(0, said.find('\n'));
        EXPECT_NE(first.find(c.named), std::string::npos) << said;
        // The line, and for a malformed command line the hint to --help: nothing played.
        EXPECT_LE(lineCount(said), 2) << said;
        EXPECT_EQ(said.find("lab:"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(file("x.jsonl")));
    }
    EXPECT_EQ(readAll(file("full.jsonl")), "{}\n");
    // A build is played on a throwaway profile only.
    int code = -1;
    std::string said = brawler({"--headless", "--hero-skill", "3", "--profile", "p.sqlite"}, code);
    EXPECT_EQ(code, 2) << said;
    EXPECT_NE(said.find("throwaway profile"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(file("p.sqlite")));
}

// The GNU parallel command line of docs/balance.md, on this machine only
// (`-S :` is parallel's own name for the local computer: no ssh).
TEST_F(LabProcessTest, GnuParallelRunsShardsThatMergeIntoTheWholeRun) {
    ASSERT_TRUE(ChildProcess::onPath("parallel")) << "GNU parallel is installed by scripts/setup";
    lab("whole.jsonl", {"--matches", "6", "--seed", "7", "--frames", SHORT, "--jobs", "2"});
    ChildProcess::Launch l = launch({});
    l.args = {"parallel",
              "--will-cite",
              "-S",
              ":",
              "--jobs",
              "1",
              "--return",
              "lab-{}-of-2.jsonl",
              "--cleanup",
              BRAWLER_EXECUTABLE,
              "--lab",
              "--matches",
              "6",
              "--seed",
              "7",
              "--frames",
              SHORT,
              "--jobs",
              "2",
              "--shard",
              "{}/2",
              "--out",
              "lab-{}-of-2.jsonl",
              ":::",
              "1",
              "2"};
    int code = -1;
    std::string said = ChildProcess::run(l, RUN_SECONDS, code);
    ASSERT_EQ(code, 0) << said;
    std::string whole = brawler({"--lab-report", "whole.jsonl"}, code);
    ASSERT_EQ(code, 0) << whole;
    std::string merged = brawler({"--lab-report", "lab-1-of-2.jsonl", "lab-2-of-2.jsonl"}, code);
    ASSERT_EQ(code, 0) << merged;
    EXPECT_EQ(merged, whole);
    EXPECT_EQ(readAll(file("lab-1-of-2.jsonl")) + readAll(file("lab-2-of-2.jsonl")),
              readAll(file("whole.jsonl")));
}

}  // namespace
