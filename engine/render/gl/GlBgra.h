#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>

namespace engine {

// The texel order of GL_EXT_texture_format_BGRA8888 (GL_BGRA_EXT), as a
// format and as an internal format.
constexpr GLenum BGRA_EXT_FORMAT = 0x80E1;

// Copies `texels` RGBA texels to `to` in BGRA order (`to` may be `from`).
inline void rgbaToBgra(const uint8_t* from, std::size_t texels, uint8_t* to) {
    for (std::size_t i = 0; i < texels * 4; i += 4) {
        const uint8_t r = from[i], b = from[i + 2];
        to[i] = b;
        to[i + 1] = from[i + 1];
        to[i + 2] = r;
        to[i + 3] = from[i + 3];
    }
}

}  // namespace engine
