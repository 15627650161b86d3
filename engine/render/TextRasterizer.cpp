#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FontResolver.h"

namespace engine {

namespace {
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
}  // namespace

TextRasterizer& TextRasterizer::instance() {
    static TextRasterizer rasterizer;
    return rasterizer;
}

TextRasterizer::~TextRasterizer() {
    closeAll();
}

void TextRasterizer::closeAll() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

TTF_Font* TextRasterizer::fontFor(const std::string& fontName, int pixelSize) {
    const std::string& path = FontResolver::instance().pathFor(fontName);
    if (path.empty()) return nullptr;
    auto key = std::make_pair(path, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("text: cannot start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) log("text: cannot open %s: %s", path.c_str(), TTF_GetError());
    fonts_[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

SDL_Surface* TextRasterizer::render(const std::string& text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    int pixelSize = std::max(1, int(std::lround(style.fontSize)));
    TTF_Font* font = fontFor(style.fontName, pixelSize);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, wrappedAlign(style.hAlign));
    Uint32 wrap = style.dimensions.width > 0 ? Uint32(style.dimensions.width) : 0;
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (!glyphs) return nullptr;

    int w = style.dimensions.width > 0 ? int(style.dimensions.width) : glyphs->w;
    int h = style.dimensions.height > 0 ? int(style.dimensions.height) : glyphs->h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        SDL_FreeSurface(glyphs);
        return nullptr;
    }
    SDL_FillRect(out, nullptr, 0);
    int hHow = style.hAlign == TextHAlign::Left ? 0 : style.hAlign == TextHAlign::Center ? 1 : 2;
    int vHow = style.vAlign == TextVAlign::Top ? 0 : style.vAlign == TextVAlign::Center ? 1 : 2;
    SDL_Rect dst{alignOffset(w, glyphs->w, hHow), alignOffset(h, glyphs->h, vHow), glyphs->w,
                 glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(glyphs, nullptr, out, &dst);
    SDL_FreeSurface(glyphs);
    return out;
}

}  // namespace engine
