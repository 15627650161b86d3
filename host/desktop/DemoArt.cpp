#include "host/desktop/DemoArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/assets/TextureCache.h"
#include "engine/base/Color.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"

namespace {

using Painter = std::function<engine::Color4B(int x, int y)>;

void paint(const char* name, int w, int h, const Painter& painter) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.set(x, y, painter(x, y));
    engine::Texture* t = engine::Texture::createWithImage(name, std::move(image));
    engine::TextureCache::instance().addTexture(name, t);
}

// True within width pixels of an edge: for a 64 wide image and width 4, columns 0..3 and 60..63.
bool onFrame(int x, int y, int w, int h, int width) {
    return x < width || y < width || x >= w - width || y >= h - width;
}

// Cells '/', '0'..'9', ':' rendered in the system font, white on transparent.
void paintDigits() {
    constexpr int CELLS = 12;
    const int w = DemoArt::DIGIT_WIDTH, h = DemoArt::DIGIT_HEIGHT;
    engine::Image sheet(w * CELLS, h);
    engine::TextStyle style;
    style.fontName = "Arial-Bold";
    style.fontSize = 32;
    style.dimensions = engine::Size(float(w), float(h));
    style.hAlign = engine::TextHAlign::Center;
    style.vAlign = engine::TextVAlign::Center;
    for (int i = 0; i < CELLS; ++i) {
        std::string ch(1, char('/' + i));
        engine::Image glyph = engine::TextRasterizer::instance().render(ch, style);
        for (int y = 0; y < std::min(h, glyph.height); ++y)
            for (int x = 0; x < std::min(w, glyph.width); ++x)
                sheet.set(i * w + x, y, glyph.at(x, y));
    }
    engine::TextureCache::instance().addTexture(
        DemoArt::DIGITS, engine::Texture::createWithImage(DemoArt::DIGITS, std::move(sheet)));
}

}  // namespace

void DemoArt::install() {
    // The square stands for the whole set: once it is in the cache, nothing is painted again.
    if (engine::TextureCache::instance().getTextureForKey(SQUARE)) return;
    paint(SQUARE, 64, 64, [](int x, int y) {
        return onFrame(x, y, 64, 64, 4) ? engine::Color4B{40, 40, 40, 255}
                                        : engine::Color4B{255, 255, 255, 255};
    });
    paint(TILES, 64, 16, [](int x, int y) {
        static const engine::Color4B tiles[4] = {
            {90, 200, 255, 255}, {255, 200, 60, 255}, {150, 255, 120, 255}, {255, 120, 200, 255}};
        // x % 16 is the column inside a tile, so each tile gets its own border: x = 16 is column 0
        // of the second tile and therefore edge.
        bool edge = onFrame(x % 16, y, 16, 16, 1);
        engine::Color4B c = tiles[x / 16];
        return edge ? engine::Color4B{20, 20, 20, 255} : c;
    });
    paint(BUTTON, 48, 48, [](int x, int y) {
        // Distance outside the inner square 12..35, zero within it. The corner pixel 0,0 gives 12
        // and 12, so 288 > 144 and it is transparent. The rim starts beyond radius 9, which makes
        // it 3 pixels wide like the straight sides.
        int dx = std::max({12 - x, x - 35, 0}), dy = std::max({12 - y, y - 35, 0});
        if (dx * dx + dy * dy > 144) return engine::Color4B{0, 0, 0, 0};
        bool rim = dx * dx + dy * dy > 81 || onFrame(x, y, 48, 48, 3);
        return rim ? engine::Color4B{250, 250, 250, 255} : engine::Color4B{70, 110, 200, 255};
    });
    paint(BAR, 200, 20, [](int x, int) {
        // Over x = 0..199 red falls from 255 to 56 and green rises from 60 to 254, so both stay
        // within a byte.
        return engine::Color4B{uint8_t(255 - x), uint8_t(60 + x * 195 / 200), 60, 255};
    });
    paint(RING, 96, 96, [](int x, int y) {
        // 47.5 is the middle of pixels 0..95, which keeps the ring symmetric.
        float d = std::hypot(float(x) - 47.5f, float(y) - 47.5f);
        if (d > 47) return engine::Color4B{0, 0, 0, 0};
        return d > 30 ? engine::Color4B{255, 220, 0, 255} : engine::Color4B{0, 0, 0, 0};
    });
    paintDigits();
}
