// Frame 300 of a battle drawn by the OpenGL ES 2.0 renderer on Mesa's
// software rasteriser (llvmpipe, through EGL without a display) against the
// software renderer, in the same run, at 960 x 540. Both draw the same draw
// list, taken from the battle screen at frame 300 of the battle; the GL
// frame is timed up to glFinish(), so that llvmpipe's rasterising threads
// have finished it, not merely queued it.
//
//   BM_GlBattleDraw        the GL renderer alone
//   BM_SoftwareBattleDraw  the software renderer alone
//   BM_GlBattleDrawRatio   the two in alternation; ratio_median = GL / software
//                          (target <= 1)
//   BM_GlBattleFrame       whole frames 300 to 2100 with GL as the active
//                          renderer (match step, visit, render targets through
//                          framebuffer objects, drawing)
//
// Counters: median and p99 milliseconds; quads in the list and GL draw calls
// per frame (target < 40), those into render targets included; the most
// atlas pages the texture store held over the frames, the times it packed
// them anew, and the textures it uploaded.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BattleBench.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/render/DrawList.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/HeroAutopilot.h"
#include "game/battle/fighters/Player.h"
#include "game/ui/battle/GameScene.h"
#include "host/desktop/EglOffscreenContext.h"

using namespace engine;
using namespace bench;

namespace {

// Both renderers, and a battle brought to frame 300 with `active` drawing it.
class GlBattle {
public:
    explicit GlBattle(bool glActive) {
        std::string why;
        context_ = EglOffscreenContext::create(W, H, why);
        if (!context_) {
            error_ = "no EGL context: " + why;
            return;
        }
        gl_ = std::make_unique<GlRenderer>(Size(W, H));
        if (!gl_->valid()) {
            error_ = "the GL renderer has no programs";
            return;
        }
        GameScene* screen = startBattle(
            driver_, glActive ? static_cast<Renderer*>(gl_.get()) : &software_, Size(W, H));
        if (!screen) {
            error_ = "the battle screen did not come up";
            return;
        }
        pilot_ = std::make_unique<HeroAutopilot>(screen->getArena()->hero);
        for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
        list_ = Director::instance().lastDrawList();
    }
    ~GlBattle() {
        pilot_.reset();
        Director::instance().reset();
        ReleasePool::current().drain();
        setActiveRenderer(nullptr);
        gl_.reset();  // while its context is current
    }
    const std::string& error() const { return error_; }

    void frame() {
        pilot_->beforeFrame(float(FRAME_SECONDS));
        Director::instance().drawFrame();
        glFinish();
    }
    void drawGl() {
        gl_->draw(list_, DESIGN, CLEAR);
        glFinish();
    }
    void drawSoftware() { software_.draw(list_, DESIGN, CLEAR); }
    std::size_t softwareCalls() const { return software_.lastGeometryCalls(); }
    std::size_t glCalls() const { return gl_->lastDrawCalls(); }
    std::size_t glTargetCalls() const { return gl_->lastTargetCalls(); }
    std::size_t atlasPages() const { return gl_->textures().atlas().pages(); }
    std::size_t atlasRepacks() const { return gl_->textures().repacks(); }
    std::size_t uploads() const { return gl_->textures().uploads(); }
    void counters(benchmark::State& state) {
        state.counters["quads"] = double(list_.size());
        state.counters["gl_calls"] = double(gl_->lastDrawCalls());
    }

private:
    std::unique_ptr<EglOffscreenContext> context_;
    std::unique_ptr<GlRenderer> gl_;
    OffscreenRenderer software_{W, H};
    HeadlessDriver driver_;
    std::unique_ptr<HeroAutopilot> pilot_;
    DrawList list_;
    std::string error_;
};

void BM_GlBattleDraw(benchmark::State& state) {
    GlBattle battle(false);
    if (!battle.error().empty()) return state.SkipWithError(battle.error().c_str());
    std::vector<double> times;
    for (auto _ : state) times.push_back(timed([&] { battle.drawGl(); }));
    battle.counters(state);
    report(state, times, "");
}
BENCHMARK(BM_GlBattleDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SoftwareBattleDraw(benchmark::State& state) {
    GlBattle battle(false);
    if (!battle.error().empty()) return state.SkipWithError(battle.error().c_str());
    std::vector<double> times;
    for (auto _ : state) times.push_back(timed([&] { battle.drawSoftware(); }));
    report(state, times, "");
    state.counters["sdl_calls"] = double(battle.softwareCalls());
}
BENCHMARK(BM_SoftwareBattleDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GlBattleDrawRatio(benchmark::State& state) {
    GlBattle battle(false);
    if (!battle.error().empty()) return state.SkipWithError(battle.error().c_str());
    std::vector<double> gl, software;
    for (auto _ : state) {
        gl.push_back(timed([&] { battle.drawGl(); }));
        software.push_back(timed([&] { battle.drawSoftware(); }));
    }
    battle.counters(state);
    report(state, gl, "gl_");
    report(state, software, "software_");
    const double ratio = percentile(gl, 0.5) / percentile(software, 0.5);
    state.counters["ratio_median"] = ratio;
    state.SetLabel(ratio <= 1 ? "ratio target <= 1: met" : "ratio target <= 1: NOT MET");
}
BENCHMARK(BM_GlBattleDrawRatio)->Unit(benchmark::kMillisecond)->MinTime(4.0);

void BM_GlBattleFrame(benchmark::State& state) {
    GlBattle battle(true);
    if (!battle.error().empty()) return state.SkipWithError(battle.error().c_str());
    std::vector<double> times, calls, targetCalls;
    std::size_t pages = 0;
    const std::size_t repacks = battle.atlasRepacks(), uploads = battle.uploads();
    for (auto _ : state) {
        times.push_back(timed([&] { battle.frame(); }));
        calls.push_back(double(battle.glCalls()));
        targetCalls.push_back(double(battle.glTargetCalls()));
        pages = std::max(pages, battle.atlasPages());
    }
    report(state, times, "");
    state.counters["gl_calls_median"] = percentile(calls, 0.5);
    state.counters["gl_calls_max"] = percentile(calls, 1.0);
    state.SetLabel(percentile(calls, 0.5) < 40 ? "calls target median < 40: met"
                                               : "calls target median < 40: NOT MET");
    // Once a second the leaderboard's canvas is drawn again, one call per label.
    state.counters["target_calls_max"] = percentile(targetCalls, 1.0);
    state.counters["atlas_pages_max"] = double(pages);
    state.counters["atlas_repacks"] = double(battle.atlasRepacks() - repacks);
    state.counters["uploads"] = double(battle.uploads() - uploads);
}
BENCHMARK(BM_GlBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);

}  // namespace

BENCHMARK_MAIN();
