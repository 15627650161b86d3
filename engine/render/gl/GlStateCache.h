#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

namespace engine {

// How a run of quads is combined with what is drawn already.
enum class GlBlend : uint8_t {
    OPAQUE_COPY,  // no blending: every pixel of the run has alpha 255
    ALPHA,        // straight alpha: rgb = src * a + dst * (1 - a), a = a + dst * (1 - a)
};

// The GL state the renderer sets, remembered so that a call repeating the
// current value never reaches GL. Every setter is cheap when nothing changes.
// After the context is lost the remembered values describe objects that are
// gone: invalidate() forgets them all, so each next setter reaches GL.
class GlStateCache {
public:
    void useProgram(GLuint program);
    void bindTexture(GLuint texture);  // on texture unit 0
    // A new texture, bound: linearly filtered and clamped to its edge, as
    // GLES 2.0 samples textures whose sides are not powers of two.
    GLuint createTexture();
    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);
    void bindFramebuffer(GLuint framebuffer);
    void setBlend(GlBlend blend);
    void setViewport(int x, int y, int width, int height);
    // Scissor off, or on with the rectangle in framebuffer pixels.
    void disableScissor();
    void setScissor(int x, int y, int width, int height);

    // A GL object is being deleted: a binding that names it is forgotten.
    void forgetTexture(GLuint texture);

    // Forgets every remembered value (the context they belonged to is gone)
    // and counts a new generation, by which owners of GL objects see that
    // their names are stale.
    void invalidate();
    // Sets the state the renderer assumes everywhere else: no depth test, no
    // culling, no dithering, texture unit 0, tightly packed pixel rows, alpha
    // blending, scissor off.
    void restoreDefaults();

    uint64_t generation() const { return generation_; }
    GLuint boundFramebuffer() const { return framebuffer_; }

private:
    // Values no GL object has: the first call after invalidate() always applies.
    static constexpr GLuint UNKNOWN = 0xFFFFFFFFu;
    GLuint program_ = UNKNOWN, texture_ = UNKNOWN, arrayBuffer_ = UNKNOWN, elementBuffer_ = UNKNOWN,
           framebuffer_ = UNKNOWN;
    int blend_ = -1;
    int viewport_[4] = {-1, -1, -1, -1};
    int scissor_[4] = {-1, -1, -1, -1};
    int scissorOn_ = -1;
    uint64_t generation_ = 1;
};

}  // namespace engine
