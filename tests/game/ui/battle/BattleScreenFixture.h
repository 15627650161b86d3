#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/render/Texture.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Scene.h"
#include "game/data/AppCenter.h"
#include "tests/game/battle/fighters/FighterTestSupport.h"

// Stand-in pictures for the battle interface, so that buttons have their size
// whether or not the generated art is in the build's resource folder.
inline void registerBattleUiTextures() {
    struct Picture {
        const char* name;
        int w, h;
    };
    const Picture sizes[] = {
        {"ui/btn_attack.png", 120, 120},  {"ui/anniu.png", 80, 80},
        {"ui/set.png", 50, 50},           {"mask.png", 32, 32},
        {"ui/ui_fuhuo.png", 300, 350},    {"ui/fuhuo.png", 120, 50},
        {"ui/tuichu.png", 670, 300},      {"common/quxiao.png", 150, 60},
        {"common/queding.png", 150, 60},  {"ui/jiesu.png", 200, 70},
        {"ui/paihangbang.png", 187, 201}, {"ui/wenhao.png", 60, 60},
        {"ui/shoe.png", 60, 60},          {"ui/diyi.png", 90, 90},
        {"ui/dier.png", 91, 91},          {"ui/tong.png", 92, 92},
    };
    for (const Picture& p : sizes) {
        engine::Texture* t = engine::Texture::createBlank(p.name, p.w, p.h);
        engine::TextureCache::instance().addTexture(p.name, t);
    }
}

// The centre of a button in design coordinates: where a finger presses it.
inline engine::Vec2 centreOf(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// A headless Director with the shipped resources and the test profile.
class BattleUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        // Made once per process; after the resource root, so that it finds the tables.
        testProfile()->setBattleType(BATTLE_SINGLE);
        registerBattleUiTextures();
        srand48(21);
        driver = std::make_unique<engine::HeadlessDriver>();
    }
    void TearDown() override {
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
        engine::FileUtils::instance().reset();
        testProfile()->setBattleType(BATTLE_SINGLE);
    }

    // Runs `scene` and returns its only child as T.
    template <class T>
    T* run(engine::Scene* scene) {
        driver->runScene(scene);
        return scene->getChildren().empty() ? nullptr
                                            : dynamic_cast<T*>(scene->getChildren().front());
    }

    void tap(const engine::Node* node) { driver->tap(centreOf(node)); }

    std::unique_ptr<engine::HeadlessDriver> driver;
};
