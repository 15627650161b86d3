/*
 * Checks how a font name becomes a font file, how text is split among fallback fonts and how it is
 * drawn to an SDL surface. A name goes through FontResolver to a path or a list of faces,
 * TextRasterizer::fontRuns() assigns byte ranges of the text to those faces, and render() produces
 * the picture. Pictures are judged by size, inked columns and alpha, not against stored images.
 * Both classes are reached through instance(), so a setting changed by one test stays in force for
 * the next unless it is put back.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FontResolver.h"
#include "tests/engine/render/PixelProbe.h"

using namespace engine;

namespace {

// With the default dims the tests expect the surface to follow the text; a width with height 0, as
// in Size(70, 0), fixes the width and lets the lines decide the height.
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
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare file name comes back
    // whole.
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
    // Which font steps in depends on the machine, so the test asks only for some path.
    EXPECT_FALSE(FontResolver::instance().pathFor("No Such Family Anywhere").empty());
}

TEST(FontResolverTest, SplitsFamilyAndStyleAtTheLastDash) {
    std::string family, style;
    FontResolver::splitName("Arial-Bold", family, style);
    EXPECT_EQ(family, "Arial");
    EXPECT_EQ(style, "Bold");
    // The same strings are reused on purpose: style still holds "Bold" here, so a name without a
    // dash has to clear it.
    FontResolver::splitName("DejaVu Sans", family, style);
    EXPECT_EQ(family, "DejaVu Sans");
    EXPECT_EQ(style, "");
}

// Columns of `s` that hold any visible pixel: [first, last], or {-1, -1}.
std::pair<int, int> inkColumns(SDL_Surface* s) {
    int first = -1, last = -1;
    for (int x = 0; x < s->w; ++x) {
        for (int y = 0; y < s->h; ++y) {
            // The threshold leaves out faint antialiased edges. One such pixel settles a column,
            // hence the break; ink in columns 3, 4 and 7 gives {3, 7}.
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
    // The surface belongs to the caller, who frees it with SDL_FreeSurface.
    SDL_Surface* shortText = TextRasterizer::instance().render("00", style);
    SDL_Surface* longText = TextRasterizer::instance().render("0000", style);
    ASSERT_NE(shortText, nullptr);
    ASSERT_NE(longText, nullptr);
    EXPECT_GT(longText->w, shortText->w);
    EXPECT_GE(shortText->h, 20);
    EXPECT_LE(shortText->h, 30);
    auto [first, last] = inkColumns(shortText);
    ASSERT_GE(first, 0);
    // The middle of "00" lies between the two digits, where there may be little or no ink, so the
    // colour is checked here but not the alpha.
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
    // Loose column bounds in a box 200 wide, as exact glyph widths depend on the font: left text
    // ends by column 100, centred text stays within 60 to 140, right text starts at 100 or later.
    const Case cases[] = {
        {TextHAlign::Left, 0, 100},
        {TextHAlign::Center, 60, 140},
        {TextHAlign::Right, 100, 200},
    };
    // One font, and the text composed from the first and the CJK fallback.
    for (const char* text : {"Hi", "Hi \xE9\xBE\x99"}) {
        for (const Case& c : cases) {
            TextStyle style = styleOf("Arial", 16, Size(200, 50), c.align, TextVAlign::Center);
            SDL_Surface* s = TextRasterizer::instance().render(text, style);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->w, 200);
            EXPECT_EQ(s->h, 50);
            auto [first, last] = inkColumns(s);
            EXPECT_GE(first, c.minFirst) << text << " " << int(c.align);
            EXPECT_LE(last, c.maxLast) << text << " " << int(c.align);
            SDL_FreeSurface(s);
        }
    }
}

TEST(TextRasterizerTest, NewlinesAndWidthBreakLines) {
    TextStyle style = styleOf("Arial", 16);
    SDL_Surface* one = TextRasterizer::instance().render("ab", style);
    SDL_Surface* two = TextRasterizer::instance().render("ab\nab", style);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Two lines may fall up to two pixels short of twice the height of one.
    EXPECT_GE(two->h, 2 * one->h - 2);
    SDL_FreeSurface(one);
    SDL_FreeSurface(two);
}

// --- per-character fallback -------------------------------------------

// Index in Arial's fallback list of the face stored in `file`, -1 if absent.
int faceIndex(const std::string& file) {
    // The position in this list is the number that FontRun::font holds for the style "Arial", so
    // the two can be compared directly.
    const auto& faces = FontResolver::instance().fallbackFor("Arial");
    for (size_t i = 0; i < faces.size(); ++i)
        if (baseName(faces[i].path) == file) return int(i);
    return -1;
}

constexpr const char* LATIN = "LiberationSans-Regular.ttf";
constexpr const char* WIDE = "DejaVuSans.ttf";
constexpr const char* CJK = "wqy-microhei.ttc";      // fonts-wqy-microhei
constexpr const char* SYMBOLS = "Symbola_hint.ttf";  // fonts-symbola

// Skips the test when a fallback font the cases expect is not installed.
#define REQUIRE_FALLBACK_FONTS()                                                         \
    do {                                                                                 \
        for (const char* file : {LATIN, WIDE, CJK, SYMBOLS})                             \
            if (faceIndex(file) < 0)                                                     \
                GTEST_SKIP() << file << " is not installed (scripts/setup installs it)"; \
    } while (0)

// Names the file instead of an index, because the index depends on which fonts are installed.
struct ExpectedRun {
    const char* text;
    const char* file;
};

TEST(FontFallbackTest, ArialFallsBackToWideCjkAndSymbolFontsInThatOrder) {
    // This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a
    // helper it would leave only the helper and the test would run on.
    REQUIRE_FALLBACK_FONTS();
    EXPECT_EQ(faceIndex(LATIN), 0);
    // Only the relative order is checked, so other faces may lie in between.
    EXPECT_LT(faceIndex(WIDE), faceIndex(CJK));
    EXPECT_LT(faceIndex(CJK), faceIndex(SYMBOLS));
}

TEST(FontFallbackTest, EachRunGoesToTheFirstFontThatHasItsCharacters) {
    REQUIRE_FALLBACK_FONTS();
    struct Case {
        const char* text;
        std::vector<ExpectedRun> runs;
    };
    // In "Big 拳王" the space stays with the first font, giving bytes 0 to 3 to LATIN and the six
    // bytes from 4 on to CJK. Cyrillic and Greek make no extra run, since LATIN has them.
    const Case cases[] = {
        {"Captain Crunch", {{"Captain Crunch", LATIN}}},
        {"Дмитрий", {{"Дмитрий", LATIN}}},
        {"Σπύρος", {{"Σπύρος", LATIN}}},
        {"熊猫王", {{"熊猫王", CJK}}},
        {"Big 拳王", {{"Big ", LATIN}, {"拳王", CJK}}},
        {"ウキ개랑", {{"ウキ개랑", CJK}}},
        {"💥Mako🔥", {{"💥", SYMBOLS}, {"Mako", LATIN}, {"🔥", SYMBOLS}}},
        {"★Nova☆", {{"★", WIDE}, {"Nova", LATIN}, {"☆", WIDE}}},
        {"Олег👑龙", {{"Олег", LATIN}, {"👑", SYMBOLS}, {"龙", CJK}}},
        // In no font at all: the first font's box, as without fallback.
        {"a\U0010FFFD", {{"a\U0010FFFD", LATIN}}},
    };
    TextStyle style = styleOf("Arial", 20);
    for (const Case& c : cases) {
        std::string text = c.text;
        std::vector<FontRun> runs = TextRasterizer::instance().fontRuns(text, style);
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << text;
        for (size_t i = 0; i < runs.size(); ++i) {
            // begin and length count bytes, not characters, which is what substr needs.
            EXPECT_EQ(text.substr(runs[i].begin, runs[i].length), c.runs[i].text) << text;
            EXPECT_EQ(runs[i].font, faceIndex(c.runs[i].file)) << text << " run " << i;
        }
        SDL_Surface* s = TextRasterizer::instance().render(text, style);
        ASSERT_NE(s, nullptr) << text;
        EXPECT_GT(s->w, 0) << text;
        auto [first, last] = inkColumns(s);
        EXPECT_GE(first, 0) << text;
        SDL_FreeSurface(s);
    }
}

// Comparing alpha is enough for white text, whose shape lies in its coverage. The size check comes
// first so that b is never read outside its bounds.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (enginetest::pixelAt(a, x, y).a != enginetest::pixelAt(b, x, y).a) return false;
    return true;
}

// The same text rendered with and without fallback.
std::pair<SDL_Surface*, SDL_Surface*> bothWays(const char* text, const TextStyle& style) {
    SDL_Surface* mixed = TextRasterizer::instance().render(text, style);
    // The switch lives in the shared instance, so it is turned back on before returning; otherwise
    // later tests would run without fallback. The caller frees both surfaces.
    TextRasterizer::instance().setFallback(false);
    SDL_Surface* boxes = TextRasterizer::instance().render(text, style);
    TextRasterizer::instance().setFallback(true);
    return {mixed, boxes};
}

TEST(FontFallbackTest, CharactersTheFirstFontLacksAreNotDrawnAsItsBoxes) {
    REQUIRE_FALLBACK_FONTS();
    for (const char* text : {"熊猫王", "Big 拳王", "💥🍗", "☆Nova★"}) {
        auto [mixed, boxes] = bothWays(text, styleOf("Arial", 20));
        ASSERT_NE(mixed, nullptr);
        ASSERT_NE(boxes, nullptr);
        // If fallback had no effect, both pictures would show the first font's boxes and be
        // identical.
        EXPECT_FALSE(samePixels(mixed, boxes)) << text;
        SDL_FreeSurface(mixed);
        SDL_FreeSurface(boxes);
    }
}

TEST(FontFallbackTest, TextTheFirstFontCoversRendersExactlyAsWithoutFallback) {
    REQUIRE_FALLBACK_FONTS();
    // The second style adds a narrow box, centring and bottom alignment, so that line breaks and
    // placement are compared as well as glyphs.
    const TextStyle styles[] = {
        styleOf("Arial", 20),
        styleOf("Arial-Bold", 14, Size(60, 80), TextHAlign::Center, TextVAlign::Bottom),
    };
    for (const TextStyle& style : styles) {
        for (const char* text : {"Renée Дмитрий", "Captain Crunch\nBig Tony"}) {
            auto [mixed, plain] = bothWays(text, style);
            ASSERT_NE(mixed, nullptr);
            ASSERT_NE(plain, nullptr);
            EXPECT_TRUE(samePixels(mixed, plain)) << text << " " << style.fontName;
            SDL_FreeSurface(mixed);
            SDL_FreeSurface(plain);
        }
    }
}

TEST(FontFallbackTest, ComposedTextIsWhiteAndBreaksLines) {
    REQUIRE_FALLBACK_FONTS();
    TextStyle style = styleOf("Arial", 20);
    SDL_Surface* one = TextRasterizer::instance().render("拳王 Max", style);
    SDL_Surface* lines = TextRasterizer::instance().render("拳王\nMax", style);
    // Each word is two glyphs of about 20 pixels, so two words need over 80 and do not fit in 70:
    // one word per line, three lines.
    SDL_Surface* wrapped =
        TextRasterizer::instance().render("拳王 拳王 拳王", styleOf("Arial", 20, Size(70, 0)));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GE(one->h, 23);
    EXPECT_LE(one->h, 30);
    EXPECT_GE(lines->h, 2 * one->h - 2);
    EXPECT_EQ(wrapped->w, 70);
    EXPECT_GE(wrapped->h, 3 * one->h - 3);
    // The darkest-ink pixel is the label colour's full white.
    engine::Color4B strongest{};
    // Glyph edges are only partly covered, so the pixel with the highest alpha is searched for
    // instead of sampling a fixed spot.
    for (int y = 0; y < one->h; ++y)
        for (int x = 0; x < one->w; ++x) {
            engine::Color4B c = enginetest::pixelAt(one, x, y);
            if (c.a > strongest.a) strongest = c;
        }
    EXPECT_EQ(strongest.a, 255);
    EXPECT_EQ(strongest.r, 255);
    EXPECT_EQ(strongest.b, 255);
    SDL_FreeSurface(one);
    SDL_FreeSurface(lines);
    SDL_FreeSurface(wrapped);
}

}  // namespace
