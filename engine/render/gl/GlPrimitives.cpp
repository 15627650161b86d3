#include "engine/render/gl/GlPrimitives.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render/gl/GlShaderProgram.h"
#include "engine/render/gl/GlStateCache.h"

namespace engine {

void GlPrimitives::init(GlStateCache& state) {
    ++inits_;
    vertices_.clear();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    quadsPerCall_ =
        renderer && std::strstr(renderer, "llvmpipe") ? LLVMPIPE_QUADS_PER_CALL : MAX_QUADS;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    std::vector<GLushort> indices;
    indices.reserve(MAX_QUADS * 6);
    for (std::size_t q = 0; q < MAX_QUADS; ++q) {
        const auto base = GLushort(q * 4);
        for (GLushort i : {0, 1, 2, 0, 2, 3}) indices.push_back(GLushort(base + i));
    }
    state.bindElementBuffer(indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
}

void GlPrimitives::destroy(GlStateCache& state) {
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    vertexBuffer_ = indexBuffer_ = 0;
    state.bindArrayBuffer(0);
    state.bindElementBuffer(0);
}

void GlPrimitives::addQuads(const GlVertex* corners, std::size_t quads) {
    vertices_.insert(vertices_.end(), corners, corners + quads * 4);
}

void GlPrimitives::flush(GlStateCache& state, const GlShaderProgram& program, bool shortDraws) {
    if (vertices_.empty()) return;
    if (program.valid() && ready()) {
        const std::size_t quads = vertices_.size() / 4;
        const std::size_t most = shortDraws ? quadsPerCall_ : MAX_QUADS;
        for (std::size_t first = 0; first < quads; first += most)
            submit(state, first, std::min(most, quads - first));
    }
    vertices_.clear();
}

void GlPrimitives::submit(GlStateCache& state, std::size_t firstQuad, std::size_t quads) {
    state.bindArrayBuffer(vertexBuffer_);
    state.bindElementBuffer(indexBuffer_);
    // A fresh store each call: the driver need not wait for the previous
    // call's draw to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads * 4 * sizeof(GlVertex)),
                 vertices_.data() + firstQuad * 4, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(GlVertex);
    glEnableVertexAttribArray(GlShaderProgram::ATTRIB_POSITION);
    glEnableVertexAttribArray(GlShaderProgram::ATTRIB_TEXCOORD);
    glEnableVertexAttribArray(GlShaderProgram::ATTRIB_COLOR);
    glVertexAttribPointer(GlShaderProgram::ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(GlShaderProgram::ATTRIB_TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    glVertexAttribPointer(GlShaderProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++calls_;
}

}  // namespace engine
