#include "engine/render/PngFile.h"

#include <stb/stb_image_write.h>

#include <vector>

#include "engine/assets/AtomicFile.h"
#include "engine/render/Image.h"

namespace engine {

namespace {
void append(void* context, void* data, int size) {
    const auto* from = static_cast<const unsigned char*>(data);
    static_cast<std::vector<unsigned char>*>(context)->insert(
        static_cast<std::vector<unsigned char>*>(context)->end(), from, from + size);
}
}  // namespace

bool PngFile::write(const Image& image, const std::string& path, std::string& why) {
    if (image.empty()) {
        why = "no image";
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(),
                                image.stride())) {
        why = "cannot encode the image";
        return false;
    }
    return AtomicFile::write(path, bytes.data(), bytes.size(), why);
}

}  // namespace engine
