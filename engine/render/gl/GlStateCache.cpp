#include "engine/render/gl/GlStateCache.h"

namespace engine {

void GlStateCache::useProgram(GLuint program) {
    if (program_ == program) return;
    glUseProgram(program);
    program_ = program;
}

void GlStateCache::bindTexture(GLuint texture) {
    if (texture_ == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    texture_ = texture;
}

GLuint GlStateCache::createTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    bindTexture(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void GlStateCache::bindArrayBuffer(GLuint buffer) {
    if (arrayBuffer_ == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    arrayBuffer_ = buffer;
}

void GlStateCache::bindElementBuffer(GLuint buffer) {
    if (elementBuffer_ == buffer) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    elementBuffer_ = buffer;
}

void GlStateCache::bindFramebuffer(GLuint framebuffer) {
    if (framebuffer_ == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebuffer_ = framebuffer;
}

void GlStateCache::setBlend(GlBlend blend) {
    if (blend_ == int(blend)) return;
    if (blend == GlBlend::OPAQUE_COPY) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // The destination's alpha grows as layers cover it, which is what a
        // transparent render target needs to be drawn over something later.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    blend_ = int(blend);
}

void GlStateCache::setViewport(int x, int y, int width, int height) {
    const int v[4] = {x, y, width, height};
    if (v[0] == viewport_[0] && v[1] == viewport_[1] && v[2] == viewport_[2] &&
        v[3] == viewport_[3])
        return;
    glViewport(x, y, width, height);
    for (int i = 0; i < 4; ++i) viewport_[i] = v[i];
}

void GlStateCache::disableScissor() {
    if (scissorOn_ == 0) return;
    glDisable(GL_SCISSOR_TEST);
    scissorOn_ = 0;
}

void GlStateCache::setScissor(int x, int y, int width, int height) {
    if (scissorOn_ != 1) {
        glEnable(GL_SCISSOR_TEST);
        scissorOn_ = 1;
    }
    const int s[4] = {x, y, width, height};
    if (s[0] == scissor_[0] && s[1] == scissor_[1] && s[2] == scissor_[2] && s[3] == scissor_[3])
        return;
    glScissor(x, y, width, height);
    for (int i = 0; i < 4; ++i) scissor_[i] = s[i];
}

void GlStateCache::forgetTexture(GLuint texture) {
    if (texture_ == texture) texture_ = UNKNOWN;
}

void GlStateCache::invalidate() {
    const uint64_t next = generation_ + 1;
    *this = GlStateCache();
    generation_ = next;
}

void GlStateCache::restoreDefaults() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glDisable(GL_STENCIL_TEST);
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    blend_ = -1;
    setBlend(GlBlend::ALPHA);
    scissorOn_ = -1;
    disableScissor();
}

}  // namespace engine
