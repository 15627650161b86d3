#pragma once

#include "engine/base/Geometry.h"

// What the computer opponents' decision routine may do to the fighter it
// drives. A computer fighter acts on itself directly; the hero's autopilot
// acts only through the events a player's input produces. The use*() calls
// report whether the action started (for the autopilot: whether the gate was
// open when the button was pressed).
class AiControls {
public:
    virtual ~AiControls() = default;

    // The wanted walking direction (unit vector).
    virtual engine::Vec2 moveDir() const = 0;
    virtual void setMoveDir(engine::Vec2 dir) = 0;
    // Walk this frame if the fighter's move gate allows it.
    virtual void walk() = 0;
    // Stand still, both body halves idle.
    virtual void stop() = 0;

    virtual bool useAttack() = 0;
    virtual bool useRoll() = 0;
    virtual bool useSkill2() = 0;
    virtual bool useProp() = 0;
};
