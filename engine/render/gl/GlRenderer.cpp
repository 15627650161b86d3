#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
bool isWhole(float f) {
    return std::abs(f - std::round(f)) <= 0.01f;
}

// One axis of snapToTexels(): design span [p0, p1] at `scale` pixels a unit,
// showing texels [t0, t1] of an image `size` texels long.
// False, and nothing changed, unless the span shows its texels 1:1.
bool snapAxis(float& p0, float& p1, float t0, float t1, int size, float scale) {
    const float texels = std::abs(t1 - t0) * float(size), pixels = (p1 - p0) * scale;
    if (texels < 1 || !isWhole(texels) || std::abs(pixels - std::round(texels)) >= 0.5f)
        return false;
    const float start = std::round(p0 * scale);
    p0 = start / scale;
    p1 = (start + std::round(texels)) / scale;
    return true;
}

const char* errorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "invalid enum";
        case GL_INVALID_VALUE:
            return "invalid value";
        case GL_INVALID_OPERATION:
            return "invalid operation";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "invalid framebuffer operation";
        case GL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}
}  // namespace

GlRenderer::GlRenderer(Size output) : output_(output) {
    state_.restoreDefaults();
    if (!shaders_.load()) log("gl: the default programs are not usable; nothing will be drawn");
    primitives_.init(state_);
}

GlRenderer::~GlRenderer() {
    textures_.destroyAll();
    primitives_.destroy(state_);
    shaders_.destroy();
    if (framebuffer_ && framebufferGeneration_ == state_.generation())
        glDeleteFramebuffers(1, &framebuffer_);
}

GLuint GlRenderer::framebuffer() {
    if (!framebuffer_ || framebufferGeneration_ != state_.generation()) {
        glGenFramebuffers(1, &framebuffer_);
        framebufferGeneration_ = state_.generation();
    }
    return framebuffer_;
}

void GlRenderer::draw(const DrawList& list, Size designSize, Color4B clear) {
    if (!valid()) {
        if (!refusedReported_) log("gl: a frame was not drawn: the default programs are missing");
        refusedReported_ = true;
        return;
    }
    ++frame_;
    state_.bindFramebuffer(0);
    const Size out = outputSize();
    primitives_.resetCalls();
    drawInto(list, designSize, int(out.width), int(out.height), clear, true);
    lastCalls_ = primitives_.calls();
    primitives_.resetCalls();
    lastTargetCalls_ = targetCalls_;
    targetCalls_ = 0;
    textures_.evictUnused(frame_);
    checkFrameErrors();
}

void GlRenderer::checkFrameErrors() {
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return;
    // GL may hold several flags; all go, so the next frame starts clean.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    if (erroredFrames_++ == 0)
        log("gl: GL reported 0x%x (%s) after frame %llu", first, errorName(first),
            static_cast<unsigned long long>(frame_));
    assert(!"a GL error after a frame");
}

void GlRenderer::drawInto(const DrawList& list, Size designSize, int width, int height,
                          Color4B clear, bool plain) {
    state_.setViewport(0, 0, width, height);
    const float dw = designSize.width > 0 ? designSize.width : float(width);
    const float dh = designSize.height > 0 ? designSize.height : float(height);
    for (int k = 0; k < GlDefaultShaders::KINDS; ++k) {
        auto kind = GlDefaultShaders::Kind(k);
        state_.useProgram(shaders_.program(kind).id());
        glUniform2f(shaders_.scaleUniform(kind), 2.0f / dw, 2.0f / dh);
    }
    const Size design(dw, dh);
    const float sx = float(width) / dw, sy = float(height) / dh;
    runCount_ = 0;
    for (const DrawQuad& quad : list.quads()) {
        if (quad.texture && quad.texture->empty()) continue;
        if (quad.color.a == 0 || !quad.meetsOutput(design)) continue;
        GlTextureStore::Use use;
        if (quad.texture) {
            use = textures_.use(quad.texture, frame_);
            if (!use.name) continue;
        }
        const bool opaque = quad.color.a == 255 && (!quad.texture || use.opaque);
        DrawQuad drawn = quad;
        // Texels drawn 1:1 sample alike either way, and the nearest texel costs
        // a software rasteriser a fraction of a filtered one: quads drawn 1:1
        // and quads scaled or turned go in runs of their own. (Joined, one
        // filtered run would filter every 1:1 quad of a whole atlas page.)
        const bool smooth = quad.texture && !snapToTexels(drawn, sx, sy);
        Run key;
        key.smooth = smooth;
        key.texture = use.name;
        key.textureId = quad.texture ? quad.texture->id() : 0;
        key.blend = opaque ? GlBlend::OPAQUE_COPY : GlBlend::ALPHA;
        key.solid = !quad.texture;
        key.plain = plain && quad.texture && quad.color == Color4B{255, 255, 255, 255};
        key.clip = quad.clip;
        if (quad.clip) key.clipRect = list.clipRect(quad.clip);
        place(key, drawn, use);
    }
    scaleX_ = sx;
    scaleY_ = sy;
    warmUp();
    state_.disableScissor();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    for (std::size_t i = 0; i < runCount_; ++i) submit(runs_[i]);
    state_.disableScissor();
}

