#pragma once

// What the GL renderer's tests share: a small EGL context on Mesa without a
// display, a renderer drawing into it, and a few textures and quads.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "host/desktop/EglOffscreenContext.h"

namespace gltest {

using namespace engine;

constexpr int W = 64, H = 32;
constexpr Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255},
    CLEAR{0, 0, 0, 255};

// A texture `w` x `h` whose pixels run through `colours` row by row, top row first.
inline Texture* makeTexture(int w, int h, const std::vector<Color4B>& colours) {
    Image image(w, h);
    for (int i = 0; i < w * h; ++i) image.set(i % w, i / w, colours[size_t(i) % colours.size()]);
    return Texture::createWithImage("test", std::move(image));
}

// The quad covering the design rectangle (x, y, w, h) with the whole image.
inline DrawQuad quadAt(const Texture* t, float x, float y, float w, float h,
                       Color4B colour = WHITE) {
    DrawQuad q;
    q.texture = t;
    q.corners[0] = {x, y}, q.corners[1] = {x + w, y};
    q.corners[2] = {x + w, y + h}, q.corners[3] = {x, y + h};
    q.uv[0] = {0, 1}, q.uv[1] = {1, 1}, q.uv[2] = {1, 0}, q.uv[3] = {0, 0};
    q.color = colour;
    return q;
}

inline ::testing::AssertionResult near(Color4B a, Color4B b) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    if (d(a.r, b.r) <= 3 && d(a.g, b.g) <= 3 && d(a.b, b.b) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "drawn " << int(a.r) << "," << int(a.g) << "," << int(a.b) << ", wanted " << int(b.r)
           << "," << int(b.g) << "," << int(b.b);
}

class GlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        context = EglOffscreenContext::create(W, H, why);
        ASSERT_TRUE(context) << why;
        renderer = std::make_unique<GlRenderer>(Size(W, H));
        ASSERT_TRUE(renderer->valid());
        red = makeTexture(2, 2, {RED});
        blue = makeTexture(2, 2, {BLUE});
    }
    void TearDown() override {
        if (renderer) {
            EXPECT_EQ(renderer->erroredFrames(), 0u);
        }
        if (HasFailure() && context) {
            // Which driver drew it is the first thing to know of a failure.
            auto text = [](GLenum what) {
                const GLubyte* s = glGetString(what);
                return s ? reinterpret_cast<const char*>(s) : "?";
            };
            std::printf("drawn by %s, %s\n", text(GL_RENDERER), text(GL_VERSION));
        }
        renderer.reset();
        context.reset();
        ReleasePool::current().drain();
    }
    // A fresh renderer whose atlas pages are at most `pageLimit` texels a
    // side (0: no atlas, every texture its own).
    void remake(int pageLimit) {
        renderer.reset();  // first: the two would share the context's bindings
        renderer = std::make_unique<GlRenderer>(Size(W, H));
        ASSERT_TRUE(renderer->valid());
        renderer->textures().setAtlasPageLimit(pageLimit);
    }
    void draw(const DrawList& list) { renderer->draw(list, Size(W, H), CLEAR); }
    Image frame() {
        Image out;
        EXPECT_TRUE(renderer->readPixels(out));
        return out;
    }
    // The drawn pixel at design point (x, y), y up.
    Color4B at(int x, int y) {
        Image shown = frame();
        return shown.empty() ? Color4B{} : shown.at(x, H - 1 - y);
    }

    std::unique_ptr<EglOffscreenContext> context;
    std::unique_ptr<GlRenderer> renderer;
    Texture* red = nullptr;
    Texture* blue = nullptr;
};

}  // namespace gltest
