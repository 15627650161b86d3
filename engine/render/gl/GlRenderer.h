#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlDefaultShaders.h"
#include "engine/render/gl/GlPrimitives.h"
#include "engine/render/gl/GlStateCache.h"
#include "engine/render/gl/GlTextureStore.h"

namespace engine {

struct DrawQuad;
struct Image;

// Draws the draw list with OpenGL ES 2.0 into the framebuffer of the context
// current on the calling thread (the screen is framebuffer 0). Consecutive
// quads of one GL texture, blend mode and filter (the nearest texel for quads
// drawn 1:1, linear for scaled or turned ones) go out in one draw call (small
// images share atlas pages, so quads of different images do too), and so do
// such quads separated only by quads they do not overlap (a button's face and
// the next button's face around the first one's icon);
// quads a scroll view could not cut itself are clipped with the scissor; render
// targets are drawn through a framebuffer object and read back into their
// texture, so that every texture can be uploaded again from its pixels after
// the context is lost. Uses GLES 2.0 entry points only.
//
// The context must be current whenever a member is called, the destructor
// included. Presenting (swapping buffers) is the host's.
class GlRenderer : public Renderer {
public:
    explicit GlRenderer(Size output);
    ~GlRenderer() override;

    // False when the default programs could not be built (logged); nothing is
    // drawn then.
    bool valid() const { return shaders_.valid(); }
    void setOutputSize(Size output) { output_ = output; }

    Size outputSize() const override { return output_; }
    void draw(const DrawList& list, Size designSize, Color4B clear) override;
    void present() override {}
    bool renderToTexture(const DrawList& list, Size size, Texture* target) override;
    bool savePng(const std::string& path) override;

    // The screen's pixels, rows top first; false if unreadable.
    bool readPixels(Image& out);

    // The parts a host rebuilds after the context was lost, in its order.
    GlStateCache& stateCache() { return state_; }
    GlDefaultShaders& shaders() { return shaders_; }
    GlPrimitives& primitives() { return primitives_; }
    GlTextureStore& textures() { return textures_; }

    // Draw calls of the last frame onto the screen ...
    std::size_t lastDrawCalls() const { return lastCalls_; }
    // ... and into render targets since the frame before.
    std::size_t lastTargetCalls() const { return lastTargetCalls_; }
    // Frames after which GL reported an error. In debug builds the first one
    // also stops the process: a test that draws cannot pass with one.
    std::size_t erroredFrames() const { return erroredFrames_; }

private:
    // Clears and draws `list` into the bound framebuffer of `width` x `height`.
    // On the screen (`plain`), drawn every frame, untinted quads take the
    // plain program. A render target is drawn once in a while: its labels'
    // tinted outlines and white glyphs share the modulating program.
    void drawInto(const DrawList& list, Size designSize, int width, int height, Color4B clear,
                  bool plain);
    // A screen-aligned quad showing its image at its own size to within half
    // a pixel is moved onto whole pixels (per axis, `sx` and `sy` pixels a
    // design unit), so that every texel lands on one pixel instead of being
    // filtered across two. True when that holds on both axes.
    static bool snapToTexels(DrawQuad& quad, float sx, float sy);
    // A run of quads that go out in one draw call, and the rectangle (design
    // space) that holds them.
    struct Run {
        GLuint texture = 0;
        uint64_t textureId = 0;
        GlBlend blend = GlBlend::ALPHA;
        bool solid = false;
        bool plain = false;   // textured in white at full opacity: the texture as it is
        bool smooth = false;  // filtered linearly (scaled, turned) or the nearest texel (1:1)
        uint16_t clip = 0;    // the list's clip number, drawn with clipRect as the scissor
        Rect clipRect;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        float area = 0;  // of its quads' bounds, design units
        std::vector<GlVertex> vertices;
    };
    // Quads of at least this many pixels on average make a run worth
    // cutting into the driver's short draws (see GlPrimitives).
    static constexpr float SHORT_DRAW_PIXELS = 32 * 32;
    // How many runs back a quad may look for one of its texture, blend and filter.
    static constexpr std::size_t RUN_LOOK_BACK = 16;
    static GlDefaultShaders::Kind kindOf(const Run& run);
    // Mesa's llvmpipe draws a program's first draw call by its general path
    // and the later ones by its fast one, whose pixels may differ by a level:
    // before the first frame of a context is cleared, each program drawing
    // in it draws its first run once, so that every frame of the context
    // shows the same pixels (and the first after a context loss those before it).
    void warmUp();
    // Adds `quad` to a run of `key`'s texture, blend, filter and clip (see drawInto).
    void place(const Run& key, const DrawQuad& quad, const GlTextureStore::Use& use);
    void submit(const Run& run);
    void checkFrameErrors();
    GLuint framebuffer();

    Size output_;
    GlStateCache state_;
    GlDefaultShaders shaders_;
    GlPrimitives primitives_;
    GlTextureStore textures_{state_};
    GLuint framebuffer_ = 0;
    uint64_t framebufferGeneration_ = 0;
    // The runs of the list being drawn; their storage is kept from frame to frame.
    std::vector<Run> runs_;
    std::size_t runCount_ = 0;
    uint64_t warmGeneration_ = 0;
    bool warmed_[GlDefaultShaders::KINDS] = {};
    float scaleX_ = 1, scaleY_ = 1;  // pixels a design unit, of the list being drawn
    uint64_t frame_ = 0;
    std::size_t lastCalls_ = 0;
    std::size_t lastTargetCalls_ = 0;
    std::size_t targetCalls_ = 0;  // since the last frame
    std::size_t erroredFrames_ = 0;
    bool refusedReported_ = false;
    bool targetReported_ = false;
};

}  // namespace engine
