/*
 * Runs a map prop through a cycle of offered, attracted, taken and offered again. The element must
 * have a parent before setIndex() runs, since that is where the icon gets attached and starts
 * bobbing. onAttract() then names a fighter, and step() either flies the icon to it or counts down
 * the respawn.
 */
#include "game/battle/effects/items/Drumstick.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"

namespace {
constexpr float BOB_SECONDS = 1.2f;
constexpr float BOB_PIXELS = 8.0f;
constexpr float ICON_SCALE = 0.65f;
constexpr float RESPAWN_SECONDS = 20.0f;
constexpr float ICON_FLIGHT_PIXELS = 25.0f;
}  // namespace

Drumstick* Drumstick::create() {
    return createElement<Drumstick>();
}

Drumstick::~Drumstick() {
    if (icon) icon->release();
}

bool Drumstick::init() {
    return initProp(ELEM_DRUMSTICK, "xue.png");
}

bool Drumstick::initProp(int typeNumber, const char* iconFrame) {
    type = typeNumber;
    setSpriteFrame("daoju.png");
    icon = engine::Sprite::createWithSpriteFrameName(iconFrame);
    // The icon has no parent until setIndex(), so this reference keeps it alive until the
    // destructor releases it.
    icon->retain();
    icon->setScale(ICON_SCALE);
    attractedBy = nullptr;
    available = true;
    respawnTimer = 0;
    return true;
}

void Drumstick::setIndex(int col, int row) {
    ElementBase::setIndex(col, row);
    if (getParent() && icon->getParent() != getParent()) {
        if (icon->getParent()) icon->removeFromParentAndCleanup(false);
        getParent()->addChild(icon);
    }
    resetUper();
}

void Drumstick::resetUper() {
    icon->stopAllActions();
    icon->setVisible(true);
    // Also brings the icon back from wherever its last flight ended.
    icon->setPosition(getPosition());
    auto* up = engine::MoveBy::create(BOB_SECONDS, engine::Vec2(0, BOB_PIXELS));
    // Equal and opposite moves cancel out, so the loop does not drift; one cycle takes 2.4 s.
    auto* down = engine::MoveBy::create(BOB_SECONDS, engine::Vec2(0, -BOB_PIXELS));
    icon->runAction(engine::RepeatForever::create(engine::Sequence::create(up, down)));
}

void Drumstick::onAttract(PlayerBase* fighter) {
    attractedBy = fighter;
    icon->stopAllActions();
}

int Drumstick::step(float dt) {
    if (!available) {
        respawnTimer += dt;
        if (respawnTimer > RESPAWN_SECONDS) {
            respawnTimer = 0;
            available = true;
            resetUper();
        }
        return 0;
    }
    if (!attractedBy) return 0;
    if (!flyTowards(icon, attractedBy, ICON_FLIGHT_PIXELS)) return 0;
    available = false;
    // Cleared before returning 1, so a caller that needs the fighter must read it before step().
    attractedBy = nullptr;
    icon->setVisible(false);
    return 1;
}
