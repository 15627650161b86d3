#pragma once

#include <GLES2/gl2.h>

#include <cstddef>

#include "engine/render/gl/GlShaderProgram.h"

namespace engine {

// The renderer's programs: textured quads modulated by their vertex colour,
// textured quads shown as they are (white, fully opaque colour), and solid
// quads in their vertex colour. All three map design coordinates (y up,
// origin bottom-left) to clip space with one uniform scale.
class GlDefaultShaders {
public:
    enum Kind { TEXTURED, PLAIN, SOLID, KINDS };

    // Builds every program in the current context (again, after a loss);
    // false when one of them failed, which has been logged.
    bool load();
    void destroy();

    bool valid() const { return valid_; }
    const GlShaderProgram& program(Kind kind) const { return programs_[kind]; }
    // Where u_scale (2 / design size) of `kind` lives.
    GLint scaleUniform(Kind kind) const { return scale_[kind]; }
    // How many times load() has built the programs.
    std::size_t loads() const { return loads_; }

private:
    GlShaderProgram programs_[KINDS];
    GLint scale_[KINDS] = {-1, -1, -1};
    bool valid_ = false;
    std::size_t loads_ = 0;
};

}  // namespace engine
