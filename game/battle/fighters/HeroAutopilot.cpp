/*
 * Lets an AI routine drive the hero by posting the same events that real input produces. On each
 * frame with a living hero, beforeFrame() builds a fresh EventControls, think() records a walk or
 * posts presses through it, and flush() then reconciles the walk with what the pad was last told.
 * Because the controls last for one frame, the wanted direction, the pad state and the counters
 * sit in the pilot and carry over.
 */
#include "game/battle/fighters/HeroAutopilot.h"

#include "game/app/AppEvent.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/buffs/BuffType.h"
#include "game/battle/fighters/AiControls.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {

void post(int id) {
    EventArgs empty;
    AppEvent::GetInstance()->DispatchEvent(id, &empty);
}

}  // namespace

// The routine's decisions as a player's touches: the pad is only told about
// changes, buttons are pressed when the routine wants the action.
class HeroAutopilot::EventControls : public AiControls {
public:
    explicit EventControls(HeroAutopilot& pilot) : pilot_(pilot), hero_(*pilot.hero_) {}

    engine::Vec2 moveDir() const override { return pilot_.wantedDir_; }
    void setMoveDir(engine::Vec2 dir) override { pilot_.wantedDir_ = dir; }
    void walk() override { walking_ = true; }
    void stop() override { walking_ = false; }

    bool useAttack() override { return press(EVT_ATTACK, hero_.isCanAttack()); }
    bool useRoll() override { return press(EVT_SKILL1, hero_.isCanRoll()); }
    bool useSkill2() override {
        // An empty slot, or an action of any other type, counts as a closed gate; press() still
        // posts the event and counts it.
        int type = hero_.skill2Use ? hero_.skill2Use->getType() : USE_NONE;
        bool open = type == USE_FLY_KICK ? hero_.isCanFlyKick()
                    : type == USE_PARRY  ? hero_.isCanParry()
                                         : false;
        return press(EVT_SKILL2, open);
    }
    bool useProp() override { return press(EVT_SKILL3, hero_.skill3Use && hero_.isCanUseProp()); }

    // Tells the pad what the routine decided for this frame.
    void flush() {
        if (walking_) {
            // After a stop padHeld_ is false, so the same direction is sent again when walking
            // resumes.
            if (!pilot_.padHeld_ || !(pilot_.padDir_ == pilot_.wantedDir_)) {
                EventArgs args;
                args.setFloat("x", pilot_.wantedDir_.x);
                args.setFloat("y", pilot_.wantedDir_.y);
                AppEvent::GetInstance()->DispatchEvent(EVT_MOVE_DIR, &args);
                pilot_.padHeld_ = true;
                pilot_.padDir_ = pilot_.wantedDir_;
            }
        } else if (pilot_.padHeld_) {
            post(EVT_MOVE_STOP);
            pilot_.padHeld_ = false;
        }
    }

private:
    // gateOpen was worked out before this call, so it shows the hero as it was before any listener
    // reacted to the event.
    bool press(int event, bool gateOpen) {
        post(event);
        ++pilot_.presses_;
        return gateOpen;
    }

    HeroAutopilot& pilot_;
    PlayerBase& hero_;
    bool walking_ = false;
};

HeroAutopilot::HeroAutopilot(PlayerBase* hero) : hero_(hero) {
    if (hero_) wantedDir_ = hero_->moveDir;
}

void HeroAutopilot::beforeFrame(float dt) {
    if (!hero_) return;
    if (!hero_->alive) {
        // The dying buff has ended (onPlayerDie ran): press the revive panel's button.
        if (!hero_->findActiveBuff(BUFF_DEATH)) {
            // Repeated on each frame that finds the hero still dead without the buff, so revives_
            // counts requests, not revivals.
            post(EVT_PLAYER_RELIVE);
            ++revives_;
        }
        return;
    }
    EventControls controls(*this);
    think(*hero_, controls, dt);
    controls.flush();
}
