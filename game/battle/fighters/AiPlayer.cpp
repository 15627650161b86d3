#include "game/battle/fighters/AiPlayer.h"

#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/fighters/AiControls.h"

// The routine's decisions applied to the fighter at once.
class AiPlayer::DirectControls : public AiControls {
public:
    explicit DirectControls(AiPlayer& self) : self_(self) {}

    engine::Vec2 moveDir() const override { return self_.moveDir; }
    void setMoveDir(engine::Vec2 dir) override { self_.setMoveDir(dir); }
    void walk() override { self_.moving = self_.isCanMove(); }
    void stop() override {
        self_.moving = false;
        self_.goIdle();
    }
    bool useAttack() override { return use(self_.attackUse.get()); }
    bool useRoll() override { return use(self_.rollUse.get()); }
    bool useSkill2() override { return use(self_.skill2Use.get()); }
    bool useProp() override { return use(self_.skill3Use.get()); }

private:
    static bool use(UseBase* action) { return action && action->use() != 0; }

    AiPlayer& self_;
};

AiPlayer* AiPlayer::create() {
    return createFighter<AiPlayer>();
}

bool AiPlayer::init() {
    if (!PlayerBase::init()) return false;
    resetBrain();
    moveSpd = 6;
    return true;
}

void AiPlayer::step3(float dt) {
    if (!alive) return;
    DirectControls controls(*this);
    think(*this, controls, dt);
}

void AiPlayer::setAtt(float v) {
    att = isMultiBattle() ? v * 3 : v;
}
