// A whole match headless: nine fighters on autopilot (the hero through the
// player's input events), 12,000 frames of 1/30 s from a fixed seed, no
// renderer, with every sheet and armature the loading screen loads for a
// battle. "Simulation" is the match as MatchRunner plays it (no scene visit
// without a renderer); "Visit" turns the visit back on, so every frame builds
// the draw list as a plain headless frame does. Only the frames are timed (the arena's
// construction and teardown are not).
//
// Counters: frames_per_second (one core), realtime_multiple (match seconds
// per wall second at 30 frames a second), peak_rss_mb (of the whole process
// so far), frames (per match, 12,000 when the clock ran out).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "game/battle/arena/MatchRunner.h"
#include "game/ui/battle/GameLoading.h"

namespace {

constexpr long SEED = 20261224;
constexpr double FRAMES_PER_SECOND = 30;

double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void prepareProcess() {
    static bool done = [] {
        engine::KeyValueStore::setSharedPath(engine::KeyValueStore::IN_MEMORY);
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        return true;
    }();
    (void)done;
}

// What the loading screen puts in the caches before a battle; sounds are
// left out (nothing plays them headless).
void loadBattleResources() {
    for (const GameLoading::LoadItem& item : GameLoading::loadPlan()) {
        switch (item.kind) {
            case GameLoading::LoadKind::SHEET:
                engine::SpriteFrameCache::instance().addSpriteFramesWithFile(item.file, item.image);
                break;
            case GameLoading::LoadKind::ARMATURE_SHEET:
                engine::ArmatureLibrary::instance().addSheet(item.file, item.image);
                break;
            case GameLoading::LoadKind::ARMATURE_FILE:
                engine::ArmatureLibrary::instance().addArmatureFile(item.file);
                break;
            case GameLoading::LoadKind::SOUND:
                break;
        }
    }
}

void wholeMatch(benchmark::State& state, bool visit) {
    prepareProcess();
    long frames = 0;
    int matchFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Director::instance().reset();
        loadBattleResources();
        auto runner = std::make_unique<MatchRunner>(MatchRunner::Setup{BATTLE_SINGLE, SEED});
        // The runner switches the visit off; the visit variant turns it back on.
        engine::Director::instance().setVisitWithoutRenderer(visit);
        state.ResumeTiming();
        matchFrames = runner->run();
        state.PauseTiming();
        frames += matchFrames;
        runner.reset();
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["realtime_multiple"] =
        benchmark::Counter(double(frames) / FRAMES_PER_SECOND, benchmark::Counter::kIsRate);
    state.counters["frames"] = double(matchFrames);
    state.counters["peak_rss_mb"] = peakRssMegabytes();
}

void BM_WholeMatchSimulation(benchmark::State& state) {
    wholeMatch(state, false);
}
void BM_WholeMatchVisit(benchmark::State& state) {
    wholeMatch(state, true);
}

}  // namespace

// Simulation first, so its peak resident size is not the visit's.
BENCHMARK(BM_WholeMatchSimulation)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_WholeMatchVisit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

BENCHMARK_MAIN();
