/*
 * Flies a thrown bomb along an arc until its fuse runs out, then hurts the fighters in its blast
 * and lingers while the explosion plays. init() builds the hidden effect once; start() resets the
 * state for each flight, leaving position and direction to the caller. step() advances the clock
 * and the arc, and calls explode(), which passes each covered fighter to hurt().
 */
#include "game/battle/effects/weapons/BombThrowing.h"

#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/ArmatureNode.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/weapons/WeaponFlight.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/battle/fighters/PlayerCommand.h"

namespace {
constexpr float LIFE_SECONDS = 2.3f;
constexpr float FUSE_SECONDS = 1.5f;
constexpr float LAUNCH_RISE = 9.9f;
constexpr float GRAVITY = 0.43f;
constexpr float PIXELS_PER_FRAME = 5.4f;
constexpr double DAMAGE_SHARE = 0.68;
constexpr int BOMB_DEPTH = 48;  // above every obstacle row
constexpr float SWELL_SECONDS = 0.75f;
}  // namespace

BombThrowing* BombThrowing::create(PlayerBase* owner) {
    auto* bomb = new BombThrowing();
    if (!bomb->init(owner)) {
        delete bomb;
        return nullptr;
    }
    bomb->autorelease();
    return bomb;
}

bool BombThrowing::init(PlayerBase* newOwner) {
    type = ELEM_BOMB_THROWING;
    owner = newOwner;
    elapsed = 0;
    exploded = false;
    vSpeed = LAUNCH_RISE;
    armature = WeaponFlight::addEffect(this, "zhadan", engine::Vec2(0.5f, 0.5f), 0.7f);
    setLocalZOrder(BOMB_DEPTH);
    setVisible(false);
    return true;
}

void BombThrowing::start(PlayerBase* newOwner) {
    owner = newOwner;
    elapsed = 0;
    exploded = false;
    vSpeed = LAUNCH_RISE;
    setVisible(true);
    armature->player().play("zhadan");
    // Two steps of 0.75 s fill the 1.5 s fuse and bring the scale back to 0.7.
    armature->runAction(engine::Sequence::create(engine::ScaleTo::create(SWELL_SECONDS, 0.9f),
                                                 engine::ScaleTo::create(SWELL_SECONDS, 0.7f)));
    if (owner) owner->changeThrowAnimate();
}

int BombThrowing::step(float dt) {
    elapsed += dt;
    if (elapsed > LIFE_SECONDS) return 1;
    if (!exploded && elapsed > FUSE_SECONDS) explode();
    if (exploded) return 0;
    engine::Vec2 p = getPosition();
    p.x += direction.x * PIXELS_PER_FRAME;
    p.y += direction.y * PIXELS_PER_FRAME + vSpeed;
    // A level throw climbs for about 24 frames, as 24 * 0.43 is just over 9.9; the moves are per
    // frame and do not scale with dt.
    vSpeed -= GRAVITY;
    setPosition(WeaponFlight::clampToArena(p));
    return 0;
}

// No group test: the blast hurts whoever it covers, in arena slot order.
void BombThrowing::explode() {
    exploded = true;
    armature->setScale(1.0f);
    armature->player().play("baozha");
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    // Measured once, in the frame of the blast; a fighter who walks in later is not hurt by it.
    engine::Rect blast = getBombRect();
    for (PlayerBase* fighter : arena->fighters)
        if (fighter && blast.intersectsRect(fighter->getBodyRect())) hurt(fighter);
}

void BombThrowing::end() {
    setVisible(false);
    // Stops a swell still running from carrying over into the next flight.
    armature->stopAllActions();
}

int BombThrowing::hurt(PlayerBase* p) {
    // An attack of 100 gives 68 damage.
    double damage = static_cast<double>(owner->getAtt()) * DAMAGE_SHARE;
    return WeaponFlight::sendHit(p, CMD_BOMB_HIT, damage, owner) ? 1 : 0;
}

engine::Rect BombThrowing::getBombRect() const {
    engine::Vec2 p = getPosition();
    // At (500, 500) this spans x 395 to 605 and y 403 to 598.
    return engine::Rect(p.x - 105, p.y - 97, 210, 195);
}
