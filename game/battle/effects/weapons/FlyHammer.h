#pragma once

#include "game/battle/effects/items/ElementBase.h"

namespace engine {
class ArmatureNode;
}

// A thrown hammer: flies straight at 10 pixels a frame for at most 3.6 s and
// knocks down the first fighter outside its owner's group that accepts the
// hit. A parrying fighter deflects it and becomes its owner.
class FlyHammer : public ElementBase {
public:
    static FlyHammer* create(PlayerBase* owner);

    using ElementBase::init;
    using ElementBase::start;
    virtual bool init(PlayerBase* owner);
    // A new flight for `owner`; the caller then sets position and direction.
    virtual void start(PlayerBase* owner);
    int step(float dt) override;
    void end() override;

    bool isCanHurt(PlayerBase* p) const;
    // 1 when the hit was accepted (the hammer is used up).
    int hurt(PlayerBase* p);
    engine::Rect getBodyRect() const;

    void setDirection(engine::Vec2 d) { direction = d; }
    engine::Vec2 getDirection() const { return direction; }
    PlayerBase* getOwner() const { return owner; }

protected:
    friend class ElementBase;
    FlyHammer() = default;

private:
    float elapsed = 0;
    PlayerBase* owner = nullptr;
    engine::Vec2 direction;
    bool done = false;
    engine::ArmatureNode* armature = nullptr;
};
