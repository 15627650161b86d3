// 1,500 textured quads a frame on the offscreen software renderer: our draw
// path (node tree visit -> DrawList -> SdlRenderer) against a minimal loop
// that hands the same quads straight to SDL_RenderGeometry. Counters: median
// and p99 milliseconds per frame, and the ratio of the two medians measured
// in alternation within one run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/render/sdl/QuadVertices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"

using namespace engine;

namespace {

constexpr int QUADS = 1500;
// DirectQuads divides these by DESIGN, so with equal sizes its scale is 1 on both axes; BENCH
// quads reach the renderers unscaled only while the two stay equal.
constexpr int W = 960, H = 540;
constexpr Size DESIGN{960, 540};
constexpr Color4B CLEAR{0, 0, 0, 255};

// A 128 x 128 atlas of sixteen 32 x 32 cells.
Texture* makeAtlas() {
    Texture* t = Texture::createBlank("bench-atlas", 128, 128);
    Image& s = t->mutableImage();
    for (int y = 0; y < 128; ++y) {
        uint8_t* row = s.row(y);
        for (int x = 0; x < 128; ++x) {
            int cell = (y / 32) * 4 + x / 32;
            uint8_t* p = row + x * 4;
            p[0] = uint8_t(cell * 16), p[1] = uint8_t(255 - cell * 12), p[2] = uint8_t(x * 2);
            p[3] = ((x % 32) < 2 || (y % 32) < 2) ? 0 : 255;
        }
    }
    t->touch();
    return t;
}

// The arena-like tree: three batches of 500 sprites; one in ten turned, one
// in five scaled, one in seven translucent.
struct BenchScene {
    Scene* scene;
    Texture* atlas;
    BenchScene() {
        atlas = makeAtlas();
        // Both retains must come before the drain at the end of the constructor, so that atlas and
        // scene outlive it; the destructor gives these references back.
        atlas->retain();
        scene = Scene::create();
        scene->retain();
        for (int b = 0; b < 3; ++b) {
            SpriteBatch* batch = SpriteBatch::createWithTexture(atlas);
            // The integer division must come out even for the scene to hold exactly QUADS sprites;
            // 1,000 would give 999.
            for (int i = 0; i < QUADS / 3; ++i) {
                // n runs on across the batches, 0 to 1499, so the pattern does not restart in
                // each. For b = 2, i = 10 it is 510: atlas cell (64, 96), position (630, 30),
                // rotation 150 and scale 1.5, with opacity untouched.
                int n = b * (QUADS / 3) + i;
                Sprite* s = Sprite::createWithTexture(
                    atlas, Rect(float((n % 4) * 32), float(((n / 4) % 4) * 32), 32, 32));
                s->setPosition(float((n * 37) % W), float((n * 53) % H));
                // Multiples of 360 get an angle of 0, and each sprite turned here is also scaled
                // below, as 10 is a multiple of 5.
                if (n % 10 == 0) s->setRotation(float(n % 360));  // thrown props, effects
                if (n % 5 == 0) s->setScale(1.5f);
                if (n % 7 == 0) s->setOpacity(180);
                batch->addChild(s);
            }
            scene->addChild(batch);
        }
        ReleasePool::current().drain();
    }
    ~BenchScene() {
        scene->release();
        atlas->release();
    }
};

// The same quads as SDL vertices, made once: the direct loop only submits.
struct DirectQuads {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Copies what it needs in list order and keeps no reference, so the caller may clear and
    // refill the list afterwards.
    explicit DirectQuads(const DrawList& list) {
        for (const DrawQuad& q : list.quads())
            QuadVertices::appendQuad(q, float(W) / DESIGN.width, float(H) / DESIGN.height, float(H),
                                     vertices, indices);
    }
};

double millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the nearest rank without interpolating: of 100 times, p = 0.99 gives index 98, the second
// largest, and p = 0.5 gives index 50. Needs at least one value; the copy keeps the caller's order
// intact.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void ourFrame(OffscreenRenderer& out, BenchScene& s, DrawList& list) {
    // Without this the quads of earlier frames would stay in the list and each frame would draw
    // more.
    list.clear();
    s.scene->visit(list, Affine::identity(), 255);
    out.draw(list, DESIGN, CLEAR);
}

