// The battle screen as a player sees it, on the offscreen software renderer at
// 960 x 540: the generated art loaded by the loading screen, the hero on the
// autopilot, measured from frame 300 of the battle. Against it, in the same
// run and in alternation, the direct SDL loop of 1,500 plain 32 x 32 sprites
// (one SDL_RenderGeometry call over prepared vertices).
//
//   BM_BattleFrame  a whole frame: the match step, the visit and the drawing
//   BM_BattleDraw   the drawing of frame 300 alone (visit and renderer)
//   BM_BattleRatio  whole battle frames and the direct loop in alternation;
//                   ratio_median = battle / direct (target <= 1, aim 0.5)
//   BM_WindowFrame  whole battle frames in a real 960 x 540 window, paced at
//                   30 frames per second as the desktop host paces them; the
//                   work of a frame (match step, drawing, presenting) should
//                   stay under 5 ms at the 99th percentile. work_* is wall
//                   time, which includes waiting for the GPU to finish (on a
//                   machine without one, Mesa's llvmpipe rasterises on other
//                   threads); cpu_* is the game thread's own processor time.
//                   Needs a display (e.g. xvfb-run); skipped without one.
//
// Counters: median and p99 milliseconds per frame; quads in the draw list and
// geometry calls (opaque ones copied without blending) of the last frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "bench/BattleBench.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/render/sdl/QuadVertices.h"
#include "engine/render/sdl/WindowRenderer.h"
#include "engine/scene/Scene.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/HeroAutopilot.h"
#include "game/battle/fighters/Player.h"
#include "game/ui/battle/GameScene.h"

using namespace engine;
using namespace bench;

namespace {

constexpr int SPRITES = 1500;

// A battle on a renderer (the offscreen one unless given), run through the
// loading screen to frame 300 of the battle screen.
class Battle {
public:
    explicit Battle(std::unique_ptr<SdlRenderer> out = std::make_unique<OffscreenRenderer>(W, H))
        : out_(std::move(out)) {
        GameScene* screen = startBattle(driver_, out_.get(), out_->outputSize());
        if (!screen) return;
        pilot_ = std::make_unique<HeroAutopilot>(screen->getArena()->hero);
        for (int i = 0; i < WARM_UP_FRAMES; ++i) frame();
    }
    ~Battle() {
        pilot_.reset();
        Director::instance().reset();
        ReleasePool::current().drain();
        setActiveRenderer(nullptr);
    }
    bool ready() const { return pilot_ != nullptr; }

    // One whole frame, as the host runs it.
    void frame() {
        pilot_->beforeFrame(float(FRAME_SECONDS));
        Director::instance().drawFrame();
    }
    // The drawing of the current frame alone, culled to the screen as the director does.
    void draw() {
        list_.clear();
        list_.setCullRect(DrawList::screenCullRect(DESIGN));
        Director::instance().getRunningScene()->visit(list_, Affine::identity(), 255);
        out_->draw(list_, DESIGN, CLEAR);
    }
    void counters(benchmark::State& state) {
        state.counters["quads"] = double(Director::instance().lastDrawList().size());
        state.counters["calls"] = double(out_->lastGeometryCalls());
        state.counters["opaque_calls"] = double(out_->lastOpaqueCalls());
    }

private:
    std::unique_ptr<SdlRenderer> out_;
    HeadlessDriver driver_;
    std::unique_ptr<HeroAutopilot> pilot_;
    DrawList list_;
};

// 1,500 plain 32 x 32 sprites of one blended atlas, handed straight to SDL.
class DirectLoop {
public:
    DirectLoop() : out_(W, H) {
        SDL_Surface* atlas =
            SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 200, 120, 40, 255));
        texture_ = SDL_CreateTextureFromSurface(out_.sdlRenderer(), atlas);
        SDL_FreeSurface(atlas);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        for (int n = 0; n < SPRITES; ++n) {
            DrawQuad q;
            float x = float((n * 37) % W), y = float((n * 53) % H), u = float(n % 4) / 4,
                  v = float((n / 4) % 4) / 4;
            const Vec2 corners[4] = {{x, y}, {x + 32, y}, {x + 32, y + 32}, {x, y + 32}};
            const Vec2 uv[4] = {{u, v + 0.25f}, {u + 0.25f, v + 0.25f}, {u + 0.25f, v}, {u, v}};
            std::copy(corners, corners + 4, q.corners);
            std::copy(uv, uv + 4, q.uv);
            QuadVertices::appendQuad(q, 1, 1, float(H), vertices_, indices_);
        }
    }
    ~DirectLoop() { SDL_DestroyTexture(texture_); }
    void frame() {
        SDL_Renderer* r = out_.sdlRenderer();
        SDL_SetRenderDrawColor(r, CLEAR.r, CLEAR.g, CLEAR.b, CLEAR.a);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, texture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
    }

private:
    OffscreenRenderer out_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

double threadCpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_BattleFrame(benchmark::State& state) {
    Battle battle;
    if (!battle.ready()) return state.SkipWithError("the battle screen did not come up");
    std::vector<double> times;
    for (auto _ : state) times.push_back(timed([&] { battle.frame(); }));
    battle.counters(state);
    report(state, times, "");
}
// Frames 300 to 2100 of the match (one minute of play), the same in every run.
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);

void BM_BattleDraw(benchmark::State& state) {
    Battle battle;
    if (!battle.ready()) return state.SkipWithError("the battle screen did not come up");
    std::vector<double> times;
    for (auto _ : state) times.push_back(timed([&] { battle.draw(); }));
    battle.counters(state);
    report(state, times, "");
}
BENCHMARK(BM_BattleDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BattleRatio(benchmark::State& state) {
    Battle battle;
    if (!battle.ready()) return state.SkipWithError("the battle screen did not come up");
    DirectLoop direct;
    std::vector<double> battleTimes, directTimes;
    for (auto _ : state) {
        battleTimes.push_back(timed([&] { battle.frame(); }));
        directTimes.push_back(timed([&] { direct.frame(); }));
    }
    report(state, battleTimes, "battle_");
    report(state, directTimes, "direct_");
    state.counters["ratio_median"] = percentile(battleTimes, 0.5) / percentile(directTimes, 0.5);
}
BENCHMARK(BM_BattleRatio)->Unit(benchmark::kMillisecond)->Iterations(MEASURED_FRAMES);

void BM_WindowFrame(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return state.SkipWithError("no display (run under xvfb-run for this one)");
    SDL_Window* window = SDL_CreateWindow("Brawler bench", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, W, H, SDL_WINDOW_SHOWN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return state.SkipWithError("cannot open a window");
    }
    auto renderer = std::make_unique<WindowRenderer>(window);
    const bool accelerated = renderer->accelerated();
    std::vector<double> times, cpuTimes;
    {
        Battle battle(std::move(renderer));
        if (!battle.ready()) state.SkipWithError("the battle screen did not come up");
        const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(FRAME_SECONDS));
        auto due = std::chrono::steady_clock::now();
        for (auto _ : state) {
            if (!battle.ready()) continue;
            const double cpu0 = threadCpuMillis();
            times.push_back(timed([&] { battle.frame(); }));
            cpuTimes.push_back(threadCpuMillis() - cpu0);
            due += interval;
            std::this_thread::sleep_until(due);
        }
        battle.counters(state);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    report(state, times, "work_");
    report(state, cpuTimes, "cpu_");
    state.counters["accelerated"] = accelerated ? 1 : 0;
}
// One minute of play at 30 frames per second, as above.
BENCHMARK(BM_WindowFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(MEASURED_FRAMES)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
