#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

// PNG and JPEG files into RGBA pixels, with stb_image: portable C with no
// dependency of its own, so that the same decoder runs on every platform.
// The size can be read from the file's header alone.
class ImageDecoder {
public:
    // False with `why` set when `path` is not an image this decoder reads.
    static bool readSize(const std::string& path, int& width, int& height, std::string& why);
    static bool decodeFile(const std::string& path, Image& out, std::string& why);
    static bool decodeMemory(const unsigned char* data, std::size_t size, Image& out,
                             std::string& why);
};

}  // namespace engine
