#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FontResolver.h"

namespace engine {

namespace {
const SDL_Color WHITE{255, 255, 255, 255};

int wrappedAlign(TextHAlign align) {
    switch (align) {
        case TextHAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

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

SDL_Surface* blankSurface(const TextStyle& style, int blockW, int blockH) {
    int w = style.dimensions.width > 0 ? int(style.dimensions.width) : blockW;
    int h = style.dimensions.height > 0 ? int(style.dimensions.height) : blockH;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) SDL_FillRect(out, nullptr, 0);
    return out;
}

// Copies each pixel of `src` (RGBA32) whose alpha beats the one under it, so
// neighbouring runs never erase each other's anti-aliased edges.
void mergeInk(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        auto* from = static_cast<Uint8*>(src->pixels) + sy * src->pitch;
        auto* to = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            Uint8* s = from + sx * 4;
            Uint8* d = to + dx * 4;
            if (s[3] > d[3]) std::copy(s, s + 4, d);
        }
    }
}

bool isBreakSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

std::string trimTrailingSpaces(std::string text) {
    while (!text.empty() && isBreakSpace(char32_t(text.back()))) text.pop_back();
    return text;
}
}  // namespace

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
}

void TextRasterizer::closeAll() {
    for (auto& [key, font] : faces_)
        if (font) TTF_CloseFont(font);
    faces_.clear();
    chains_.clear();
}

TTF_Font* TextRasterizer::open(const std::string& path, int index, int pixelSize) {
    auto key = std::make_tuple(path, index, pixelSize);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("text: cannot start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
    if (!font) log("text: cannot open %s: %s", path.c_str(), TTF_GetError());
    faces_[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

const std::vector<TTF_Font*>& TextRasterizer::fontsFor(const std::string& fontName, int pixelSize) {
    auto key = std::make_pair(fontName, pixelSize);
    auto it = chains_.find(key);
    if (it != chains_.end()) return it->second;
    std::vector<TTF_Font*> fonts;
    for (const FontFace& face : FontResolver::instance().fallbackFor(fontName)) {
        fonts.push_back(open(face.path, face.index, pixelSize));
    }
    if (!fonts.empty() && !fonts.front()) fonts.clear();
    return chains_.emplace(key, std::move(fonts)).first->second;
}

std::vector<FontRun> TextRasterizer::runsOf(const std::string& text,
                                            const std::vector<TTF_Font*>& fonts) const {
    return FontRuns::split(text, [&](char32_t c) {
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i] && TTF_GlyphIsProvided32(fonts[i], Uint32(c))) return int(i);
        }
        return 0;  // nobody has it: the first font's box, as without fallback
    });
}

std::vector<FontRun> TextRasterizer::fontRuns(const std::string& text, const TextStyle& style) {
    int pixelSize = std::max(1, int(std::lround(style.fontSize)));
    const std::vector<TTF_Font*>& fonts = fontsFor(style.fontName, pixelSize);
    if (fonts.empty() || text.empty()) return {};
    if (!fallback_) return {FontRun{0, text.size(), 0}};
    return runsOf(text, fonts);
}

Image TextRasterizer::render(const std::string& text, const TextStyle& style) {
    SDL_Surface* s = renderSurface(text, style);
    Image out;
    if (!s) return out;
    out = Image(s->w, s->h);
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(s->pixels) + y * s->pitch, out.stride(),
                    out.row(y));
    SDL_FreeSurface(s);
    return out;
}

SDL_Surface* TextRasterizer::renderSurface(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    int pixelSize = std::max(1, int(std::lround(style.fontSize)));
    const std::vector<TTF_Font*>& fonts = fontsFor(style.fontName, pixelSize);
    if (fonts.empty()) return nullptr;
    if (fallback_ && fonts.size() > 1) {
        std::vector<FontRun> runs = runsOf(text, fonts);
        bool firstOnly =
            std::all_of(runs.begin(), runs.end(), [](const FontRun& run) { return run.font == 0; });
        if (!firstOnly) return renderMixed(text, style, fonts);
    }
    return renderOneFont(text, style, fonts.front());
}

SDL_Surface* TextRasterizer::renderOneFont(const std::string& text, const TextStyle& style,
                                           TTF_Font* font) {
    TTF_SetFontWrappedAlign(font, wrappedAlign(style.hAlign));
    Uint32 wrap = style.dimensions.width > 0 ? Uint32(style.dimensions.width) : 0;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), WHITE, wrap);
    if (!glyphs) return nullptr;
    SDL_Surface* out = blankSurface(style, glyphs->w, glyphs->h);
    if (!out) {
        SDL_FreeSurface(glyphs);
        return nullptr;
    }
    SDL_Rect dst{alignOffset(out->w, glyphs->w, hHowOf(style)),
                 alignOffset(out->h, glyphs->h, vHowOf(style)), glyphs->w, glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(glyphs, nullptr, out, &dst);
    SDL_FreeSurface(glyphs);
    return out;
}

int TextRasterizer::widthOf(const std::string& text, const std::vector<TTF_Font*>& fonts) const {
    int total = 0;
    for (const FontRun& run : runsOf(text, fonts)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(fonts[run.font], text.substr(run.begin, run.length).c_str(), &w, &h) == 0)
            total += w;
    }
    return total;
}

// Lines broken at '\n' and, with a wrap width, after the last space that
// fits (inside a word when none does), as SDL_ttf breaks a single font.
std::vector<TextRasterizer::Line> TextRasterizer::layOut(
    const std::string& text, int wrap, const std::vector<TTF_Font*>& fonts) const {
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
            pieces.push_back(trimTrailingSpaces(paragraph.substr(start, end - start)));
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

SDL_Surface* TextRasterizer::renderMixed(const std::string& text, const TextStyle& style,
                                         const std::vector<TTF_Font*>& fonts) {
    int wrap = style.dimensions.width > 0 ? int(style.dimensions.width) : 0;
    std::vector<Line> lines = layOut(text, wrap, fonts);

    // One baseline for every font used, low enough for the tallest ascent and
    // the line deep enough for the deepest descent; the first font always counts.
    std::vector<bool> used(fonts.size(), false);
    used[0] = true;
    for (const Line& line : lines)
        for (const FontRun& run : line.runs) used[run.font] = true;
    int ascent = 0, below = 0, skip = 0;
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!used[i]) continue;
        ascent = std::max(ascent, TTF_FontAscent(fonts[i]));
        below = std::max(below, TTF_FontHeight(fonts[i]) - TTF_FontAscent(fonts[i]));
        skip = std::max(skip, TTF_FontLineSkip(fonts[i]));
    }
    int lineHeight = ascent + below;
    int pitch = std::max(skip, lineHeight);
    int blockW = 0;
    for (const Line& line : lines) blockW = std::max(blockW, line.width);
    int blockH = int(lines.size() - 1) * pitch + lineHeight;

    SDL_Surface* out = blankSurface(style, blockW, blockH);
    if (!out) return nullptr;
    int left = alignOffset(out->w, blockW, hHowOf(style));
    int top = alignOffset(out->h, blockH, vHowOf(style));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = left + alignOffset(blockW, line.width, hHowOf(style));
        int y = top + int(i) * pitch;
        for (const FontRun& run : line.runs) {
            TTF_Font* font = fonts[run.font];
            std::string part = line.text.substr(run.begin, run.length);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, part.c_str(), &w, &h) != 0) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, part.c_str(), WHITE);
            SDL_Surface* rgba =
                glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (rgba) mergeInk(rgba, out, x, y + ascent - TTF_FontAscent(font));
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(glyphs);
            x += w;
        }
    }
    return out;
}

}  // namespace engine
