#pragma once

// What the battle benchmarks share: the screen they draw, the battle they
// bring up on it, and how they time and report frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/data/AppCenter.h"
#include "game/ui/battle/GameLoading.h"
#include "game/ui/battle/GameScene.h"

namespace bench {

constexpr int W = 960, H = 540;
constexpr engine::Size DESIGN{960, 540};
constexpr engine::Color4B CLEAR{0, 0, 0, 255};
constexpr int WARM_UP_FRAMES = 300;
// Frames 300 to 2100 of the match (one minute of play), the same in every run.
constexpr int MEASURED_FRAMES = 1800;
constexpr long SEED = 20261225;

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

inline void report(benchmark::State& state, const std::vector<double>& times,
                   const std::string& prefix) {
    state.counters[prefix + "median_ms"] = percentile(times, 0.5);
    state.counters[prefix + "p99_ms"] = percentile(times, 0.99);
}

template <class F>
double timed(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The battle screen, once the loading screen has handed over to it.
inline GameScene* battleScreen() {
    engine::Scene* s = engine::Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<GameScene*>(s->getChildren().front())
                                          : nullptr;
}

// A single battle drawn by `renderer` on a frame of `frame` pixels, from a
// fresh director and the same seed, run through the loading screen. The
// battle screen, or null if it did not come up.
inline GameScene* startBattle(engine::HeadlessDriver& driver, engine::Renderer* renderer,
                              engine::Size frame) {
    using namespace engine;
    static const bool prepared = [] {
        KeyValueStore::setSharedPath(KeyValueStore::IN_MEMORY);
        FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        return true;
    }();
    (void)prepared;
    Director& director = Director::instance();
    director.reset();
    FileUtils::instance().addSearchPath("res/");
    director.setDesignResolution(DESIGN, FitPolicy::ExactFit);
    director.setFrameSize(frame);
    setActiveRenderer(renderer);
    AppCenter::GetInstance()->setBattleType(BATTLE_SINGLE);
    srand48(SEED);
    driver.runScene(GameLoading::scene());
    for (int i = 0; i < 200 && !battleScreen(); ++i) driver.advanceFrames(1);
    return battleScreen();
}

}  // namespace bench
