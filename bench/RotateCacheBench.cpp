// RotateCache against plain atan2f / sqrtf on the questions a match asks.
//
// The stream is a simulated match: six fighters wander the 3840 x 2880 arena
// at 3 to 5 pixels a frame and turn every second or so; each frame each one
// asks for the angle of its move direction and of its facing (ToAngle of unit
// vectors), and normalises the offset to its nearest rival (DirNormalize of a
// per-frame offset that changes every frame). The hero's thumb on the pad adds
// one DirNormalize of a pixel offset and the keyboard one of a compass
// direction. "Warm" loops over the stream after one pass has filled the
// caches (a long session); "FirstPass" sees a fresh stream once, so offsets
// are mostly misses (the first match). Counters: misses per query and the
// cache sizes afterwards.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/app/RotateCache.h"

using engine::Vec2;

namespace {

constexpr int FIGHTERS = 6;
constexpr int FRAMES = 3000;  // 100 s at 30 frames a second
constexpr float ARENA_W = 3840, ARENA_H = 2880;
constexpr float PI_F = 3.14159265f;

struct Stream {
    std::vector<Vec2> angles;      // ToAngle inputs
    std::vector<Vec2> normalises;  // DirNormalize inputs
};

double uniform() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

Vec2 unitAt(float radians) {
    return Vec2(std::cos(radians), std::sin(radians));
}

float plainAngle(Vec2 v) {
    return atan2f(v.y, v.x) / PI_F * 180;
}

Vec2 plainNormalize(Vec2 v) {
    float length = sqrtf(v.x * v.x + v.y * v.y);
    if (length == 0) return Vec2(1, 0);
    return Vec2(v.x / length, v.y / length);
}

// Unit directions as the game holds them, rounded as DirNormalize rounds its input. Made
// without the cache, so building a stream leaves the caches as they were.
Vec2 heldDirection(Vec2 v) {
    return plainNormalize(Vec2(std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000));
}

Stream makeStream(long seed) {
    srand48(seed);
    Stream s;
    std::vector<Vec2> pos(FIGHTERS), dir(FIGHTERS);
    std::vector<float> speed(FIGHTERS);
    for (int f = 0; f < FIGHTERS; ++f) {
        pos[f] = Vec2(float(uniform() * ARENA_W), float(uniform() * ARENA_H));
        dir[f] = heldDirection(unitAt(float(uniform() * 2 * PI_F)));
        speed[f] = float(3 + uniform() * 2);
    }
    Vec2 thumb(30, 10);
    for (int frame = 0; frame < FRAMES; ++frame) {
        for (int f = 0; f < FIGHTERS; ++f) {
            if (lrand48() % 30 == 0) dir[f] = heldDirection(unitAt(float(uniform() * 2 * PI_F)));
            pos[f] = pos[f] + dir[f] * speed[f];
            if (pos[f].x < 0 || pos[f].x > ARENA_W || pos[f].y < 0 || pos[f].y > ARENA_H) {
                dir[f] = dir[f] * -1.0f;
            }
        }
        for (int f = 0; f < FIGHTERS; ++f) {
            int nearest = (f + 1) % FIGHTERS;
            float best = 1e30f;
            for (int o = 0; o < FIGHTERS; ++o) {
                if (o == f) continue;
                Vec2 d = pos[o] - pos[f];
                float dd = d.x * d.x + d.y * d.y;
                if (dd < best) best = dd, nearest = o;
            }
            Vec2 offset = pos[nearest] - pos[f];
            s.normalises.push_back(offset);
            s.angles.push_back(dir[f]);
            s.angles.push_back(heldDirection(offset));
        }
        // The thumb drifts a pixel or two a frame around the pad centre.
        thumb = Vec2(thumb.x + float(lrand48() % 5 - 2), thumb.y + float(lrand48() % 5 - 2));
        if (thumb.x * thumb.x + thumb.y * thumb.y > 120 * 120) thumb = Vec2(30, 10);
        s.normalises.push_back(thumb);
        int compass = int(lrand48() % 8);
        s.normalises.push_back(unitAt(float(compass) * PI_F / 4) * 100.0f);
    }
    return s;
}

const Stream& warmStream() {
    static const Stream stream = [] {
        Stream s = makeStream(20240611);
        RotateCache* rc = RotateCache::GetInstance();
        for (Vec2 v : s.angles) benchmark::DoNotOptimize(rc->ToAngle(v));
        for (Vec2 v : s.normalises) benchmark::DoNotOptimize(rc->DirNormalize(v));
        return s;
    }();
    return stream;
}

void reportCache(benchmark::State& state, std::size_t missesBefore, std::size_t missesAfter,
                 std::size_t queries) {
    RotateCache* rc = RotateCache::GetInstance();
    state.counters["misses_per_query"] =
        queries ? double(missesAfter - missesBefore) / double(queries) : 0;
    state.counters["angle_keys"] = double(rc->angleCacheSize());
    state.counters["length_keys"] = double(rc->lengthCacheSize());
}

template <typename Fn>
void loop(benchmark::State& state, const std::vector<Vec2>& inputs, Fn fn) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(inputs[i]));
        if (++i == inputs.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ToAngle_CachedWarm(benchmark::State& state) {
    const Stream& s = warmStream();
    RotateCache* rc = RotateCache::GetInstance();
    std::size_t before = rc->angleComputations();
    loop(state, s.angles, [rc](Vec2 v) { return rc->ToAngle(v); });
    reportCache(state, before, rc->angleComputations(), state.iterations());
}
BENCHMARK(BM_ToAngle_CachedWarm);

void BM_ToAngle_Plain(benchmark::State& state) {
    loop(state, warmStream().angles, plainAngle);
}
BENCHMARK(BM_ToAngle_Plain);

void BM_DirNormalize_CachedWarm(benchmark::State& state) {
    const Stream& s = warmStream();
    RotateCache* rc = RotateCache::GetInstance();
    std::size_t before = rc->lengthComputations();
    loop(state, s.normalises, [rc](Vec2 v) { return rc->DirNormalize(v); });
    reportCache(state, before, rc->lengthComputations(), state.iterations());
}
BENCHMARK(BM_DirNormalize_CachedWarm);

void BM_DirNormalize_Plain(benchmark::State& state) {
    loop(state, warmStream().normalises, plainNormalize);
}
BENCHMARK(BM_DirNormalize_Plain);

// One pass over a match not seen before; the iteration count is the stream
// length so nothing repeats except what the match itself repeats.
void BM_ToAngle_CachedFirstPass(benchmark::State& state) {
    static long seed = 1000;
    const Stream s = makeStream(seed++);  // a new match for each repetition
    RotateCache* rc = RotateCache::GetInstance();
    std::size_t before = rc->angleComputations();
    loop(state, s.angles, [rc](Vec2 v) { return rc->ToAngle(v); });
    reportCache(state, before, rc->angleComputations(), state.iterations());
}
BENCHMARK(BM_ToAngle_CachedFirstPass)->Iterations(FRAMES* FIGHTERS * 2);

void BM_DirNormalize_CachedFirstPass(benchmark::State& state) {
    static long seed = 2000;
    const Stream s = makeStream(seed++);
    RotateCache* rc = RotateCache::GetInstance();
    std::size_t before = rc->lengthComputations();
    loop(state, s.normalises, [rc](Vec2 v) { return rc->DirNormalize(v); });
    reportCache(state, before, rc->lengthComputations(), state.iterations());
}
BENCHMARK(BM_DirNormalize_CachedFirstPass)->Iterations(FRAMES*(FIGHTERS + 2));

}  // namespace

BENCHMARK_MAIN();