void GlRenderer::place(const Run& key, const DrawQuad& quad, const GlTextureStore::Use& use) {
    float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
    for (const Vec2& c : quad.corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // The quad joins the latest run of its texture, blend and filter when it overlaps
    // none of the runs drawn after that one: quads that do not overlap may be
    // drawn in either order, and the picture stays the same.
    Run* into = nullptr;
    for (std::size_t back = 0; back < RUN_LOOK_BACK && back < runCount_; ++back) {
        Run& r = runs_[runCount_ - 1 - back];
        if (r.texture == key.texture && r.blend == key.blend && r.solid == key.solid &&
            r.plain == key.plain && r.clip == key.clip && r.smooth == key.smooth) {
            into = &r;
            break;
        }
        if (maxX > r.minX && minX < r.maxX && maxY > r.minY && minY < r.maxY) break;
    }
    if (!into) {
        if (runCount_ == runs_.size()) runs_.emplace_back();
        into = &runs_[runCount_++];
        // The key (no vertices, no area), keeping the vertex storage.
        std::vector<GlVertex> storage = std::move(into->vertices);
        *into = key;
        into->vertices = std::move(storage);
        into->vertices.clear();
        into->minX = minX, into->maxX = maxX, into->minY = minY, into->maxY = maxY;
    }
    into->area += (maxX - minX) * (maxY - minY);
    into->minX = std::min(into->minX, minX), into->maxX = std::max(into->maxX, maxX);
    into->minY = std::min(into->minY, minY), into->maxY = std::max(into->maxY, maxY);
    // The image's own texture coordinates, mapped to where it lies in the
    // GL texture (an atlas page, or all of its own).
    for (int i = 0; i < 4; ++i)
        into->vertices.push_back(GlVertex{quad.corners[i].x, quad.corners[i].y,
                                          use.u0 + quad.uv[i].x * use.du,
                                          use.v0 + quad.uv[i].y * use.dv, quad.color.r,
                                          quad.color.g, quad.color.b, quad.color.a});
}

bool GlRenderer::snapToTexels(DrawQuad& q, float sx, float sy) {
    // Only screen-aligned quads whose image runs along the axes.
    const Vec2* c = q.corners;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return false;
    if (q.uv[0].y != q.uv[1].y || q.uv[0].x != q.uv[3].x) return false;
    float x0 = c[0].x, x1 = c[1].x, y0 = c[0].y, y1 = c[3].y;
    if (x1 == x0 || y1 == y0) return false;
    // Mirrored by a negative scale (a render target's upside-down rows): the
    // span is snapped alike, its ends kept in their order.
    const bool flipX = x1 < x0, flipY = y1 < y0;
    if (flipX) std::swap(x0, x1);
    if (flipY) std::swap(y0, y1);
    const bool acrossWhole = snapAxis(x0, x1, q.uv[0].x, q.uv[1].x, q.texture->pixelsWide(), sx);
    const bool upWhole = snapAxis(y0, y1, q.uv[0].y, q.uv[3].y, q.texture->pixelsHigh(), sy);
    if (flipX) std::swap(x0, x1);
    if (flipY) std::swap(y0, y1);
    q.corners[0] = {x0, y0}, q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1}, q.corners[3] = {x0, y1};
    return acrossWhole && upWhole;
}

GlDefaultShaders::Kind GlRenderer::kindOf(const Run& run) {
    return run.solid   ? GlDefaultShaders::SOLID
           : run.plain ? GlDefaultShaders::PLAIN
                       : GlDefaultShaders::TEXTURED;
}

