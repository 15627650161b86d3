// The headless main job as a user runs it: a whole battle played by the
// hero's autopilot, its printed result, the results file, the profile after
// a multi battle, and recordings played back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Reaching this limit makes ChildProcess::run end the child and leave its exit code at -1, so
// play() reports a slow battle as a failure.
constexpr double MATCH_SECONDS = 300.0;  // a generous limit for one whole battle

// Cuts out the text from the first `from` through the end of the next `to`, both markers included.
// With no `from` the result is empty; with no `to` it runs to the end of the text. For example, "a
// [b] c" with "[" and "]" gives "[b]".
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    std::size_t a = text.find(from);
    if (a == std::string::npos) return "";
    std::size_t b = text.find(to, a);
    return b == std::string::npos ? text.substr(a) : text.substr(a, b - a + to.size());
}

// From the leaderboard to the world hash: everything the battle decided.
std::string resultOf(const std::string& output) {
    // A missing leaderboard leaves `start` at npos, and the second search then finds nothing
    // either, so both cases end in the empty string. Callers compare two results, so they also
    // check that one is not empty: two failed runs would otherwise count as equal.
    std::size_t start = output.find("final leaderboard");
    std::size_t hash = output.find("world hash ", start);
    if (start == std::string::npos || hash == std::string::npos) return "";
    return output.substr(start, output.find('\n', hash) - start);
}

// The word that follows `label` in `text`; empty when there is none.
std::string wordAfter(const std::string& text, const std::string& label) {
    std::size_t at = text.find(label);
    std::string word;
    if (at != std::string::npos) std::istringstream(text.substr(at + label.size())) >> word;
    return word;
}

// A file that cannot be opened reads as an empty string, so the caller's own checks on the text
// fail rather than this helper.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts the lines that begin with `start`; rfind with position 0 can match only at the front, so
// the same words further along a line do not count.
int countLines(const std::string& text, const std::string& start) {
    int n = 0;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
    return n;
}

class BattleJobTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tmp_.path().empty()); }

    std::string brawler(std::vector<std::string> args, int& code, double seconds = MATCH_SECONDS,
                        const char* audioDriver = "dummy") {
        ChildProcess::Launch launch;
        launch.args = {BRAWLER_EXECUTABLE, "--res", BRAWLER_RES_DIR};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.env = {{"SDL_VIDEODRIVER", "dummy"},
                      {"SDL_AUDIODRIVER", audioDriver},
                      {"XDG_DATA_HOME", tmp_.file("xdg")}};
        launch.workingDir = tmp_.path();
        return ChildProcess::run(launch, seconds, code);
    }
    std::string play(const std::vector<std::string>& args) {
        int code = -1;
        std::string out = brawler(args, code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }

    testutil::TempDir tmp_;
};

TEST_F(BattleJobTest, SeedDecidesTheWholeResult) {
    // One profile for all three: the second and third runs meet a returning player.
    std::string profile = tmp_.file("profile.sqlite");
    std::string first = play({"--headless", "--seed", "3", "--profile", profile});
    std::string again = play({"--headless", "--seed", "3", "--profile", profile});
    std::string other = play({"--headless", "--seed", "4", "--profile", profile});
    ASSERT_NE(resultOf(first), "") << first;
    EXPECT_NE(first.find("time up"), std::string::npos) << first;
    EXPECT_EQ(countLines(first, "brawler: 0"), 5) << "a progress line per game minute:\n" << first;
    // The cut text begins at the word "place" itself, so the header line has no leading spaces and
    // is not counted; nine lines indented by four spaces must follow.
    EXPECT_EQ(countLines(between(first, "place  name", "team ranking"), "    "), 9) << first;
    EXPECT_NE(first.find("(hero)"), std::string::npos);
    EXPECT_NE(first.find("(hero's team)"), std::string::npos);
    EXPECT_EQ(resultOf(first), resultOf(again));
    ASSERT_NE(resultOf(other), "") << other;
    // The cut ends with the words "world hash", before the value, so the standings themselves have
    // to differ between seeds 3 and 4, not just the hash.
    EXPECT_NE(between(first, "place  name", "world hash"),
              between(other, "place  name", "world hash"));
}

