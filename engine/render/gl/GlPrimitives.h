#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GlStateCache;
class GlShaderProgram;

// One corner of a quad as the default shaders read it: design position,
// texture coordinate, colour (normalised bytes).
struct GlVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

// The primitive-drawing module: gathers quads and sends each gathered run to
// GL in one indexed draw call from its own vertex buffer, with one shared
// index buffer describing every quad's two triangles.
class GlPrimitives {
public:
    // 16-bit indices reach 65536 vertices: a run longer than this many quads
    // is split into several calls.
    static constexpr std::size_t MAX_QUADS = 16384;
    // Mesa's software rasteriser fills screen-aligned quads through its fast
    // rectangle path only in draws of at most this many quads (measured on
    // Mesa 22.3: a full screen of 1:1 quads costs 0.3 ms in draws of 31, and
    // 1.1 ms in one draw of 35): on it, runs are cut into draws this long.
    static constexpr std::size_t LLVMPIPE_QUADS_PER_CALL = 31;

    GlPrimitives() = default;
    GlPrimitives(const GlPrimitives&) = delete;
    GlPrimitives& operator=(const GlPrimitives&) = delete;

    // Creates the buffers in the current context, and learns how long a draw
    // its driver likes. After a context loss the old names are simply
    // forgotten: they died with their context.
    void init(GlStateCache& state);
    void destroy(GlStateCache& state);
    bool ready() const { return vertexBuffer_ != 0; }

    // Corners bottom-left, bottom-right, top-right, top-left (y up).
    void addQuad(const GlVertex* corners) { addQuads(corners, 1); }
    void addQuads(const GlVertex* corners, std::size_t quads);
    std::size_t pendingQuads() const { return vertices_.size() / 4; }
    // Draws what was gathered with `program` (already in use), then empties
    // the run; nothing happens when it is empty. `shortDraws`: cut into the
    // draws the driver likes best, or in as few draws as the indices allow.
    void flush(GlStateCache& state, const GlShaderProgram& program, bool shortDraws = true);

    // Draw calls since the last resetCalls().
    std::size_t calls() const { return calls_; }
    void resetCalls() { calls_ = 0; }
    // The last `calls` draw calls were not the picture's own (not counted).
    void forgetCalls(std::size_t calls) { calls_ -= calls; }
    // How many times init() made the buffers.
    std::size_t inits() const { return inits_; }

private:
    void submit(GlStateCache& state, std::size_t firstQuad, std::size_t quads);

    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    std::vector<GlVertex> vertices_;
    std::size_t quadsPerCall_ = MAX_QUADS;
    std::size_t calls_ = 0;
    std::size_t inits_ = 0;
};

}  // namespace engine
