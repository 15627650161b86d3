#include "tests/host/PictureDiff.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/PngFile.h"

namespace {
bool near(const uint8_t* a, const uint8_t* b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(a[k]) - int(b[k])) > PictureDiff::CHANNEL_TOLERANCE) return false;
    return true;
}

// Whether pixel (x, y) of `a` has a match in `b` at most one pixel away.
bool matched(const engine::Image& a, const engine::Image& b, int x, int y) {
    const uint8_t* p = a.row(y) + x * 4;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int bx = x + dx, by = y + dy;
            if (bx >= 0 && by >= 0 && bx < b.width && by < b.height && near(p, b.row(by) + bx * 4))
                return true;
        }
    return false;
}
}  // namespace

PictureDiff PictureDiff::compare(const engine::Image& a, const engine::Image& b) {
    PictureDiff d;
    d.picture = engine::Image(a.width, a.height);
    for (int y = 0; y < a.height; ++y) {
        uint8_t* out = d.picture.row(y);
        for (int x = 0; x < a.width; ++x, out += 4) {
            const bool differs = !matched(a, b, x, y) || !matched(b, a, x, y);
            d.differing += differs;
            const uint8_t* p = a.row(y) + x * 4;
            for (int k = 0; k < 3; ++k) out[k] = uint8_t(differs ? (k == 0 ? 255 : 0) : p[k] / 4);
            out[3] = 255;
        }
    }
    d.share = a.empty() ? 0 : double(d.differing) / (double(a.width) * a.height);
    return d;
}

void PictureDiff::save(const engine::Image& a, const engine::Image& b, const std::string& folder,
                       const std::string& name, const char* aLabel, const char* bLabel) const {
    std::filesystem::create_directories(folder);
    std::string why;
    engine::PngFile::write(a, folder + "/" + name + "-" + aLabel + ".png", why);
    engine::PngFile::write(b, folder + "/" + name + "-" + bLabel + ".png", why);
    engine::PngFile::write(picture, folder + "/" + name + "-diff.png", why);
}
