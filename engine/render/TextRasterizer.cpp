#include "engine/render/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/FontResolver.h"

namespace engine {

namespace {
// With 100 of room and 40 used this gives 0, 30 or 60. Content larger than the room starts at 0
// for every alignment, so it is cut at the far end only.
int alignOffset(int room, int used, int how) {  // how: 0 start, 1 middle, 2 end
    if (room <= used) return 0;
    return how == 0 ? 0 : how == 1 ? (room - used) / 2 : room - used;
}

int hHowOf(const TextStyle& style) {
    return style.hAlign == TextHAlign::Left ? 0 : style.hAlign == TextHAlign::Center ? 1 : 2;
}

int vHowOf(const TextStyle& style) {
    return style.vAlign == TextVAlign::Top ? 0 : style.vAlign == TextVAlign::Center ? 1 : 2;
}

// 26.6 fixed point to whole pixels, rounded up.
int ceil26(long v) {
    return int((v + 63) >> 6);
}

bool isBreakSpace(char32_t c) {
    return c == ' ' || c == '\t';
}
}  // namespace

// One face at one pixel size, with the glyphs rendered so far. The file is
// opened when first needed: most text never asks a fallback font for anything.
struct TextRasterizer::Font {
    struct Glyph {
        int left = 0, top = 0, width = 0, rows = 0;  // the bitmap's place from the pen
        int advance = 0;                             // pixels (hinted advances are whole)
        std::vector<uint8_t> coverage;               // width x rows
    };
    FT_Library library = nullptr;
    std::string path;
    int index = 0, size = 0;
    bool tried = false;
    FT_Face face = nullptr;
    int ascent = 0;   // baseline below the line's top
    int spacing = 0;  // line height and the distance between baselines
    std::unordered_map<FT_UInt, Glyph> glyphs;

    ~Font() {
        if (face) FT_Done_Face(face);
    }
    // False (said once) when the file cannot be opened at this size.
    bool load() {
        if (tried) return face != nullptr;
        tried = true;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0 ||
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
            if (face) FT_Done_Face(face);
            face = nullptr;
            log("text: cannot open %s", path.c_str());
            return false;
        }
        const FT_Size_Metrics& m = face->size->metrics;
        if (FT_IS_SCALABLE(face)) {
            ascent = ceil26(FT_MulFix(face->ascender, m.y_scale));
            spacing = ceil26(FT_MulFix(face->height, m.y_scale));
        } else {
            ascent = ceil26(m.ascender);
            spacing = ceil26(m.height);
        }
        return true;
    }
    bool has(char32_t c) { return load() && FT_Get_Char_Index(face, FT_ULong(c)) != 0; }
    const Glyph& glyph(char32_t c) {
        static const Glyph none;
        if (!load()) return none;
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
        auto it = glyphs.find(index);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
            FT_GlyphSlot slot = face->glyph;
            g.advance = int(std::lround(double(slot->advance.x) / 64.0));
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
                slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const FT_Bitmap& b = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = int(b.width);
                g.rows = int(b.rows);
                g.coverage.resize(std::size_t(g.width) * std::size_t(g.rows));
                for (int y = 0; y < g.rows; ++y)
                    std::copy_n(b.buffer + y * b.pitch, g.width, g.coverage.data() + y * g.width);
            }
        }
        return glyphs.emplace(index, std::move(g)).first->second;
    }
    // Kerning between two glyphs, whole pixels.
    int kerning(char32_t left, char32_t right) const {
        if (!face || !FT_HAS_KERNING(face)) return 0;
        FT_Vector k{0, 0};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)),
                       FT_Get_Char_Index(face, FT_ULong(right)), FT_KERNING_DEFAULT, &k);
        return int(k.x >> 6);
    }
};

struct TextRasterizer::Line {
    std::string text;
    std::vector<FontRun> runs;
    int width = 0;
};

TextRasterizer& TextRasterizer::instance() {
    static TextRasterizer rasterizer;
    return rasterizer;
}

TextRasterizer::~TextRasterizer() {
    closeAll();
    if (library_) FT_Done_FreeType(library_);
}

void TextRasterizer::closeAll() {
    for (auto& [key, font] : faces_) delete font;
    faces_.clear();
    chains_.clear();
}

TextRasterizer::Font* TextRasterizer::open(const std::string& path, int index, int pixelSize,
                                           bool now) {
    auto key = std::make_tuple(path, index, pixelSize);
    auto it = faces_.find(key);
    if (it == faces_.end()) {
        if (!library_ && FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            log("text: cannot start FreeType");
            return nullptr;
        }
        auto font = std::make_unique<Font>();
        font->library = library_;
        font->path = path;
        font->index = index;
        font->size = pixelSize;
        // A failure is remembered too, so it is said once.
        it = faces_.emplace(key, font.release()).first;
    }
    return !now || it->second->load() ? it->second : nullptr;
}

const std::vector<TextRasterizer::Font*>& TextRasterizer::fontsFor(const std::string& fontName,
                                                                   int pixelSize) {
    auto key = std::make_pair(fontName, pixelSize);
    auto it = chains_.find(key);
    if (it != chains_.end()) return it->second;
    std::vector<Font*> fonts;
    for (const FontFace& face : FontResolver::instance().fallbackFor(fontName)) {
        fonts.push_back(open(face.path, face.index, pixelSize, fonts.empty()));
    }
    if (!fonts.empty() && !fonts.front()) fonts.clear();
    return chains_.emplace(key, std::move(fonts)).first->second;
}

std::vector<FontRun> TextRasterizer::runsOf(const std::string& text,
                                            const std::vector<Font*>& fonts) const {
    return FontRuns::split(text, [&](char32_t c) {
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i] && fonts[i]->has(c)) return int(i);
        }
        return 0;  // nobody has it: the first font's box, as without fallback
    });
}

