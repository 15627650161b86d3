#include "engine/render/gl/GlDefaultShaders.h"

namespace engine {

namespace {
const char* const VERTEX = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_texCoord;
varying lowp vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Full precision where the GPU has it, the sampler included (GLSL ES makes
// samplers lowp unless told): a software rasteriser then keeps the shader on
// its fast 8-bit path instead of converting every fragment between precisions.
#define FRAGMENT_PRECISION                \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n" \
    "precision highp float;\n"            \
    "#define SAMPLER highp sampler2D\n"   \
    "#else\n"                             \
    "precision mediump float;\n"          \
    "#define SAMPLER sampler2D\n"         \
    "#endif\n"

// Kept in the default precisions but for the texture coordinate, which keeps
// Mesa's llvmpipe (22.3) off that fast path here: there, the product of
// texture and vertex colour comes out wrong in whole 64 x 64 blocks of the
// screen. The coordinate is highp where the GPU has it: at mediump's 16-bit
// floats, a coordinate past the middle of a 2048-texel atlas page is only
// good to a whole texel, an edge rather than a centre.
const char* const TEXTURED_FRAGMENT = R"(
precision mediump float;
uniform sampler2D u_texture;
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The texture as it is: for quads in plain white, which most are.
const char* const PLAIN_FRAGMENT = FRAGMENT_PRECISION R"(
uniform SAMPLER u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

const char* const SOLID_FRAGMENT = FRAGMENT_PRECISION R"(
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

struct Source {
    const char* name;
    const char* fragment;
};
const Source SOURCES[GlDefaultShaders::KINDS] = {
    {"textured", TEXTURED_FRAGMENT},
    {"plain", PLAIN_FRAGMENT},
    {"solid", SOLID_FRAGMENT},
};
}  // namespace

bool GlDefaultShaders::load() {
    ++loads_;
    valid_ = true;
    for (int k = 0; k < KINDS; ++k) {
        GlShaderProgram& p = programs_[k];
        if (!p.build(SOURCES[k].name, VERTEX, SOURCES[k].fragment)) {
            valid_ = false;
            continue;
        }
        scale_[k] = p.uniform("u_scale");
        if (k != SOLID) {
            glUseProgram(p.id());
            glUniform1i(p.uniform("u_texture"), 0);
        }
    }
    return valid_;
}

void GlDefaultShaders::destroy() {
    for (GlShaderProgram& p : programs_) p.destroy();
    valid_ = false;
}

}  // namespace engine
