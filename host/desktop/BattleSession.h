#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/VirtualPad.h"
#include "host/desktop/BattleReport.h"
#include "host/desktop/InputScript.h"

namespace engine {
class Node;
}
class GameScene;
class HeroAutopilot;

// One battle run by the desktop host, whoever plays it: the hero's autopilot
// (headless), a person at the window, or a recorded script. The host calls
// beforeFrame() before and afterFrame() after each game frame, and hands the
// window's touches and pad input to it. The session finds the battle screen
// in the running scene, feeds the frame's input, prints a progress line once
// per game minute, collects the result when the result panel opens and is
// over when the battle scene has been left (for the lobby).
//
// With the autopilot the player's path is what runs: the autopilot posts the
// pad and button events, and the panels are answered by touches on their
// buttons (revive, skill choice, leaving the result), as a person would.
class BattleSession {
public:
    enum class Driver { AUTOPILOT, PLAYER, REPLAY };
    struct Settings {
        Driver driver = Driver::AUTOPILOT;
        std::string battle = "single";
        long seed = 0;
        // REPLAY: the script to play. AUTOPILOT: a recording its events must match.
        const InputScript* replay = nullptr;
        std::FILE* progress = nullptr;  // progress lines; null = none
    };

    // Frames a person-like autopilot waits before answering a panel.
    static constexpr int PANEL_ANSWER_FRAMES = 30;
    // Frames the session waits, after the result, for the battle to be left.
    static constexpr uint64_t RESULT_LINGER_FRAMES = 300;

    explicit BattleSession(Settings settings);
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    // The profile values a match reads, as the profile holds them now.
    static InputScript::Profile currentProfile();
    // Writes `profile` into the shared store before the profile is first
    // made, so that a replay's match reads what the recorded one read.
    static bool seedProfileStore(const InputScript::Profile& profile);

    // Starts writing every input of the session to `path`; false with
    // `error` when the file cannot be written.
    bool startRecording(const std::string& path, std::string& error);
    // Writes the end line and closes the file; false with `error` when any
    // write failed.
    bool finishRecording(std::string& error);
    // With an autopilot recording to match: whether the autopilot's input came
    // out as recorded; false with `why` naming the first line that differs.
    bool matchesRecording(std::string& why) const;

    // The frame's input. False, and nothing done, once the session is over.
    bool beforeFrame();
    void afterFrame();

    // The window's input: recorded, then handed to the game. Ignored while replaying.
    void touch(int phase, engine::Vec2 at);
    void padDirection(engine::Vec2 unit);
    void padStop();
    void padButton(engine::PadAction action);

    bool isOver() const { return over_; }
    // Whether the battle screen has run yet (the loading screen comes first).
    bool hasStarted() const { return sawBattle_; }
    bool hasResult() const { return hasResult_; }
    // The result at time up, or the state of the arena when it was last seen.
    BattleReport report() const;
    // The world hash after the last frame the battle ran: worked out now while it
    // runs, else kept from its last frame.
    uint64_t lastHash() const;
    uint64_t frame() const;

private:
    class BusTap;

    GameScene* runningBattle() const;
    void meetBattle(GameScene* screen);
    void applyReplay();
    void drivePilot(GameScene* screen);
    void answerPanels(GameScene* screen);
    void printProgress(GameScene* screen);
    void collectResult(GameScene* screen);
    void record(const InputScript::Event& e);
    void tapNode(const engine::Node* node);
    void giveTouch(int phase, engine::Vec2 at);

    Settings settings_;
    std::unique_ptr<HeroAutopilot> pilot_;
    std::unique_ptr<BusTap> busTap_;
    GameScene* battle_ = nullptr;  // the battle screen last seen (not retained)
    bool sawBattle_ = false;
    bool over_ = false;
    bool hasResult_ = false;
    uint64_t resultFrame_ = 0;
    bool warnedUntouchable_ = false;
    BattleReport result_;
    BattleReport lastSeen_;
    uint64_t lastHash_ = 0;  // of a frame after which the battle could be left
    int nextMinute_ = 5;     // the next progress line is printed at this many minutes left
    const void* panelSeen_ = nullptr;
    int panelFrames_ = 0;
    std::size_t replayNext_ = 0;
    std::vector<InputScript::Event> produced_;  // matched against settings_.replay
    std::FILE* recordFile_ = nullptr;
    std::string recordPath_;
    bool recordFailed_ = false;
};
