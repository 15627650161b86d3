#pragma once

#include "game/battle/effects/actions/UseType.h"

class PlayerBase;

// Something a fighter can be asked to do. use() asks the owner's gate, pays
// the mana cost and attaches the buff that carries the action out; it returns
// 1 when the action started and changes nothing when it refuses. Actions keep
// no state between uses and are owned by the fighter's slots.
class UseBase {
public:
    UseBase(int type, PlayerBase* owner) : type_(type), owner_(owner) {}
    UseBase(const UseBase&) = delete;
    UseBase& operator=(const UseBase&) = delete;
    virtual ~UseBase() = default;

    virtual int use();

    int getType() const { return type_; }
    PlayerBase* getOwner() const { return owner_; }

protected:
    // The shared steps of a bound action: gate, cost, buff.
    int startBuff(bool gateOpen, float mpCost, int buffType);

    const int type_;
    PlayerBase* const owner_;
};
