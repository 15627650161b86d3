/*
 * Drives a pooled projectile that gathers speed as it flies. launch() takes one from the arena,
 * resets it with start(), aims it and puts it in flyingElements. step() moves it, while
 * isCanHurt() and hurt() are there for the caller's collision test and share hitList, which keeps
 * a fighter from being hurt twice.
 */
#include "game/battle/effects/weapons/Tornado.h"

#include <algorithm>

#include "engine/armature/ArmatureNode.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/weapons/WeaponFlight.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/battle/fighters/PlayerCommand.h"

namespace {
constexpr float LIFE_SECONDS = 2.3f;
constexpr float START_SPEED = 0.25f;
constexpr float ACCELERATION = 0.15f;
constexpr float DEPTH_OFFSET = -10;
constexpr int TORNADO_SKILL = 2;
}  // namespace

Tornado* Tornado::create(PlayerBase* owner) {
    auto* tornado = new Tornado();
    if (!tornado->init(owner)) {
        delete tornado;
        return nullptr;
    }
    tornado->autorelease();
    return tornado;
}

Tornado* Tornado::launch(PlayerBase* owner, engine::Vec2 at) {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return nullptr;
    // The cast relies on the pool for this type handing out tornadoes only.
    auto* tornado = static_cast<Tornado*>(arena->prodeceElement(ELEM_TORNADO));
    tornado->start(owner);
    tornado->setPosition(at);
    tornado->setDirection(owner->attDir);
    arena->flyingElements.push_back(tornado);
    return tornado;
}

bool Tornado::init(PlayerBase* newOwner) {
    type = ELEM_TORNADO;
    owner = newOwner;
    elapsed = 0;
    speed = START_SPEED;
    armature = WeaponFlight::addEffect(this, "tx_ljf", engine::Vec2(0.46f, 0.22f), 0.6f);
    setVisible(false);
    return true;
}

void Tornado::start(PlayerBase* newOwner) {
    owner = newOwner;
    elapsed = 0;
    speed = START_SPEED;
    // A reused tornado would otherwise spare the fighters hit on its last flight.
    hitList.clear();
    setVisible(true);
}

int Tornado::step(float dt) {
    elapsed += dt;
    if (elapsed > LIFE_SECONDS) return 1;
    // Raised before the move, so with a unit direction the frames cover 0.40, 0.55, 0.70 pixels
    // and so on; after ten frames the speed is 1.75.
    speed += ACCELERATION;
    engine::Vec2 p = WeaponFlight::clampToArena(getPosition() + direction * speed);
    setPosition(p);
    setLocalZOrder(WeaponFlight::depthFor(p.y, DEPTH_OFFSET));
    return 0;
}

void Tornado::end() {
    setVisible(false);
}

bool Tornado::hasHit(int fighterId) const {
    return std::find(hitList.begin(), hitList.end(), fighterId) != hitList.end();
}

bool Tornado::isCanHurt(PlayerBase* p) const {
    return owner && p->getGroup() != owner->getGroup() && !hasHit(p->getId());
}

void Tornado::hurt(PlayerBase* p) {
    if (p->parrying) {
        p->parryOver();
        owner = p;
        // Listed so that the tornado cannot turn on this fighter if another parry changes its
        // owner again. Earlier entries stay, so those fighters remain spared too.
        hitList.push_back(p->getId());
        direction = WeaponFlight::deflect(direction);
        return;
    }
    // Level 1 gives 0.7 of the attack, level 2 gives 1.0 and level 3 gives 1.3.
    double share = owner->getSkillLvl(TORNADO_SKILL) * 0.3 + 0.4;
    double damage = static_cast<double>(owner->getAtt()) * share;
    // A refused hit is not listed, so the same fighter can be tried again in a later frame.
    if (WeaponFlight::sendHit(p, CMD_TORNADO_HIT, damage, owner)) hitList.push_back(p->getId());
}

engine::Rect Tornado::getBodyRect() const {
    engine::Vec2 p = getPosition();
    // The box is centred 5 pixels above the position: y runs from p.y - 9 to p.y + 19.
    return engine::Rect(p.x - 12, p.y + 5 - 14, 24, 28);
}