// A new profile draws the hero's name: with a seed that draw follows it too,
// so two runs on throwaway profiles print the same, name included.
TEST_F(BattleJobTest, SameSeedOnNewProfilesPrintsTheSameOutput) {
    // An in-memory profile carries nothing from the first run to the second, so the whole output
    // can be compared and not only the result block.
    const std::vector<std::string> args = {"--headless", "--battle",  "multi",   "--seed",
                                           "3",          "--profile", ":memory:"};
    std::string first = play(args);
    std::string again = play(args);
    ASSERT_NE(resultOf(first), "") << first;
    EXPECT_EQ(first, again);
}

TEST_F(BattleJobTest, MultiBattleLeavesExactlyThePrintedRewardsInTheProfile) {
    std::string profile = tmp_.file("profile.sqlite"), results = tmp_.file("result.json");
    std::string out = play({"--headless", "--battle", "multi", "--seed", "11", "--profile", profile,
                            "--results", results});
    // The fragment part of the line is optional. sscanf returns 2 when only level and experience
    // are printed and 4 when a fragment of a skill follows, so `pieces` and `skill` mean something
    // only at 4.
    int level = -1, exp = -1, pieces = 0, skill = 0;
    std::string line = between(out, "profile now:", "\n");
    ASSERT_NE(line, "") << out;
    int got = std::sscanf(line.c_str(),
                          "profile now: level %d, experience %d, %d fragment(s) of skill %d",
                          &level, &exp, &pieces, &skill);
    ASSERT_GE(got, 2) << line;
    // The store is opened after play() has returned, when the child has already ended, so this
    // reads what the battle left on disk.
    engine::KeyValueStore store(profile);
    EXPECT_EQ(store.getInt("playerLvl", 0), level);
    EXPECT_EQ(store.getInt("playerExp", 0), exp);
    if (got == 4) {
        EXPECT_EQ(pieces, 1);  // a fresh profile
        // The key is built from the printed skill number: skill 7 is looked up as "skill_piece_7".
        EXPECT_EQ(store.getInt("skill_piece_" + std::to_string(skill), 0), 1);
    }
    std::string json = readFile(results);
    EXPECT_NE(json.find("\"battle\": \"multi\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"profileExperience\": " + std::to_string(exp)), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"worldHash\": \""), std::string::npos) << json;
}

TEST_F(BattleJobTest, SingleBattleGrantsNothing) {
    std::string profile = tmp_.file("profile.sqlite");
    std::string out = play({"--headless", "--seed", "12", "--profile", profile});
    EXPECT_EQ(out.find("rewards"), std::string::npos) << out;
    engine::KeyValueStore store(profile);
    EXPECT_EQ(store.getInt("playerExp", 0), 0);
    // A key that was never written and a stored 0 both pass, since 0 is also the fallback value.
    for (int id = 1; id <= 10; ++id)
        EXPECT_EQ(store.getInt("skill_piece_" + std::to_string(id), 0), 0);
}

TEST_F(BattleJobTest, RecordingReplaysToTheSameResultAndHash) {
    std::string recording = tmp_.file("battle.rec");
    std::string played = play({"--headless", "--battle", "multi", "--seed", "21", "--profile",
                               tmp_.file("p.sqlite"), "--record", recording});
    std::string text = readFile(recording);
    // These four lines must open the file in this order, as the match is tied to position 0.
    EXPECT_EQ(text.rfind("brawler-input 1\nseed 21\nbattle multi\ndriver autopilot\n", 0), 0u)
        << text.substr(0, 200);
    // The replay is given no seed, battle kind or profile on the command line; the seed and battle
    // kind stand in the header checked above.
    std::string replayed = play({"--headless", "--replay", recording});
    EXPECT_NE(replayed.find("replay matches the recording"), std::string::npos) << replayed;
    EXPECT_EQ(resultOf(played), resultOf(replayed));
    // Without this, two runs that printed no result would satisfy the comparison above.
    EXPECT_FALSE(resultOf(played).empty());
}

