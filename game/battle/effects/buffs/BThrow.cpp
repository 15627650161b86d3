/*
 * Plays out a prop throw: reset() starts the animation, run() waits for the wind-up, and release()
 * sends the weapon off. The weapon is fetched from the arena by element number, prepared, and then
 * handed to the arena's list of flying elements. The buff ends on the same run whether or not a
 * weapon left the hand.
 */
#include "game/battle/effects/buffs/BThrow.h"

#include "engine/base/Log.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/actions/UseBase.h"
#include "game/battle/effects/weapons/BombThrowing.h"
#include "game/battle/effects/weapons/FlyHammer.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {

constexpr float WIND_UP_SECONDS = 0.28f;

// Produces, starts and aims one thrown weapon of class T; null when the pool
// handed out something else.
template <class T>
T* launch(GameLayer* arena, int elementType, PlayerBase* owner, engine::Vec2 dir) {
    ElementBase* element = arena->prodeceElement(elementType);
    auto* weapon = dynamic_cast<T*>(element);
    // The cast gives null for a missing element as well as for a wrong class, so both end up here.
    if (!weapon) {
        engine::log("throw: element number %d is not a thrown weapon", elementType);
        // A wrong element goes back to the arena, since nothing else would hold it.
        if (element) arena->recycleElement(element);
        return nullptr;
    }
    weapon->start(owner);
    weapon->setPosition(owner->getThrowPoint());
    weapon->setDirection(dir);
    arena->flyingElements.push_back(weapon);
    return weapon;
}

}  // namespace

BThrow::BThrow() : BuffBase(BUFF_THROW) {}

void BThrow::reset(PlayerBase* owner) {
    BuffBase::reset(owner);
    elapsed = 0;
    owner_->throwing = true;
    owner_->changeThrowAnimate();
}

void BThrow::cleanup() {
    BuffBase::cleanup();
    owner_->throwing = false;
    owner_->throwAnimatePlayerOver();
}

int BThrow::run(float dt) {
    if (isDone()) return 1;
    elapsed += dt;
    if (elapsed < WIND_UP_SECONDS) return 0;
    // Checked again at release, because the slot may have changed during the wind-up.
    if (owner_->skill3Use && owner_->isCanThrowProp()) release();
    cleanup();
    return 1;
}

void BThrow::release() {
    GameLayer* arena = GameLayer::_instance;
    if (!arena) return;
    // With a target the throw follows the facing, otherwise the walking direction.
    const engine::Vec2 dir = owner_->isTarget() ? owner_->faceDir : owner_->moveDir;
    bool thrown = false;
    switch (owner_->skill3Use->getType()) {
        case USE_THROW_HAMMER:
            thrown = launch<FlyHammer>(arena, ELEM_FLY_HAMMER, owner_, dir) != nullptr;
            break;
        case USE_THROW_BOMB:
            thrown = launch<BombThrowing>(arena, ELEM_BOMB_THROWING, owner_, dir) != nullptr;
            break;
        default:
            break;
    }
    // A failed launch leaves the prop in the slot.
    if (thrown) owner_->setSkill3(0);
}
