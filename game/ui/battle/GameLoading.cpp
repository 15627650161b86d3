/*
 * Shows a picture with a progress bar while the battle's assets load, then swaps in the battle
 * scene. init() builds the picture, the bar and the plan; onEnter() schedules loading(), which
 * does the first group itself and schedules loadNextGroup() for the rest. groupsDone is both the
 * index of the next group and the measure for the bar, and finished ends the pass.
 */
#include "game/ui/battle/GameLoading.h"

#include <cstdio>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/ui/battle/BattleWidgets.h"
#include "game/ui/battle/GameScene.h"

namespace {

using Item = GameLoading::LoadItem;
using Kind = GameLoading::LoadKind;

constexpr const char* LOAD_STEP_KEY = "loadStep";
constexpr engine::Color4B BAR_TRACK = {20, 24, 40, 170};
constexpr engine::Color4B BAR_FILL = {255, 206, 64, 255};
constexpr float BAR_HEIGHT = 10;
constexpr float BAR_BOTTOM = 8;  // under the picture's figures

// An armature: its numbered sheets "<dir>/<name><i>.plist|png", then its file.
std::vector<Item> armature(const std::string& dir, const std::string& name, int sheets) {
    // For "effect" with 3 sheets this gives the pairs effect0, effect1 and effect2 and then
    // effect.ExportJson, so four items in one group.
    std::vector<Item> items;
    for (int i = 0; i < sheets; ++i) {
        std::string base = dir + "/" + name + std::to_string(i);
        items.push_back({Kind::ARMATURE_SHEET, base + ".plist", base + ".png"});
    }
    items.push_back({Kind::ARMATURE_FILE, dir + "/" + name + ".ExportJson", ""});
    return items;
}

Item sheet(const std::string& base) {
    return {Kind::SHEET, base + ".plist", base + ".png"};
}

}  // namespace

std::vector<std::vector<GameLoading::LoadItem>> GameLoading::loadPlan() {
    // This group starts with a sheet that has no number in its name, which armature() cannot
    // produce, so it is put in front by hand; the group ends up with three items.
    std::vector<Item> uiEffect = {{Kind::ARMATURE_SHEET, "animate/UI_effect/huodexingxing.plist",
                                   "animate/UI_effect/huodexingxing.png"}};
    for (const Item& item : armature("animate/UI_effect", "UI_effect", 1)) uiEffect.push_back(item);
    return {
        {sheet("game/daoju"), sheet("game/zudang")},
        uiEffect,
        armature("animate/effect", "effect", 3),
        armature("animate/effect_out", "effect_out", 1),
        armature("animate/man_down", "man_down", 1),
        armature("animate/man", "man", 8),
        armature("animate/man_all", "man_all", 7),
        {sheet("game/nbk"), sheet("game/blood")},
        {{Kind::SOUND, "sound/attack_start_01.mp3", ""},
         {Kind::SOUND, "sound/attack_start_02.mp3", ""},
         {Kind::SOUND, "sound/attack_start_03.mp3", ""},
         {Kind::SOUND, "sound/gedang.mp3", ""}},
    };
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
    // A visible width of 1000 gives a bar of 600 and left = 200, which leaves 200 on either side.
    barWidth = visible.width * 0.6f;
    float left = (visible.width - barWidth) / 2;
    engine::ColorLayer* track = engine::ColorLayer::create(BAR_TRACK, barWidth, BAR_HEIGHT);
    track->setPosition(left, BAR_BOTTOM);
    addChild(track);
    barFill = engine::ColorLayer::create(BAR_FILL, 0, BAR_HEIGHT);
    barFill->setPosition(left, BAR_BOTTOM);
    addChild(barFill);
    plan = loadPlan();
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

float GameLoading::getProgress() const {
    // The plan has nine groups, so the first one brings this to 1/9. An empty plan counts as done,
    // which also avoids a division by zero.
    return plan.empty() ? 1.0f : float(groupsDone) / float(plan.size());
}

void GameLoading::loading(float dt) {
    // A second call, for instance after the screen is entered again, must not start another pass
    // once the first group is in.
    if (groupsDone > 0 || finished) return;
    // Done before the first group, so that textures nobody holds are gone before the new ones take
    // up memory.
    engine::TextureCache::instance().removeUnusedTextures();
    loadNextGroup(dt);
    // The rest one group a frame, so the bar is drawn between groups.
    if (!finished) schedule([this](float step) { loadNextGroup(step); }, 0, LOAD_STEP_KEY);
}

void GameLoading::loadNextGroup(float) {
    if (finished) return;
    for (const LoadItem& item : plan[groupsDone]) load(item);
    // Counted before the bar is resized, so the bar includes the group just loaded and is full
    // after the last one.
    ++groupsDone;
    barFill->setContentSize(engine::Size(barWidth * getProgress(), BAR_HEIGHT));
    if (groupsDone < plan.size()) return;
    // Set before the step is removed: groupsDone now equals plan.size(), and any further call has
    // to return at the top instead of reading past the end of the plan.
    finished = true;
    unschedule(LOAD_STEP_KEY);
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
