#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/FontRuns.h"
#include "engine/render/Image.h"

typedef struct FT_LibraryRec_* FT_Library;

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

// Renders UTF-8 text with FreeType into white-on-transparent RGBA images (the
// label's colour modulates them when drawn). One pixel per design unit; the
// font size is the pixel size of the em. Each character comes from the
// first font of FontResolver::fallbackFor that has it (the requested font
// when none has). Glyphs are hinted and placed on whole pixels; a line is
// as high as the font's line spacing, its baseline the font's ascent below
// its top. Fonts are opened once per face and size.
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
    struct Font;
    struct Line;
    // The faces of fallbackFor(fontName); the first one opened, the others
    // when first asked for a character. Empty when the first does not open.
    const std::vector<Font*>& fontsFor(const std::string& fontName, int pixelSize);
    // The face, opened now when `now` says so (null if that fails); null when
    // FreeType cannot start.
    Font* open(const std::string& path, int index, int pixelSize, bool now);
    std::vector<FontRun> runsOf(const std::string& text, const std::vector<Font*>& fonts) const;
    std::vector<Line> layOut(const std::string& text, int wrap,
                             const std::vector<Font*>& fonts) const;
    int widthOf(const std::string& text, const std::vector<Font*>& fonts) const;
    // Draws `text` in `font` with its pen starting at x (pixels) on the
    // baseline y, keeping the stronger ink where glyphs overlap; the pen's end.
    // `inkRight`, when given, grows to the right edge of the ink drawn.
    int drawRun(Font& font, const std::string& text, int x, int baseline, Image& out,
                int* inkRight = nullptr) const;

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, int, int>, Font*> faces_;          // path, index, size
    std::map<std::pair<std::string, int>, std::vector<Font*>> chains_;  // name, size
    bool fallback_ = true;
};

}  // namespace engine
