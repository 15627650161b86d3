#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/FontRuns.h"
#include "engine/render/Image.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TextStyle {
    std::string fontName = "Arial";
    float fontSize = 12;
    Size dimensions;  // 0 x 0: as large as the text; a width wraps lines
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
};

// Renders UTF-8 text with SDL2_ttf into white-on-transparent RGBA images (the
// label's colour modulates them when drawn). One pixel per design unit. Each
// character comes from the first font of FontResolver::fallbackFor that has
// it (the requested font when none has). Fonts are opened once per face and
// size.
class TextRasterizer {
public:
    static TextRasterizer& instance();
    ~TextRasterizer();

    // The text's pixels; empty for empty text or when no font can be
    // opened. Lines break at '\n' and, with a dimension width, at that width;
    // the block is aligned inside the dimensions when given.
    Image render(const std::string& text, const TextStyle& style);
    // How render splits the text among the fonts: indices into
    // FontResolver::fallbackFor(style.fontName). Empty when no font opens.
    std::vector<FontRun> fontRuns(const std::string& text, const TextStyle& style);
    // Off: every character from the requested font, missing ones as its box
    // glyph (comparisons in tests). On by default.
    void setFallback(bool enabled) { fallback_ = enabled; }
    // Closes every open font (tests; fonts reopen on demand).
    void closeAll();

private:
    TextRasterizer() = default;
    struct Line;
    SDL_Surface* renderSurface(const std::string& text, const TextStyle& style);
    // The opened faces of fallbackFor(fontName), null where one fails to open;
    // empty when the first does not open.
    const std::vector<TTF_Font*>& fontsFor(const std::string& fontName, int pixelSize);
    TTF_Font* open(const std::string& path, int index, int pixelSize);
    std::vector<FontRun> runsOf(const std::string& text, const std::vector<TTF_Font*>& fonts) const;
    SDL_Surface* renderOneFont(const std::string& text, const TextStyle& style, TTF_Font* font);
    SDL_Surface* renderMixed(const std::string& text, const TextStyle& style,
                             const std::vector<TTF_Font*>& fonts);
    std::vector<Line> layOut(const std::string& text, int wrap,
                             const std::vector<TTF_Font*>& fonts) const;
    int widthOf(const std::string& text, const std::vector<TTF_Font*>& fonts) const;

    std::map<std::tuple<std::string, int, int>, TTF_Font*> faces_;          // path, index, size
    std::map<std::pair<std::string, int>, std::vector<TTF_Font*>> chains_;  // name, size
    bool fallback_ = true;
};

}  // namespace engine
