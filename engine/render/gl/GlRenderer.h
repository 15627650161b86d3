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
// quads of one texture and one blend mode go out in one draw call; render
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

    // Draw calls of the last frame, those into render targets since the frame
    // before included.
    std::size_t lastDrawCalls() const { return lastCalls_; }
    // Frames after which GL reported an error. In debug builds the first one
    // also stops the process: a test that draws cannot pass with one.
    std::size_t erroredFrames() const { return erroredFrames_; }

private:
    // Clears and draws `list` into the bound framebuffer of `width` x `height`.
    void drawInto(const DrawList& list, Size designSize, int width, int height, Color4B clear);
    void appendQuad(const DrawQuad& quad);
    // A screen-aligned quad showing its image at its own size to within half
    // a pixel is moved onto whole pixels (per axis, `sx` and `sy` pixels a
    // design unit), so that every texel lands on one pixel instead of being
    // filtered across two.
    static void snapToTexels(DrawQuad& quad, float sx, float sy);
    void flush();
    void checkFrameErrors();
    GLuint framebuffer();

    Size output_;
    GlStateCache state_;
    GlDefaultShaders shaders_;
    GlPrimitives primitives_;
    GlTextureStore textures_{state_};
    GLuint framebuffer_ = 0;
    uint64_t framebufferGeneration_ = 0;
    // The run being gathered.
    GLuint runTexture_ = 0;
    GlBlend runBlend_ = GlBlend::ALPHA;
    bool runSolid_ = false;
    uint64_t frame_ = 0;
    std::size_t lastCalls_ = 0;
    std::size_t erroredFrames_ = 0;
    bool refusedReported_ = false;
    bool targetReported_ = false;
};

}  // namespace engine
