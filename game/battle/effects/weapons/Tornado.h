#pragma once

#include <vector>

#include "game/battle/effects/items/ElementBase.h"

namespace engine {
class ArmatureNode;
}

// The Tornado skill's projectile: accelerates along its direction for 2.3 s
// and hurts each fighter outside its owner's group at most once per flight,
// knocked-down fighters included. A parrying fighter deflects it and becomes
// its owner.
class Tornado : public ElementBase {
public:
    static Tornado* create(PlayerBase* owner);
    // Takes a tornado from the arena's pool and sends it from `at` (the
    // owner's tornado point) along the owner's attack direction; null without
    // an arena.
    static Tornado* launch(PlayerBase* owner, engine::Vec2 at);

    using ElementBase::init;
    using ElementBase::start;
    virtual bool init(PlayerBase* owner);
    virtual void start(PlayerBase* owner);
    int step(float dt) override;
    void end() override;

    bool isCanHurt(PlayerBase* p) const;
    void hurt(PlayerBase* p);
    engine::Rect getBodyRect() const;

    void setDirection(engine::Vec2 d) { direction = d; }
    engine::Vec2 getDirection() const { return direction; }
    PlayerBase* getOwner() const { return owner; }
    float getSpeed() const { return speed; }

protected:
    friend class ElementBase;
    Tornado() = default;

private:
    bool hasHit(int fighterId) const;

    PlayerBase* owner = nullptr;
    engine::Vec2 direction;
    float elapsed = 0;
    float speed = 0;
    std::vector<int> hitList;
    engine::ArmatureNode* armature = nullptr;
};