std::vector<FontRun> TextRasterizer::fontRuns(const std::string& text, const TextStyle& style) {
    int pixelSize = std::max(1, int(std::lround(style.fontSize)));
    const std::vector<Font*>& fonts = fontsFor(style.fontName, pixelSize);
    if (fonts.empty() || text.empty()) return {};
    if (!fallback_) return {FontRun{0, text.size(), 0}};
    return runsOf(text, fonts);
}

int TextRasterizer::drawRun(Font& font, const std::string& text, int x, int baseline, Image& out,
                            int* inkRight) const {
    char32_t previous = 0;
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = 0;
        pos += FontRuns::decode(text, pos, c);
        if (c == FontRuns::INVALID) c = 0xFFFD;
        if (previous) x += font.kerning(previous, c);
        previous = c;
        const Font::Glyph& g = font.glyph(c);
        if (inkRight && g.width > 0) *inkRight = std::max(*inkRight, x + g.left + g.width);
        for (int gy = 0; gy < g.rows; ++gy) {
            const int y = baseline - g.top + gy;
            if (y < 0 || y >= out.height) continue;
            uint8_t* row = out.row(y);
            for (int gx = 0; gx < g.width; ++gx) {
                const int px = x + g.left + gx;
                const uint8_t a = g.coverage[std::size_t(gy * g.width + gx)];
                if (px < 0 || px >= out.width || a <= row[px * 4 + 3]) continue;
                uint8_t* p = row + px * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = a;
            }
        }
        x += g.advance;
    }
    return x;
}

int TextRasterizer::widthOf(const std::string& text, const std::vector<Font*>& fonts) const {
    Image none;  // measuring draws nowhere
    int x = 0, inkRight = 0;
    for (const FontRun& run : runsOf(text, fonts))
        x = drawRun(*fonts[run.font], text.substr(run.begin, run.length), x, 0, none, &inkRight);
    return std::max(x, inkRight);
}

// Lines broken at '\n' and, with a wrap width, after the last space that
// fits (inside a word when none does).
std::vector<TextRasterizer::Line> TextRasterizer::layOut(const std::string& text, int wrap,
                                                         const std::vector<Font*>& fonts) const {
    std::vector<std::string> pieces;
    size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = std::min(text.find('\n', paragraphStart), text.size());
        std::string paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        paragraphStart = paragraphEnd + 1;
        if (wrap <= 0 || widthOf(paragraph, fonts) <= wrap) {
            pieces.push_back(paragraph);
            continue;
        }
        size_t start = 0;
        while (start < paragraph.size()) {
            size_t pos = start, fit = start, breakAfter = std::string::npos;
            while (pos < paragraph.size()) {
                char32_t c = 0;
                size_t n = FontRuns::decode(paragraph, pos, c);
                if (pos > start && widthOf(paragraph.substr(start, pos + n - start), fonts) > wrap)
                    break;
                pos += n;
                fit = pos;
                if (isBreakSpace(c)) breakAfter = pos;
            }
            size_t end =
                fit == paragraph.size() || breakAfter == std::string::npos ? fit : breakAfter;
            // The space a line breaks at stays in its width, which centres and
            // right-aligns wrapped lines as the desktop always drew them.
            pieces.push_back(paragraph.substr(start, end - start));
            start = end;
            while (start < paragraph.size() && isBreakSpace(char32_t(paragraph[start]))) ++start;
        }
    }
    std::vector<Line> lines;
    for (std::string& piece : pieces) {
        Line line;
        line.runs = runsOf(piece, fonts);
        line.width = widthOf(piece, fonts);
        line.text = std::move(piece);
        lines.push_back(std::move(line));
    }
    return lines;
}

Image TextRasterizer::render(const std::string& text, const TextStyle& style) {
    if (text.empty()) return Image();
    int pixelSize = std::max(1, int(std::lround(style.fontSize)));
    const std::vector<Font*>& chain = fontsFor(style.fontName, pixelSize);
    if (chain.empty()) return Image();
    const std::vector<Font*> fonts = fallback_ ? chain : std::vector<Font*>{chain.front()};
    int wrap = style.dimensions.width > 0 ? int(style.dimensions.width) : 0;
    std::vector<Line> lines = layOut(text, wrap, fonts);

    // One baseline for every font used, low enough for the tallest ascent,
    // and lines as far apart as the widest spacing; the first font always counts.
    std::vector<bool> used(fonts.size(), false);
    used[0] = true;
    for (const Line& line : lines)
        for (const FontRun& run : line.runs) used[run.font] = true;
    int ascent = 0, below = 0;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!used[i]) continue;
        ascent = std::max(ascent, fonts[i]->ascent);
        below = std::max(below, fonts[i]->spacing - fonts[i]->ascent);
    }
    const int spacing = ascent + below;
    int blockW = 0;
    for (const Line& line : lines) blockW = std::max(blockW, line.width);
    const int blockH = int(lines.size()) * spacing;

    Image out(style.dimensions.width > 0 ? int(style.dimensions.width) : blockW,
              style.dimensions.height > 0 ? int(style.dimensions.height) : blockH);
    if (out.empty()) return Image();
    int left = alignOffset(out.width, blockW, hHowOf(style));
    int top = alignOffset(out.height, blockH, vHowOf(style));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = left + alignOffset(blockW, line.width, hHowOf(style));
        const int baseline = top + int(i) * spacing + ascent;
        for (const FontRun& run : line.runs)
            x = drawRun(*fonts[run.font], line.text.substr(run.begin, run.length), x, baseline,
                        out);
    }
    return out;
}

}  // namespace engine