void GlRenderer::warmUp() {
    if (warmGeneration_ != state_.generation()) {
        warmGeneration_ = state_.generation();
        for (bool& w : warmed_) w = false;
    }
    if (std::all_of(std::begin(warmed_), std::end(warmed_), [](bool w) { return w; })) return;
    const std::size_t calls = primitives_.calls();
    for (std::size_t i = 0; i < runCount_; ++i) {
        bool& warmed = warmed_[kindOf(runs_[i])];
        if (!warmed) submit(runs_[i]);
        warmed = true;
    }
    primitives_.forgetCalls(primitives_.calls() - calls);
}

void GlRenderer::submit(const Run& run) {
    const auto kind = kindOf(run);
    // Only the plain program's quads are filled the driver's fast way, and
    // cutting a run pays only when they are large (not a label's glyphs).
    const std::size_t quads = run.vertices.size() / 4;
    const bool shortDraws = kind == GlDefaultShaders::PLAIN &&
                            run.area * scaleX_ * scaleY_ >= SHORT_DRAW_PIXELS * float(quads);
    state_.useProgram(shaders_.program(kind).id());
    if (!run.solid) textures_.bindFiltered(run.textureId, run.texture, run.smooth);
    state_.setBlend(run.blend);
    if (run.clip) {
        // Whole pixels that hold the clip rectangle's, y up as GL counts them.
        const Rect& r = run.clipRect;
        const int x0 = int(std::floor(r.minX() * scaleX_)),
                  y0 = int(std::floor(r.minY() * scaleY_));
        const int x1 = int(std::ceil(r.maxX() * scaleX_)), y1 = int(std::ceil(r.maxY() * scaleY_));
        state_.setScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        state_.disableScissor();
    }
    primitives_.addQuads(run.vertices.data(), quads);
    primitives_.flush(state_, shaders_.program(kind), shortDraws);
}

bool GlRenderer::renderToTexture(const DrawList& list, Size size, Texture* target) {
    if (!valid() || !target || target->empty()) return false;
    const int w = target->pixelsWide(), h = target->pixelsHigh();
    const GLuint previous = state_.boundFramebuffer();
    state_.bindFramebuffer(framebuffer());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           textures_.drawTarget(target, frame_), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Drawing into BGRA is not promised with the format: where it fails,
    // targets fall back to RGBA, which every GLES 2.0 framebuffer takes.
    if (status != GL_FRAMEBUFFER_COMPLETE && textures_.refuseBgraTargets()) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               textures_.drawTarget(target, frame_), 0);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (!targetReported_)
            log("gl: cannot draw into a %dx%d render target: framebuffer status 0x%x", w, h,
                status);
        targetReported_ = true;
        state_.bindFramebuffer(previous);
        return false;
    }
    const std::size_t callsBefore = primitives_.calls();
    drawInto(list, size, w, h, Color4B{0, 0, 0, 0}, false);
    targetCalls_ += primitives_.calls() - callsBefore;
    // Read back so that the texture's own pixels are what GL drew: the first
    // row read is the bottom one, as render targets store it.
    Image drawn(w, h);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, drawn.rgba.data());
    state_.bindFramebuffer(previous);
    bool opaque = true;
    for (size_t i = 3; i < drawn.rgba.size() && opaque; i += 4) opaque = drawn.rgba[i] == 255;
    target->replaceImage(std::move(drawn));
    textures_.markCurrent(target, opaque);
    return true;
}

bool GlRenderer::readPixels(Image& out) {
    const Size size = outputSize();
    const int w = int(size.width), h = int(size.height);
    if (w <= 0 || h <= 0) return false;
    const GLuint previous = state_.boundFramebuffer();
    state_.bindFramebuffer(0);
    Image bottomUp(w, h);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.rgba.data());
    state_.bindFramebuffer(previous);
    if (glGetError() != GL_NO_ERROR) return false;
    out = Image(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.row(y), bottomUp.row(h - 1 - y), size_t(out.stride()));
    return true;
}

bool GlRenderer::savePng(const std::string& path) {
    Image frame;
    if (!readPixels(frame)) {
        log("gl: cannot read the frame back for %s", path.c_str());
        return false;
    }
    // The screen has no meaningful alpha: the picture is opaque, as the software one is.
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    std::string why;
    bool ok = PngFile::write(frame, path, why);
    if (!ok) log("render: cannot write %s (%s)", path.c_str(), why.c_str());
    return ok;
}

}  // namespace engine