// A screenshot ends the run: the recording gets its end line at that frame
// and replays to the same frame, result and hash.
TEST_F(BattleJobTest, RecordingEndedByAScreenshotReplaysToThatFrame) {
    std::string recording = tmp_.file("shot.rec");
    std::string shot = tmp_.file("shot.png");
    // This run goes without --headless and draws on SDL's dummy video driver, while the replay
    // below is headless; both must reach the same result.
    std::string played =
        play({"--battle", "single", "--seed", "5", "--profile", ":memory:", "--record", recording,
              "--screenshot", shot, "--at-frame", "150"});
    EXPECT_NE(played.find("wrote frame 150 to " + shot), std::string::npos) << played;
    std::string text = readFile(recording);
    std::size_t end = text.rfind("\nend 150 ");
    ASSERT_NE(end, std::string::npos) << text.substr(text.size() > 300 ? text.size() - 300 : 0);
    // The match at `end` starts on the newline before the end line, so the search begins one
    // character later. The next newline found must be the last character of the file.
    EXPECT_EQ(text.find('\n', end + 1), text.size() - 1) << "the end line is the last";
    std::string replayed = play({"--headless", "--replay", recording});
    EXPECT_NE(replayed.find("replay matches the recording"), std::string::npos) << replayed;
    EXPECT_NE(resultOf(played), "") << played;
    EXPECT_EQ(resultOf(played), resultOf(replayed));
    // A picture from the middle of the replay is what was asked, not a replay gone wrong.
    std::string middle = play({"--replay", recording, "--screenshot", shot, "--at-frame", "100"});
    EXPECT_NE(middle.find("replay stopped at frame 100 of 150 as asked"), std::string::npos)
        << middle;
}

// Whole battles whose results were kept: any change to the rules, the autopilot or
// what the hash covers shows here. Each block of the file is "== BATTLE SEED" and
// what the run printed from the leaderboard to the world hash.
TEST_F(BattleJobTest, KeptResultsOfWholeBattlesStayTheSame) {
    std::ifstream file(BRAWLER_SOURCE_DIR "/tests/host/HeadlessResults.txt");
    ASSERT_TRUE(file) << "the kept results are missing";
    struct Kept {
        std::string battle, seed, text;
    };
    std::vector<Kept> kept;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("== ", 0) == 0) {
            std::istringstream words(line.substr(3));
            kept.emplace_back();
            words >> kept.back().battle >> kept.back().seed;
        } else if (!kept.empty() && line.rfind('#', 0) != 0) {
            kept.back().text += (kept.back().text.empty() ? "" : "\n") + line;
        }
    }
    ASSERT_EQ(kept.size(), 10u) << "seeds 1 to 5 in both battle types";
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.battle + " battle, seed " + k.seed);
        const std::vector<std::string> args = {"--headless", "--battle",  k.battle,  "--seed",
                                               k.seed,       "--profile", ":memory:"};
        EXPECT_EQ(resultOf(play(args)), k.text);
    }
    // A recording ends on the same hash, at the frame the result names.
    for (const Kept& k : {kept.front(), kept.back()}) {
        SCOPED_TRACE(k.battle + " battle, seed " + k.seed + ", recorded");
        std::string recording = tmp_.file("kept.rec");
        std::string out = play({"--headless", "--battle", k.battle, "--seed", k.seed, "--profile",
                                ":memory:", "--record", recording});
        EXPECT_EQ(resultOf(out), k.text);
        std::string end =
            "\nend " + wordAfter(k.text, "after ") + " " + wordAfter(k.text, "world hash ") + "\n";
        std::string text = readFile(recording);
        EXPECT_NE(text.find(end), std::string::npos)
            << end << text.substr(text.size() > 200 ? text.size() - 200 : 0);
    }
}

// A replay that comes out otherwise is refused, naming where it was first seen: the
// first input line the autopilot did not repeat, or else the world hash at the end.
TEST_F(BattleJobTest, ReplayThatDivergesIsCaughtWhereItFirstShows) {
    std::string recording = tmp_.file("short.rec");
    play({"--headless", "--seed", "7", "--profile", ":memory:", "--frames", "600", "--record",
          recording});
    const std::string text = readFile(recording);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The first event is on the line after the header's last.
    std::size_t first = 0;
    while (first < lines.size() && lines[first].rfind("profile-unlocked", 0) != 0) ++first;
    ++first;
    ASSERT_LT(first + 3, lines.size()) << text;
    const std::string end = lines.back();
    ASSERT_EQ(end.rfind("end 600 ", 0), 0u) << end;
    // The recording with some lines replaced.
    auto edited = [&](std::vector<std::pair<std::size_t, std::string>> changes) {
        std::vector<std::string> copy = lines;
        for (const auto& [at, by] : changes) copy[at] = by;
        std::string out;
        for (const std::string& l : copy) out += l + "\n";
        return out;
    };
    auto frameOf = [&](std::size_t at) { return lines[at].substr(0, lines[at].find(' ')); };
    const std::string firstFrame = frameOf(first);
    // Where the last event's line starts (the end line follows it).
    const std::size_t lastEvent = text.rfind('\n', text.size() - end.size() - 3) + 1;
    struct Case {
        std::string text, said;
    };
    const Case cases[] = {
        {edited({{lines.size() - 1, "end 600 0123456789abcdef"}}),
         "the replay ends with world hash " + end.substr(8) +
             ", the recording with 0123456789abcdef"},
        // Two events changed: the first is named.
        {edited({{first, firstFrame + " post 0 x=1.000000 y=0.000000"},
                 {first + 2, frameOf(first + 2) + " post 0 x=0.000000 y=1.000000"}}),
         "at line " + std::to_string(first + 1) + ": the autopilot did otherwise at frame " +
             firstFrame},
        // The last event left out.
        {text.substr(0, lastEvent) + end + "\n",
         "the autopilot went on after the recording's last event"},
    };
    for (const Case& c : cases) {
        std::string path = tmp_.file("edited.rec");
        std::ofstream(path) << c.text;
        int code = -1;
        std::string out = brawler({"--headless", "--replay", path}, code);
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(c.said), std::string::npos) << c.said << "\n" << out;
        EXPECT_EQ(out.find("replay matches"), std::string::npos) << out;
    }
}

