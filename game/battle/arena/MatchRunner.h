#pragma once

#include <cstdint>
#include <memory>

#include "game/app/BattleType.h"

namespace engine {
class HeadlessDriver;
class Scene;
}  // namespace engine

class GameLayer;
class HeroAutopilot;

// Plays one match headless with nobody at the controls: an arena in a scene
// of its own, the hero driven by HeroAutopilot through the player's input
// events, frames of 1/30 s. Used by the whole-match tests and the benchmark.
// No battle screen runs; the runner plays its rules that reach the arena
// itself: the standings step once before the first frame and on every whole
// clock second (EVT_TIME_UPDATE), so the leader the computer fighters chase
// follows the leaderboard as in the player's match. (With the battle
// screen, drive its arena with HeroAutopilot directly.)
//
// Before constructing: the Director has no running scene (or one that may be
// replaced), the resource root is set, and the profile store is usable. The
// seed is applied after the profile singleton exists, so it alone decides
// the match. The scene stays the Director's running scene after the runner
// is gone, until the caller replaces it or resets the Director. While a
// runner exists, frames without an active renderer skip the scene visit
// (nothing reads their draw list); a screenshot renderer still gets it.
class MatchRunner {
public:
    struct Setup {
        BATTLETYPE battle = BATTLE_SINGLE;
        long seed = 1;
    };
    // Totals over the nine fighters.
    struct Summary {
        int frames = 0;
        bool timeUp = false;
        int kills = 0;
        int assists = 0;
        int deaths = 0;
        int deathsWithoutKiller = 0;  // blown up by an own or allied bomb
        int heroRevives = 0;          // revive-panel presses by the autopilot
    };

    explicit MatchRunner(const Setup& setup);
    ~MatchRunner();
    MatchRunner(const MatchRunner&) = delete;
    MatchRunner& operator=(const MatchRunner&) = delete;

    // One frame: the autopilot's presses, then the arena's update. False, and
    // nothing run, once the match is over.
    bool step();
    // Up to `frames` frames, or to time up when frames < 0; the frames run.
    int run(int frames = -1);

    bool isOver() const;
    int frame() const { return frame_; }
    GameLayer* arena() const { return arena_; }
    HeroAutopilot& autopilot() const { return *autopilot_; }
    Summary summary() const;
    // WorldHash of the arena as it is now.
    std::uint64_t hash() const;
    // The fighter index the standings last made the leader.
    int leaderIndex() const;

private:
    class StandingsTick;

    std::unique_ptr<engine::HeadlessDriver> driver_;
    engine::Scene* scene_ = nullptr;  // retained
    GameLayer* arena_ = nullptr;      // retained
    std::unique_ptr<HeroAutopilot> autopilot_;
    std::unique_ptr<StandingsTick> standings_;
    int frame_ = 0;
    bool visitBefore_ = true;  // the Director's setting, given back at the end
};
