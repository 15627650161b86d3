#pragma once

#include "game/battle/effects/items/ElementBase.h"

namespace engine {
class ArmatureNode;
}

// A thrown bomb: flies in an arc, blows up at 1.5 s and stays on the spot
// until 2.3 s. The blast hurts every fighter it covers, the thrower and its
// allies included.
class BombThrowing : public ElementBase {
public:
    static BombThrowing* create(PlayerBase* owner);

    using ElementBase::init;
    using ElementBase::start;
    virtual bool init(PlayerBase* owner);
    virtual void start(PlayerBase* owner);
    int step(float dt) override;
    void end() override;

    // 1 when the fighter accepted the blast.
    int hurt(PlayerBase* p);
    engine::Rect getBombRect() const;

    void setDirection(engine::Vec2 d) { direction = d; }
    PlayerBase* getOwner() const { return owner; }
    bool isExploded() const { return exploded; }

protected:
    friend class ElementBase;
    BombThrowing() = default;

private:
    void explode();

    float elapsed = 0;
    bool exploded = false;
    PlayerBase* owner = nullptr;
    engine::Vec2 direction;
    float vSpeed = 0;
    engine::ArmatureNode* armature = nullptr;
};
