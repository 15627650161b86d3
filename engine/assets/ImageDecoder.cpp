#include "engine/assets/ImageDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

namespace {
bool take(unsigned char* pixels, int w, int h, Image& out, std::string& why) {
    if (!pixels) {
        why = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    out = Image(w, h);
    std::memcpy(out.rgba.data(), pixels, out.rgba.size());
    stbi_image_free(pixels);
    return true;
}
}  // namespace

bool ImageDecoder::readSize(const std::string& path, int& width, int& height, std::string& why) {
    int channels = 0;
    if (stbi_info(path.c_str(), &width, &height, &channels) && width > 0 && height > 0) return true;
    why = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
    return false;
}

bool ImageDecoder::decodeFile(const std::string& path, Image& out, std::string& why) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    return take(pixels, w, h, out, why);
}

bool ImageDecoder::decodeMemory(const unsigned char* data, std::size_t size, Image& out,
                                std::string& why) {
    if (size > std::size_t(INT_MAX)) {
        why = "too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    return take(pixels, w, h, out, why);
}

}  // namespace engine
