#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/base/Geometry.h"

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
// label's colour modulates them when drawn). One pixel per design unit. Fonts
// are opened once per file and size.
class TextRasterizer {
public:
    static TextRasterizer& instance();
    ~TextRasterizer();

    // A new RGBA32 surface the caller owns; null for empty text or when no
    // font can be opened. Lines break at '\n' and, with a dimension width, at
    // that width; the block is aligned inside the dimensions when given.
    SDL_Surface* render(const std::string& text, const TextStyle& style);
    // Closes every open font (tests; fonts reopen on demand).
    void closeAll();

private:
    TextRasterizer() = default;
    TTF_Font* fontFor(const std::string& fontName, int pixelSize);
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
