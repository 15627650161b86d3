#pragma once

#include <string>

#include "engine/director/Touch.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Widget.h"
#include "game/data/AppCenter.h"
#include "game/data/LoadingLayer.h"
#include "game/ui/lobby/StartScene.h"
#include "tests/game/support/EventRecorder.h"
#include "tests/game/ui/battle/BattleScreenFixture.h"

// Stand-in pictures with the sizes the lobby layouts are drawn for, so that
// widgets have their size whether or not the generated art is there.
inline void registerLobbyTextures() {
    struct Picture {
        const char* name;
        int w, h;
    };
    const Picture sizes[] = {
        {"lobby/tech/icon_gongji.png", 160, 160},
        {"lobby/tech/icon_shengming.png", 160, 160},
        {"lobby/tech/icon_tili.png", 160, 160},
        {"startScene_2/lobby/btn_single.png", 220, 240},
        {"startScene_2/lobby/btn_multi.png", 220, 240},
        {"startScene_2/lobby/btn_freebox.png", 110, 110},
        {"startScene_2/lobby/btn_uplevel.png", 180, 64},
        {"startScene/btn_zhuangbei.png", 120, 44},
        {"ui/btn_start.png", 260, 90},
        {"common/diamond_close.png", 60, 60},
        {"common/btn_diamond_1.png", 100, 44},
        {"common/btn_diamond_2.png", 100, 44},
        {"common/btn_diamond_3.png", 100, 44},
        {"common/btn_diamond_4.png", 100, 44},
        {"startScene/shaizi.png", 60, 60},
    };
    for (const Picture& p : sizes) {
        engine::Texture* t = engine::Texture::createBlank(p.name, p.w, p.h);
        engine::TextureCache::instance().addTexture(p.name, t);
    }
}

// The lobby on a headless Director with the shipped layouts and the test profile.
class LobbyTest : public BattleUiTest {
protected:
    void SetUp() override {
        BattleUiTest::SetUp();
        registerLobbyTextures();
        AppCenter* p = profile();
        // The profile may have been made by an earlier test before the resource
        // root was set; the name lists are read again from the shipped files.
        p->initName();
        p->initNoNeedWord();
        p->runTime = 0;
        p->lastInterstitialClose = 0;
        p->adShowing = p->videoReady = p->videoFinished = p->interstitialReady = 0;
        p->pendingDiamonds = 0;
    }

    AppCenter* profile() { return testProfile(); }
    engine::KeyValueStore& store() { return profile()->getStore(); }
    static int today() { return AppCenter::getCurrentTimeDay(); }

    StartScene* openLobby() {
        lobby = run<StartScene>(StartScene::scene());
        return lobby;
    }
    engine::Widget* widget(const std::string& name) const {
        return lobby->getRoot()->findWidget(name);
    }
    // A touch pressed at `from`, dragged in steps to `to`, released there.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
        driver->touchBegan(from);
        for (int i = 1; i <= steps; ++i)
            driver->touchMoved(from + (to - from) * (float(i) / steps));
        driver->touchEnded(to);
    }
    float pageY(int i) const { return lobby->getTabs().tab(i).page->getPosition().y; }
    // Sets the diamond count to exactly `n`.
    void setDiamonds(int n) { profile()->addDiamondCnt(n - profile()->getDiamondCnt()); }
    int overlays() const {
        int n = 0;
        for (engine::Node* c : engine::Director::instance().getRunningScene()->getChildren())
            n += c->getTag() == LoadingLayer::TAG;
        return n;
    }

    StartScene* lobby = nullptr;
};
