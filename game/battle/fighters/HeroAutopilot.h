#pragma once

#include "engine/base/Geometry.h"
#include "game/battle/fighters/AiBrain.h"

class PlayerBase;

// Plays the hero with the computer opponents' decision routine, acting only
// through the events the player's input produces: EVT_MOVE_DIR / EVT_MOVE_STOP
// for the touch pad, EVT_ATTACK and EVT_SKILL1..3 for the buttons, and
// EVT_PLAYER_RELIVE (the revive panel's button) once the hero has died. So a
// match with no one at the controls runs the player's own input path.
//
// Call beforeFrame() once per frame, before the arena's update, as input
// arrives between frames. The routine sees what a player sees on screen (the
// hero's state after the previous frame); its presses are handled by the
// hero's next third step. Whether a press started an action is judged from
// the hero's gate at the moment of the press.
class HeroAutopilot : public AiBrain {
public:
    explicit HeroAutopilot(PlayerBase* hero);

    void beforeFrame(float dt);

    PlayerBase* hero() const { return hero_; }
    // Events posted so far, by kind; for the match summary and tests.
    int revivesRequested() const { return revives_; }
    int pressesPosted() const { return presses_; }

private:
    class EventControls;

    PlayerBase* hero_;
    engine::Vec2 wantedDir_;
    bool padHeld_ = false;  // an EVT_MOVE_DIR is in force
    engine::Vec2 padDir_;   // what it said
    int revives_ = 0;
    int presses_ = 0;
};
