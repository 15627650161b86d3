#include "game/ui/battle/GameLoading.h"

#include "engine/armature/ArmatureLibrary.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/ui/battle/BattleWidgets.h"
#include "game/ui/battle/GameScene.h"

namespace {

using Item = GameLoading::LoadItem;
using Kind = GameLoading::LoadKind;

void addSheet(std::vector<Item>& plan, const std::string& base) {
    plan.push_back({Kind::SHEET, base + ".plist", base + ".png"});
}

// An armature: its numbered sheets "<dir>/<name><i>.plist|png", then its file.
void addArmature(std::vector<Item>& plan, const std::string& dir, const std::string& name,
                 int sheets) {
    for (int i = 0; i < sheets; ++i) {
        std::string base = dir + "/" + name + std::to_string(i);
        plan.push_back({Kind::ARMATURE_SHEET, base + ".plist", base + ".png"});
    }
    plan.push_back({Kind::ARMATURE_FILE, dir + "/" + name + ".ExportJson", ""});
}

}  // namespace

std::vector<GameLoading::LoadItem> GameLoading::loadPlan() {
    std::vector<Item> plan;
    addSheet(plan, "game/daoju");
    addSheet(plan, "game/zudang");
    plan.push_back({Kind::ARMATURE_SHEET, "animate/UI_effect/huodexingxing.plist",
                    "animate/UI_effect/huodexingxing.png"});
    addArmature(plan, "animate/UI_effect", "UI_effect", 1);
    addArmature(plan, "animate/effect", "effect", 3);
    addArmature(plan, "animate/effect_out", "effect_out", 1);
    addArmature(plan, "animate/man_down", "man_down", 1);
    addArmature(plan, "animate/man", "man", 8);
    addArmature(plan, "animate/man_all", "man_all", 7);
    addSheet(plan, "game/nbk");
    addSheet(plan, "game/blood");
    for (const char* sound : {"sound/attack_start_01.mp3", "sound/attack_start_02.mp3",
                              "sound/attack_start_03.mp3", "sound/gedang.mp3"})
        plan.push_back({Kind::SOUND, sound, ""});
    return plan;
}

GameLoading* GameLoading::create() {
    return initOrDiscard(new GameLoading());
}

engine::Scene* GameLoading::scene() {
    engine::Scene* s = engine::Scene::create();
    GameLoading* layer = create();
    // When create() gives null the caller still gets a scene, only an empty one.
    if (layer) s->addChild(layer);
    return s;
}

bool GameLoading::init() {
    setName("loading");
    engine::Size visible = BattleWidgets::visible();
    engine::Sprite* picture = engine::Sprite::create("ui/loading.jpg");
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture);
    return true;
}

void GameLoading::onEnter() {
    engine::Layer::onEnter();
    scheduleOnce([this](float dt) { loading(dt); }, START_DELAY, "loading");
    engine::AudioEngine::instance().pauseBackgroundMusic();
}

void GameLoading::onExit() {
    engine::Layer::onExit();
}

void GameLoading::loading(float) {
    if (finished) return;
    finished = true;
    engine::TextureCache::instance().removeUnusedTextures();
    for (const LoadItem& item : loadPlan()) load(item);
    engine::Director::instance().replaceScene(GameScene::scene(), FADE_SECONDS);
}

void GameLoading::load(const LoadItem& item) {
    switch (item.kind) {
        case LoadKind::SHEET:
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(item.file, item.image);
            break;
        case LoadKind::ARMATURE_SHEET:
            engine::ArmatureLibrary::instance().addSheet(item.file, item.image);
            break;
        case LoadKind::ARMATURE_FILE:
            engine::ArmatureLibrary::instance().addArmatureFile(item.file);
            break;
        case LoadKind::SOUND:
            engine::AudioEngine::instance().preloadEffect(item.file);
            break;
    }
}
