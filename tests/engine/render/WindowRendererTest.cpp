#include "engine/render/sdl/WindowRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "tests/engine/render/PixelProbe.h"

using namespace engine;
using enginetest::rectQuad;

namespace {

constexpr int W = 960, H = 540;
constexpr Size DESIGN{960, 540};
constexpr Color4B CLEAR{20, 40, 60, 255};

// 32 x 32 pixels of every kind a picture has: opaque, clear, and alpha steps
// between, each in another colour.
Texture* translucentTexture() {
    Texture* t = Texture::createBlank("translucent", 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            t->mutableImage().set(
                x, y,
                Color4B{uint8_t(x * 8), uint8_t(255 - y * 8), uint8_t(x * y % 256),
                        uint8_t(x < 4   ? 255
                                : x < 8 ? 0
                                        : (x * 37 + y * 11) % 256)});
    t->touch();
    return t;
}

Texture* opaqueTexture() {
    Texture* t = Texture::createBlank("opaque", 48, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            t->mutableImage().set(x, y, Color4B{uint8_t(x * 5), uint8_t(y * 10), 90, 255});
    t->touch();
    return t;
}

// The RGB of every pixel (a window's surface may keep no alpha).
std::vector<uint32_t> rgbOf(SDL_Surface* s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x) out.push_back(row[x] & 0x00FFFFFF);
    }
    return out;
}

// A window on SDL's software renderer (the test's dummy video driver has no
// GPU renderer) beside the offscreen renderer.
class WindowRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, W, H, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        window = std::make_unique<WindowRenderer>(window_);
        ASSERT_TRUE(window->valid());
        ASSERT_FALSE(window->accelerated());
    }
    void TearDown() override {
        window.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ReleasePool::current().drain();
    }
    SDL_Window* window_ = nullptr;
    std::unique_ptr<WindowRenderer> window;
    OffscreenRenderer offscreen{W, H};
};

// The window draws what the offscreen renderer (screenshots) draws, to the last
// bit, and draws upright pictures at their size into its pixels itself.
TEST_F(WindowRendererTest, WindowShowsWhatTheOffscreenRendererDraws) {
    Texture* translucent = translucentTexture();
    Texture* opaque = opaqueTexture();
    struct Case {
        const char* what;
        std::vector<DrawQuad> quads;
    };
    const Case cases[] = {
        {"opaque picture at its size", {rectQuad(opaque, Rect(100, 80, 48, 24))}},
        {"translucent picture at its size, overlapping itself",
         {rectQuad(translucent, Rect(300, 200, 32, 32)),
          rectQuad(translucent, Rect(316, 210, 32, 32))}},
        {"tinted and faded", {rectQuad(translucent, Rect(500, 300, 32, 32), {200, 120, 40, 170})}},
        {"translucent fill under a picture",
         {rectQuad(nullptr, Rect(0, 0, 960, 540), {0, 0, 0, 140}),
          rectQuad(translucent, Rect(10, 10, 32, 32))}},
        {"stretched picture", {rectQuad(translucent, Rect(600, 100, 64, 48))}},
        {"cut by the window's edges",
         {rectQuad(translucent, Rect(-10, -12, 32, 32)), rectQuad(opaque, Rect(930, 530, 48, 24))}},
    };
    for (const Case& c : cases) {
        DrawList list;
        for (const DrawQuad& q : c.quads) list.add(q);
        // A stretched part is drawn from its scaled copy from the second frame on.
        for (int frame = 0; frame < 3; ++frame) {
            window->draw(list, DESIGN, CLEAR);
            offscreen.draw(list, DESIGN, CLEAR);
        }
        EXPECT_GT(window->lastDirectDraws(), 0u) << c.what;
        EXPECT_EQ(window->lastDirectDraws(), offscreen.lastDirectDraws()) << c.what;
        SDL_Surface* shown = window->readPixels();
        SDL_Surface* drawn = offscreen.readPixels();
        ASSERT_NE(shown, nullptr) << c.what;
        ASSERT_NE(drawn, nullptr) << c.what;
        std::vector<uint32_t> a = rgbOf(shown), b = rgbOf(drawn);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(a.size(), b.size()) << c.what;
        EXPECT_EQ(differ, 0u) << c.what;
        SDL_FreeSurface(shown);
        SDL_FreeSurface(drawn);
    }
}

}  // namespace