// Runs that nobody hears start no sound system: with a driver that cannot open, the
// sound system would say so.
// A run cut off by --frames during the loading screen has no result to print:
// it says so and fails, and writes no results file; once the battle runs, the
// cut-off board is the result.
TEST_F(BattleJobTest, FramesEndingBeforeTheBattleStartsGiveNoResult) {
    struct Case {
        const char* frames;
        int code;
        bool result;
    };
    for (const Case& c : {Case{"1", 1, false}, Case{"5", 1, false}, Case{"40", 0, true}}) {
        std::string results = tmp_.file(std::string("results-") + c.frames + ".json");
        int code = -1;
        std::string out = brawler({"--headless", "--seed", "1", "--profile", ":memory:", "--frames",
                                   c.frames, "--results", results},
                                  code);
        EXPECT_EQ(code, c.code) << c.frames << "\n" << out;
        EXPECT_EQ(out.find("final leaderboard") != std::string::npos, c.result) << out;
        EXPECT_EQ(out.find("world hash") != std::string::npos, c.result) << out;
        EXPECT_EQ(out.find("the battle had not started yet after " + std::string(c.frames) +
                           " frames") != std::string::npos,
                  !c.result)
            << out;
        EXPECT_EQ(std::ifstream(results).good(), c.result) << c.frames;
    }
}

TEST_F(BattleJobTest, HeadlessAndOffscreenRunsStartNoSound) {
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--frames", "300"},
        {"--battle", "single", "--screenshot", tmp_.file("shot.png"), "--at-frame", "30"},
    };
    for (std::vector<std::string> args : runs) {
        args.insert(args.end(), {"--seed", "1", "--profile", ":memory:"});
        int code = -1;
        std::string out = brawler(args, code, MATCH_SECONDS, "no-such-driver");
        EXPECT_EQ(code, 0) << out;
        EXPECT_EQ(out.find("audio:"), std::string::npos) << out;
        EXPECT_EQ(out.find("ALSA"), std::string::npos) << out;
    }
}

TEST_F(BattleJobTest, DamagedOrForeignRecordingsAreRefusedInOneLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"brawler-input 2\nseed 1\n", "line 1:"},
        {"brawler-input 1\nseed 1\nbattle single\ndriver player\nprofile-name x\nprofile-skill "
         "1\nprofile-tech 0 "
         "0 0\n"
         "profile-unlocked 1\n10 pad stop\n9 pad stop\nend 20 0000000000000000\n",
         "line 10:"},
        {"brawler-input 1\nseed 1\nbattle single\ndriver player\nprofile-name x\nprofile-skill 1\n",
         "line 6:"},
    };
    for (const Case& c : cases) {
        std::string path = tmp_.file("bad.rec");
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // and flushes it before the child opens it. Opening it again for the next case replaces
        // the old text.
        std::ofstream(path) << c.text;
        int code = -1;
        // Calls brawler() rather than play(), because play() expects exit code 0 and a refusal
        // exits with 2.
        std::string out = brawler({"--headless", "--replay", path}, code, 30);
        EXPECT_EQ(code, 2) << out;
        EXPECT_NE(out.find(std::string("refusing to replay ") + path + ": " + c.line),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("final leaderboard"), std::string::npos) << out;
    }
}

}  // namespace
