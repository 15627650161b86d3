/*
 * Flies a thrown hammer in a straight line until it strikes or its time runs out. step() only
 * moves it and makes no hit test: isCanHurt() and hurt() are there for the caller. An accepted hit
 * sets done, and the next step() reports the hammer finished.
 */
#include "game/battle/effects/weapons/FlyHammer.h"

#include "engine/armature/ArmatureNode.h"
#include "game/battle/effects/weapons/WeaponFlight.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/battle/fighters/PlayerCommand.h"

namespace {
constexpr float LIFE_SECONDS = 3.6f;
constexpr float PIXELS_PER_FRAME = 10;
constexpr double DAMAGE_SHARE = 0.83;
constexpr float DEPTH_OFFSET = 10;
}  // namespace

FlyHammer* FlyHammer::create(PlayerBase* owner) {
    auto* hammer = new FlyHammer();
    if (!hammer->init(owner)) {
        delete hammer;
        return nullptr;
    }
    hammer->autorelease();
    return hammer;
}

bool FlyHammer::init(PlayerBase* newOwner) {
    type = ELEM_FLY_HAMMER;
    owner = newOwner;
    elapsed = 0;
    done = false;
    armature = WeaponFlight::addEffect(this, "chuizi", engine::Vec2(0.5f, 0.5f), 0.7f);
    setVisible(false);
    return true;
}

void FlyHammer::start(PlayerBase* newOwner) {
    owner = newOwner;
    elapsed = 0;
    done = false;
    setVisible(true);
    if (owner) owner->changeThrowAnimate();
}

int FlyHammer::step(float dt) {
    if (done) return 1;
    elapsed += dt;
    if (elapsed > LIFE_SECONDS) return 1;
    engine::Vec2 p = WeaponFlight::clampToArena(getPosition() + direction * PIXELS_PER_FRAME);
    setPosition(p);
    setLocalZOrder(WeaponFlight::depthFor(p.y, DEPTH_OFFSET));
    return 0;
}

void FlyHammer::end() {
    setVisible(false);
}

bool FlyHammer::isCanHurt(PlayerBase* p) const {
    // done blocks a second victim between the accepted hit and the next step().
    return !done && owner && p->getGroup() != owner->getGroup();
}

int FlyHammer::hurt(PlayerBase* p) {
    if (p->parrying) {
        p->parryOver();
        // The new owner's group is now spared and the old one becomes a target. The clock runs on:
        // a parry at 3.0 s leaves 0.6 s of flight.
        owner = p;
        direction = WeaponFlight::deflect(direction);
        return 0;
    }
    double damage = static_cast<double>(owner->getAtt()) * DAMAGE_SHARE;
    // A refused hit leaves done unset, so the hammer flies on and can still strike someone.
    if (!WeaponFlight::sendHit(p, CMD_HAMMER_HIT, damage, owner)) return 0;
    done = true;
    return 1;
}

engine::Rect FlyHammer::getBodyRect() const {
    engine::Vec2 p = getPosition();
    // The box is centred 2 pixels above the position: y runs from p.y - 6 to p.y + 10.
    return engine::Rect(p.x - 10, p.y + 2 - 8, 20, 16);
}
