#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/desktop/InputScript.h"
#include "host/desktop/lab/HeroBuild.h"

struct CommandLine;
class BattleSession;
class DesktopWindow;
class GameApplication;
struct BattleReport;

// The desktop host's side of a battle: which battle to play and with what
// seed (from the options, a replay file or the clock), the loading screen as
// the first screen, the session that plays it (autopilot headless, a person in
// the window, or a replay), the recording, and what is printed at the end:
// a progress line per game minute, the final leaderboard and team ranking,
// the rewards of a multi battle, optionally a JSON file.
class BattleHost {
public:
    // Whether the options ask for a battle. Headless runs always play one.
    static bool wanted(const CommandLine& options, bool headless);

    explicit BattleHost(const CommandLine& options);
    ~BattleHost();

    // Reads the replay and checks the options that go with it; false with a
    // one-line `error` when they are refused. Fills in the seed and battle.
    bool prepare(CommandLine& options, std::string& error);
    // Before the launch: the loading screen becomes the first screen, and a
    // replay's profile values go into the (throwaway) profile store.
    bool beforeLaunch(GameApplication& app, std::string& error);
    // After the launch: the battle type, the session (a person plays when
    // `interactive`, else the autopilot) and the recording.
    bool afterLaunch(bool interactive, std::string& error);

    // Plays to the end without a window (at most frameLimit frames when not
    // negative); the exit status.
    int runHeadless(long frameLimit);
    // Hooks the session into the window's frames, touches and pad. A person's
    // battle hands over to the lobby when it is left (the result is printed
    // then); a replay closes the window at its end.
    void attach(DesktopWindow& window);
    // Around each frame drawn by the screenshot mode.
    bool beforeFrame();
    void afterFrame();
    // Prints the result, writes the results file, ends the recording and
    // checks a replay's hash, once; the exit status. Before the battle has
    // started there is no result: that is said in one line and fails.
    // `frameLimitReached`: the run was stopped at the frame asked for (a
    // screenshot's), so a replay cut short there, or a battle not started yet,
    // is said so and not checked, instead of failing.
    int finish(bool frameLimitReached = false);
    // Called by finish() with the battle's result (the balance lab collects it).
    void setReportSink(std::function<void(const BattleReport&)> sink) {
        reportSink_ = std::move(sink);
    }

private:
    std::string battle_;
    long seed_ = 0;
    std::string resultsPath_;
    std::string recordPath_;
    std::string replayPath_;
    InputScript replay_;
    std::optional<HeroBuild> build_;  // put into the (throwaway) profile after the launch
    std::function<void(const BattleReport&)> reportSink_;
    std::unique_ptr<BattleSession> session_;
    bool interactive_ = false;
    bool finished_ = false;
    int status_ = 0;
};
