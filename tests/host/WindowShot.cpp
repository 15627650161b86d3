/*
 * Captures an X window by running xwd in a child process and turns the dump into rows of RGB
 * bytes. take() writes the dump to a file, reads it back and hands it to parse(), which fills the
 * shot. The measuring methods then walk a rectangle of that shot through at(), leaving out what
 * lies beyond its right and bottom edges.
 */
#include "tests/host/WindowShot.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/host/ChildProcess.h"

namespace {

uint32_t be32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 |
           uint32_t(d[at + 3]);
}

// Counts the zero bits below the lowest set bit: 0x00FF0000 gives 16. A zero mask gives 0 instead
// of looping for ever.
int shiftOf(uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

bool WindowShot::take(const std::map<std::string, std::string>& env, const std::string& window,
                      const std::string& file, WindowShot& shot, std::string& error) {
    ChildProcess::Launch launch;
    // The shell is there for the redirection. Window and file arrive as $0 and $1, so it does not
    // interpret characters inside them.
    launch.args = {"sh", "-c", "xwd -silent -id \"$0\" > \"$1\"", window, file};
    launch.env = env;
    int code = -1;
    std::string out = ChildProcess::run(launch, 10, code);
    if (code != 0) {
        error = "xwd failed: " + out;
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    return parse(data, shot, error);
}

bool WindowShot::parse(const std::vector<uint8_t>& d, WindowShot& shot, std::string& error) {
    if (d.size() < 100) {
        error = "not an xwd dump";
        return false;
    }
    uint32_t headerSize = be32(d, 0), version = be32(d, 4), format = be32(d, 8);
    uint32_t width = be32(d, 16), height = be32(d, 20), byteOrder = be32(d, 28);
    uint32_t bitsPerPixel = be32(d, 44), bytesPerLine = be32(d, 48);
    uint32_t redMask = be32(d, 56), greenMask = be32(d, 60), blueMask = be32(d, 64);
    uint32_t colours = be32(d, 76);
    if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 ||
        height == 0 || width > 8192 || height > 8192) {
        error = "unsupported xwd dump";
        return false;
    }
    // The colour map lies between header and pixels, 12 bytes an entry: 256 entries put the pixels
    // 3072 bytes after the header.
    size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    if (pixels + size_t(bytesPerLine) * height > d.size()) {
        error = "xwd dump cut short";
        return false;
    }
    shot.width = int(width);
    shot.height = int(height);
    shot.rgb.assign(size_t(width) * height * 3, 0);
    const int bytes = int(bitsPerPixel / 8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &d[pixels + size_t(y) * bytesPerLine + size_t(x) * bytes];
            uint32_t v = 0;
            // Byte order 0 puts the lowest byte first. Otherwise the highest comes first: 3 bytes
            // are shifted by 16, 8 and 0.
            for (int i = 0; i < bytes; ++i)
                v |= uint32_t(p[i]) << (byteOrder == 0 ? 8 * i : 8 * (bytes - 1 - i));
            uint8_t* out = &shot.rgb[(size_t(y) * width + x) * 3];
            out[0] = uint8_t((v & redMask) >> shiftOf(redMask));
            out[1] = uint8_t((v & greenMask) >> shiftOf(greenMask));
            out[2] = uint8_t((v & blueMask) >> shiftOf(blueMask));
        }
    }
    return true;
}

WindowShot::Colour WindowShot::at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
}

WindowShot::Colour WindowShot::mean(int x, int y, int w, int h) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int j = y; j < y + h && j < height; ++j)
        for (int i = x; i < x + w && i < width; ++i) {
            Colour c = at(i, j);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    // A rectangle wholly past the right or bottom edge has no pixels; it gives black instead of a
    // division by zero.
    if (!n) return {};
    return {int(r / n), int(g / n), int(b / n)};
}

int WindowShot::variety(int x, int y, int w, int h) const {
    std::set<int> seen;
    for (int j = y; j < y + h && j < height; ++j)
        for (int i = x; i < x + w && i < width; ++i) {
            Colour c = at(i, j);
            // Packs the top 4 bits of each channel into one key: (255, 128, 16) becomes 0xF81.
            seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return int(seen.size());
}

double WindowShot::difference(const WindowShot& other, int x, int y, int w, int h) const {
    // Shots of different size count as wholly different: 255 is the largest mean possible.
    if (other.width != width || other.height != height) return 255;
    double sum = 0;
    long n = 0;
    for (int j = y; j < y + h && j < height; ++j)
        for (int i = x; i < x + w && i < width; ++i) {
            Colour a = at(i, j), b = other.at(i, j);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            // Counts channels, not pixels: 30 off in one channel of one pixel, over 10 pixels,
            // gives 1.
            n += 3;
        }
    return n ? sum / n : 0;
}