// The atlas as the direct loop submits it: one blended SDL texture.
SDL_Texture* uploadAtlas(SDL_Renderer* r, const BenchScene& s) {
    const Image& image = s.atlas->image();
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                           image.width, image.height, 32,
                                                           image.stride(), SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, view);
    SDL_FreeSurface(view);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

void directFrame(SDL_Renderer* r, SDL_Texture* tex, const DirectQuads& q) {
    SDL_SetRenderDrawColor(r, CLEAR.r, CLEAR.g, CLEAR.b, CLEAR.a);
    SDL_RenderClear(r);
    SDL_RenderGeometry(r, tex, q.vertices.data(), int(q.vertices.size()), q.indices.data(),
                       int(q.indices.size()));
}

// The prefix keeps two sets of times apart within one benchmark's counters, as BM_Ratio needs.
void report(benchmark::State& state, const std::vector<double>& times, const char* prefix) {
    state.counters[std::string(prefix) + "median_ms"] = percentile(times, 0.5);
    state.counters[std::string(prefix) + "p99_ms"] = percentile(times, 0.99);
}

void BM_DrawPath(benchmark::State& state) {
    OffscreenRenderer out(W, H);
    BenchScene s;
    DrawList list;
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ourFrame(out, s, list);
        times.push_back(millis(std::chrono::steady_clock::now() - t0));
    }
    // The list is cleared at the start of a frame, not the end, so it still holds the last frame's
    // quads here.
    state.counters["quads"] = double(list.size());
    state.counters["calls"] = double(out.lastGeometryCalls());
    report(state, times, "");
}
BENCHMARK(BM_DrawPath)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DirectSdl(benchmark::State& state) {
    OffscreenRenderer out(W, H);
    BenchScene s;
    DrawList list;
    // One untimed visit supplies the quads, so the timed loop pays for neither the tree walk nor
    // the vertex building.
    s.scene->visit(list, Affine::identity(), 255);
    DirectQuads quads(list);
    SDL_Texture* tex = uploadAtlas(out.sdlRenderer(), s);
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        directFrame(out.sdlRenderer(), tex, quads);
        times.push_back(millis(std::chrono::steady_clock::now() - t0));
    }
    SDL_DestroyTexture(tex);
    report(state, times, "");
}
BENCHMARK(BM_DirectSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Both loops in alternation, so machine noise hits them alike.
void BM_Ratio(benchmark::State& state) {
    // Each path draws to its own renderer, and the texture must come from the direct one.
    OffscreenRenderer ours(W, H), direct(W, H);
    BenchScene s;
    DrawList list;
    s.scene->visit(list, Affine::identity(), 255);
    DirectQuads quads(list);
    SDL_Texture* tex = uploadAtlas(direct.sdlRenderer(), s);
    std::vector<double> oursTimes, directTimes;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ourFrame(ours, s, list);
        // One reading ends our frame and starts the direct one; the push_backs wait until both are
        // timed.
        auto t1 = std::chrono::steady_clock::now();
        directFrame(direct.sdlRenderer(), tex, quads);
        auto t2 = std::chrono::steady_clock::now();
        oursTimes.push_back(millis(t1 - t0));
        directTimes.push_back(millis(t2 - t1));
    }
    SDL_DestroyTexture(tex);
    report(state, oursTimes, "ours_");
    report(state, directTimes, "direct_");
    // This divides the two medians rather than taking the median of per-frame ratios: 6 ms against
    // 4 ms gives 1.5, and below 1 our path is the faster.
    state.counters["ratio_median"] = percentile(oursTimes, 0.5) / percentile(directTimes, 0.5);
}
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
