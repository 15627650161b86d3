/*
 * Builds an overlay from a translucent black shade and an armature animation, claims touches for
 * it and arms a timer that removes it. The touch handlers only log positions; the blocking comes
 * from swallowing touches together with the true returned by onTouchBegan(). init() loads the
 * armature file itself, while the sprite sheet goes through the separate static
 * loadAnimationFrames().
 */
#include "game/data/LoadingLayer.h"

#include "engine/armature/ArmatureLibrary.h"
#include "engine/armature/ArmatureNode.h"
#include "engine/armature/ArmaturePlayer.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/director/Touch.h"
#include "engine/scene/ColorLayer.h"

LoadingLayer* LoadingLayer::createLayer() {
    return initOrDiscard(new LoadingLayer());
}

void LoadingLayer::loadAnimationFrames() {
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(ANIMATION_FRAMES,
                                                                 ANIMATION_TEXTURE);
}

bool LoadingLayer::init() {
    if (!engine::Layer::init()) return false;
    // Opacity 125 of 255 is about 49 percent black, so the scene stays visible underneath.
    engine::ColorLayer* shade = engine::ColorLayer::create(engine::Color4B{0, 0, 0, SHADE_OPACITY});
    if (!shade) return false;
    addChild(shade);
    addAnimation();
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // A host that never answers must not leave the game behind a veil for good.
    scheduleOnce(
        [this](float) {
            // Logged before the removal: removeFromParent() may release this layer, so nothing
            // that uses it should follow that call.
            engine::log("busy overlay: no answer after %.0f s; removed", GIVE_UP_SECONDS);
            removeFromParent();
        },
        GIVE_UP_SECONDS, "giveUp");
    return true;
}

void LoadingLayer::addAnimation() {
    engine::ArmatureLibrary::instance().addArmatureFile(ANIMATION_FILE);
    engine::ArmatureNode* animation = engine::ArmatureNode::create(ANIMATION_NAME);
    animation->setName(ANIMATION_NAME);
    animation->setPosition(480, 270);
    animation->player().playByIndex(0);
    addChild(animation);
}

// Returning true accepts the touch; with swallowing on, that keeps it from receivers behind the
// overlay.
bool LoadingLayer::onTouchBegan(engine::Touch* touch) {
    engine::log("LoadingLayer: touch began at (%.1f, %.1f)", touch->location.x, touch->location.y);
    return true;
}

void LoadingLayer::onTouchMoved(engine::Touch* touch) {
    engine::log("LoadingLayer: touch moved to (%.1f, %.1f)", touch->location.x, touch->location.y);
}

void LoadingLayer::onTouchEnded(engine::Touch* touch) {
    engine::log("LoadingLayer: touch ended at (%.1f, %.1f)", touch->location.x, touch->location.y);
}
