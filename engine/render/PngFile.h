#pragma once

#include <string>

namespace engine {

struct Image;

// PNG files of images (stb_image_write: portable). The image is encoded in
// memory first and then written with AtomicFile, so a failed write (a full
// disk, a bad name) leaves nothing cut under the target name and is always
// reported.
class PngFile {
public:
    // False with `why` set when the image cannot be encoded or written.
    static bool write(const Image& image, const std::string& path, std::string& why);
};

}  // namespace engine
