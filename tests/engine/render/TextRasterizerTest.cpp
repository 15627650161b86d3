#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/render/FontResolver.h"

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

// The bundled copy in the resource tree comes first; the system's lookup is
// never asked while the game's own files are there.
TEST(FontResolverTest, BundledFilesComeFirstAndTheSystemIsNotAsked) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("font-bundle-" + std::to_string(getpid()));
    fs::create_directories(root / "fonts");
    fs::copy_file("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                  root / "fonts/LiberationSans-Bold.ttf", fs::copy_options::overwrite_existing);
    FileUtils::instance().setResourceRoot(root.string() + "/");
    std::vector<std::string> asked;
    FontResolver::instance().setSystemLookup([&](const std::string& family, const std::string&) {
        asked.push_back(family);
        return std::string("/nowhere/" + family);
    });
    EXPECT_EQ(FontResolver::instance().pathFor("Arial-Bold"),
              (root / "fonts/LiberationSans-Bold.ttf").string());
    // Not bundled here: the file its package installs.
    EXPECT_EQ(FontResolver::instance().pathFor("Arial"),
              "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    // Each face once: DejaVu Sans is its own first fallback, as for a family not in the table.
    const std::pair<const char*, size_t> chains[] = {
        {"Helvetica", 4}, {"Arial-Bold", 4}, {"DejaVu Sans", 3}, {"No Such Family", 3}};
    for (const auto& [name, faces] : chains)
        EXPECT_EQ(FontResolver::instance().fallbackFor(name).size(), faces) << name;
    EXPECT_TRUE(asked.empty());
    FontResolver::instance().setSystemLookup(nullptr);
    FileUtils::instance().reset();
    fs::remove_all(root);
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
std::pair<int, int> inkColumns(const Image& s) {
    int first = -1, last = -1;
    for (int x = 0; x < s.width; ++x) {
        for (int y = 0; y < s.height; ++y) {
            if (s.at(x, y).a > 64) {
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
    Image shortText = TextRasterizer::instance().render("00", style);
    Image longText = TextRasterizer::instance().render("0000", style);
    ASSERT_FALSE(shortText.empty());
    ASSERT_FALSE(longText.empty());
    EXPECT_GT(longText.width, shortText.width);
    EXPECT_GE(shortText.height, 20);
    EXPECT_LE(shortText.height, 30);
    auto [first, last] = inkColumns(shortText);
    ASSERT_GE(first, 0);
    engine::Color4B ink = shortText.at((first + last) / 2, shortText.height / 2);
    EXPECT_EQ(ink.r, 255);
}

TEST(TextRasterizerTest, EmptyTextGivesNoImage) {
    EXPECT_TRUE(TextRasterizer::instance().render("", TextStyle{}).empty());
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
    // One font, and the text composed from the first and the CJK fallback.
    for (const char* text : {"Hi", "Hi \xE9\xBE\x99"}) {
        for (const Case& c : cases) {
            TextStyle style = styleOf("Arial", 16, Size(200, 50), c.align, TextVAlign::Center);
            Image s = TextRasterizer::instance().render(text, style);
            ASSERT_FALSE(s.empty());
            EXPECT_EQ(s.width, 200);
            EXPECT_EQ(s.height, 50);
            auto [first, last] = inkColumns(s);
            EXPECT_GE(first, c.minFirst) << text << " " << int(c.align);
            EXPECT_LE(last, c.maxLast) << text << " " << int(c.align);
        }
    }
}

TEST(TextRasterizerTest, NewlinesAndWidthBreakLines) {
    TextStyle style = styleOf("Arial", 16);
    Image one = TextRasterizer::instance().render("ab", style);
    Image two = TextRasterizer::instance().render("ab\nab", style);
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    EXPECT_GE(two.height, 2 * one.height - 2);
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
        ASSERT_EQ(runs.size(), c.runs.size()) << text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(text.substr(runs[i].begin, runs[i].length), c.runs[i].text) << text;
            EXPECT_EQ(runs[i].font, faceIndex(c.runs[i].file)) << text << " run " << i;
        }
        Image s = TextRasterizer::instance().render(text, style);
        ASSERT_FALSE(s.empty()) << text;
        EXPECT_GT(s.width, 0) << text;
        auto [first, last] = inkColumns(s);
        EXPECT_GE(first, 0) << text;
    }
}

bool samePixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y).a != b.at(x, y).a) return false;
    return true;
}

// The same text rendered with and without fallback.
std::pair<Image, Image> bothWays(const char* text, const TextStyle& style) {
    Image mixed = TextRasterizer::instance().render(text, style);
    TextRasterizer::instance().setFallback(false);
    Image boxes = TextRasterizer::instance().render(text, style);
    TextRasterizer::instance().setFallback(true);
    return {mixed, boxes};
}

TEST(FontFallbackTest, CharactersTheFirstFontLacksAreNotDrawnAsItsBoxes) {
    REQUIRE_FALLBACK_FONTS();
    for (const char* text : {"熊猫王", "Big 拳王", "💥🍗", "☆Nova★"}) {
        auto [mixed, boxes] = bothWays(text, styleOf("Arial", 20));
        ASSERT_FALSE(mixed.empty());
        ASSERT_FALSE(boxes.empty());
        EXPECT_FALSE(samePixels(mixed, boxes)) << text;
    }
}

TEST(FontFallbackTest, TextTheFirstFontCoversRendersExactlyAsWithoutFallback) {
    REQUIRE_FALLBACK_FONTS();
    const TextStyle styles[] = {
        styleOf("Arial", 20),
        styleOf("Arial-Bold", 14, Size(60, 80), TextHAlign::Center, TextVAlign::Bottom),
    };
    for (const TextStyle& style : styles) {
        for (const char* text : {"Renée Дмитрий", "Captain Crunch\nBig Tony"}) {
            auto [mixed, plain] = bothWays(text, style);
            ASSERT_FALSE(mixed.empty());
            ASSERT_FALSE(plain.empty());
            EXPECT_TRUE(samePixels(mixed, plain)) << text << " " << style.fontName;
        }
    }
}

TEST(FontFallbackTest, ComposedTextIsWhiteAndBreaksLines) {
    REQUIRE_FALLBACK_FONTS();
    TextStyle style = styleOf("Arial", 20);
    Image one = TextRasterizer::instance().render("拳王 Max", style);
    Image lines = TextRasterizer::instance().render("拳王\nMax", style);
    Image wrapped =
        TextRasterizer::instance().render("拳王 拳王 拳王", styleOf("Arial", 20, Size(70, 0)));
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(wrapped.empty());
    EXPECT_GE(one.height, 23);
    EXPECT_LE(one.height, 30);
    EXPECT_GE(lines.height, 2 * one.height - 2);
    EXPECT_EQ(wrapped.width, 70);
    EXPECT_GE(wrapped.height, 3 * one.height - 3);
    // The darkest-ink pixel is the label colour's full white.
    engine::Color4B strongest{};
    for (int y = 0; y < one.height; ++y)
        for (int x = 0; x < one.width; ++x) {
            engine::Color4B c = one.at(x, y);
            if (c.a > strongest.a) strongest = c;
        }
    EXPECT_EQ(strongest.a, 255);
    EXPECT_EQ(strongest.r, 255);
    EXPECT_EQ(strongest.b, 255);
}

}  // namespace
