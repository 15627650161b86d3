/*
 * Builds the title screen around the centre of the visible area and hands over to the lobby.
 * Entering starts the per-frame update, which passes elapsed time to the profile, and queues one
 * delayed texture sweep; leaving stops the update. A press of the start button ends in onStart,
 * which replaces the running scene with a new lobby under a fade.
 */
#include "game/ui/lobby/LoginScene.h"

#include "engine/assets/TextureCache.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/AppCenter.h"
#include "game/ui/lobby/StartScene.h"

LoginScene* LoginScene::create() {
    return initOrDiscard(new LoginScene());
}

engine::Scene* LoginScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    LoginScene* layer = create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

bool LoginScene::init() {
    if (!engine::Layer::init()) return false;
    setName("title");
    engine::Size size = engine::Director::instance().getVisibleSize();
    engine::Sprite* background = engine::Sprite::create(BACKGROUND);
    if (background) {
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background);
    }
    engine::NineSliceSprite* face = engine::NineSliceSprite::create(START_BUTTON);
    engine::ControlButton* start = face ? engine::ControlButton::create(face) : nullptr;
    // The picture is optional, the button is not: without it the player could not get past the
    // title, so init fails.
    if (!start) return false;
    engine::Texture* texture = engine::TextureCache::instance().addImage(START_BUTTON);
    if (texture) start->setPreferredSize(texture->contentSize());
    start->setPosition(size.width / 2, size.height / 2 - 185);
    start->setName("startBtn");
    start->setOnTouchUpInside([this](engine::ControlButton*) { onStart(); });
    addChild(start);
    return true;
}

void LoginScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    setKeypadEnabled(true);
    // The 1.6 s wait is twice this class's 0.8 s fade, which leaves time for a scene fading out to
    // let go of its textures before the sweep.
    scheduleOnce([this](float dt) { clean(dt); }, CLEAN_DELAY, "clean");
    AppCenter::loadInterstitialAd();
    AppCenter::loadRewardVideoAd();
}

void LoginScene::onExit() {
    engine::Layer::onExit();
    unscheduleUpdate();
}

void LoginScene::update(float dt) {
    AppCenter::GetInstance()->step(dt);
}

void LoginScene::onStart() {
    engine::Director& director = engine::Director::instance();
    // A second press during the fade would otherwise build another lobby.
    if (director.isInTransition()) return;
    engine::Scene* lobby = StartScene::scene();
    if (lobby) director.replaceScene(lobby, FADE_SECONDS);
}

void LoginScene::clean(float) {
    engine::TextureCache::instance().removeUnusedTextures();
}
