#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontResolver.h"
#include "tests/engine/render/PixelProbe.h"

using namespace engine;

namespace {

TextStyle styleOf(const char* font, float size, Size dims = Size(), TextHAlign h = TextHAlign::Left,
                  TextVAlign v = TextVAlign::Top) {
    TextStyle style;
    style.fontName = font;
    style.fontSize = size;
    style.dimensions = dims;
    style.hAlign = h;
    style.vAlign = v;
    return style;
}

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

TEST(FontResolverTest, GameFontNamesResolveToMetricCompatibleFonts) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Arial", "LiberationSans-Regular.ttf"},
        {"Arial-Bold", "LiberationSans-Bold.ttf"},
        {"Helvetica", "LiberationSans-Regular.ttf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(baseName(FontResolver::instance().pathFor(c.name)), c.file) << c.name;
    }
}

TEST(FontResolverTest, UnknownFamilyFallsBackToAnInstalledFont) {
    EXPECT_FALSE(FontResolver::instance().pathFor("No Such Family Anywhere").empty());
}

TEST(FontResolverTest, SplitsFamilyAndStyleAtTheLastDash) {
    std::string family, style;
    FontResolver::splitName("Arial-Bold", family, style);
    EXPECT_EQ(family, "Arial");
    EXPECT_EQ(style, "Bold");
    FontResolver::splitName("DejaVu Sans", family, style);
    EXPECT_EQ(family, "DejaVu Sans");
    EXPECT_EQ(style, "");
}

// Columns of `s` that hold any visible pixel: [first, last], or {-1, -1}.
std::pair<int, int> inkColumns(SDL_Surface* s) {
    int first = -1, last = -1;
    for (int x = 0; x < s->w; ++x) {
        for (int y = 0; y < s->h; ++y) {
            if (enginetest::pixelAt(s, x, y).a > 64) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST(TextRasterizerTest, RendersWhiteGlyphsSizedByTheText) {
    TextStyle style = styleOf("Arial", 20);
    SDL_Surface* shortText = TextRasterizer::instance().render("00", style);
    SDL_Surface* longText = TextRasterizer::instance().render("0000", style);
    ASSERT_NE(shortText, nullptr);
    ASSERT_NE(longText, nullptr);
    EXPECT_GT(longText->w, shortText->w);
    EXPECT_GE(shortText->h, 20);
    EXPECT_LE(shortText->h, 30);
    auto [first, last] = inkColumns(shortText);
    ASSERT_GE(first, 0);
    engine::Color4B ink = enginetest::pixelAt(shortText, (first + last) / 2, shortText->h / 2);
    EXPECT_EQ(ink.r, 255);
    SDL_FreeSurface(shortText);
    SDL_FreeSurface(longText);
}

TEST(TextRasterizerTest, EmptyTextGivesNoImage) {
    EXPECT_EQ(TextRasterizer::instance().render("", TextStyle{}), nullptr);
}

TEST(TextRasterizerTest, AlignsTheTextInsideItsDimensions) {
    struct Case {
        TextHAlign align;
        int minFirst, maxLast;
    };
    const Case cases[] = {
        {TextHAlign::Left, 0, 100},
        {TextHAlign::Center, 60, 140},
        {TextHAlign::Right, 100, 200},
    };
    for (const Case& c : cases) {
        TextStyle style = styleOf("Arial", 16, Size(200, 50), c.align, TextVAlign::Center);
        SDL_Surface* s = TextRasterizer::instance().render("Hi", style);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 200);
        EXPECT_EQ(s->h, 50);
        auto [first, last] = inkColumns(s);
        EXPECT_GE(first, c.minFirst) << int(c.align);
        EXPECT_LE(last, c.maxLast) << int(c.align);
        SDL_FreeSurface(s);
    }
}

TEST(TextRasterizerTest, NewlinesAndWidthBreakLines) {
    TextStyle style = styleOf("Arial", 16);
    SDL_Surface* one = TextRasterizer::instance().render("ab", style);
    SDL_Surface* two = TextRasterizer::instance().render("ab\nab", style);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_GE(two->h, 2 * one->h - 2);
    SDL_FreeSurface(one);
    SDL_FreeSurface(two);
}

}  // namespace
