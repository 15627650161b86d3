#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::Rect;
using engine::SpriteFrameCache;
using engine::TextureCache;

// A scratch resource root with "res/" under it, and captured log lines.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, and the real folder
        // name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "assets-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "res" / "sheets");
        files().reset();
        files().setResourceRoot(root_.string());
        files().addSearchPath("res/");
        // The sink captures the fixture, so the tear-down removes it before the fixture is gone.
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        engine::Director::instance().reset();
        files().reset();
        engine::setLogSink(nullptr);
        fs::remove_all(root_);
    }
    static FileUtils& files() { return FileUtils::instance(); }
    void write(const std::string& relative, const std::string& content) {
        std::ofstream out(root_ / relative, std::ios::binary);
        out << content;
    }
    // Makes a real, decodable PNG of a given size in one opaque colour; the tests look at the size
    // only. The surface lives in plain memory, so no window or renderer is needed.
    void writePng(const std::string& relative, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 10, 10, 255));
        ASSERT_EQ(IMG_SavePNG(s, (root_ / relative).c_str()), 0);
        SDL_FreeSurface(s);
    }
    fs::path root_;
    std::vector<std::string> lines_;
};

TEST_F(AssetsTest, SearchPathsComeBeforeTheRootInOrder) {
    // Each copy's text says where it lies, so the content read shows which folder won.
    fs::create_directories(root_ / "extra");
    write("res/a.txt", "from res");
    write("a.txt", "from root");
    write("b.txt", "only root");
    write("extra/a.txt", "from extra");
    EXPECT_EQ(files().getStringFromFile("a.txt"), "from res");
    EXPECT_EQ(files().getStringFromFile("b.txt"), "only root");
    // The true puts the new path in front of "res/". It is given without a trailing slash and must
    // still join correctly.
    files().addSearchPath("extra", true);
    EXPECT_EQ(files().getStringFromFile("a.txt"), "from extra");
    EXPECT_EQ(files().fullPathForFilename("a.txt"), (root_ / "extra/a.txt").string());
    std::string absolute = (root_ / "b.txt").string();
    // An absolute name skips the search and comes back unchanged.
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
    EXPECT_TRUE(files().isFileExist("b.txt"));
    EXPECT_FALSE(files().isFileExist("nope.txt"));
    EXPECT_FALSE(files().isFileExist("res"));  // directories are not files
    // Asking whether a file exists is no failed read, so even the misses log nothing.
    EXPECT_TRUE(lines_.empty());
}

TEST_F(AssetsTest, TextAndBinaryReadsKeepEveryByte) {
    // The length is given because the text holds a zero byte, where a plain C string would end: 5
    // + 2 + 5 + 1 + 4 + 1 = 18. The line ending and the last byte would show any text conversion.
    const std::string bytes("line1\r\nline2\0tail\xff", 18);
    write("res/data.bin", bytes);
    EXPECT_EQ(files().getStringFromFile("data.bin"), bytes);
    std::vector<unsigned char> data = files().getDataFromFile("data.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    // An empty file reads as the same "" as a missing one; only the log tells them apart.
    write("res/empty.txt", "");
    EXPECT_EQ(files().getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(lines_.empty());
}

TEST_F(AssetsTest, MissingFileLogsOneLineNamingIt) {
    EXPECT_EQ(files().getStringFromFile("table/missing.csv"), "");
    EXPECT_TRUE(files().getDataFromFile("table/missing.csv").empty());
    // The text and the binary read both miss, but they share one report per name.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("\"table/missing.csv\""), std::string::npos);
}

TEST_F(AssetsTest, WritablePathIsCreatedWithTrailingSlash) {
    files().setWritablePath((root_ / "save").string());
    // The slash is added to a path given without one, so a file name can be appended directly.
    EXPECT_EQ(files().getWritablePath(), (root_ / "save").string() + "/");
    EXPECT_TRUE(fs::is_directory(root_ / "save"));
}

TEST_F(AssetsTest, DefaultWritablePathTakesOnlyAnAbsoluteXdgDataHome) {
    const std::string home = (root_ / "home").string();
    const std::string xdg = (root_ / "xdg").string();
    struct Case {
        const char* xdg;
        std::string expected;
    };
    // A relative or empty XDG_DATA_HOME counts as unset, and the path under HOME is used. The
    // pointers refer to the strings above, which outlive the loop.
    const Case cases[] = {
        {xdg.c_str(), xdg + "/brawler/"},
        {"relative/xdg", home + "/.local/share/brawler/"},
        {"", home + "/.local/share/brawler/"},
        {nullptr, home + "/.local/share/brawler/"},
    };
    testutil::ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // A null value stands for a variable that is not set, as opposed to one set to "".
        testutil::ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        // The environment differs each round, so the path must be worked out anew and not carried
        // over from the round before.
        files().reset();
        EXPECT_EQ(files().getWritablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(AssetsTest, TextureCacheLoadsOnceWithoutARenderer) {
    writePng("res/hero.png", 12, 7);
    engine::Texture* t = TextureCache::instance().addImage("hero.png");
    ASSERT_FALSE(t->empty());
    // The size comes from the decoded image, so layout works before anything can be drawn.
    EXPECT_EQ(t->contentSize(), engine::Size(12, 7));
    // The same pointer shows that the second request was served from the cache; the sprite below
    // goes through it as well.
    EXPECT_EQ(TextureCache::instance().addImage("hero.png"), t);
    engine::Sprite* s = engine::Sprite::create("hero.png");
    EXPECT_EQ(s->getTexture(), t);
    EXPECT_EQ(s->getContentSize(), engine::Size(12, 7));
}

TEST_F(AssetsTest, TexturePixelsAreDecodedOnlyWhenFirstAskedFor) {
    writePng("res/lazy.png", 9, 4);
    engine::Texture* t = TextureCache::instance().addImage("lazy.png");
    EXPECT_EQ(t->contentSize(), engine::Size(9, 4));
    EXPECT_FALSE(t->decoded());
    EXPECT_EQ(TextureCache::instance().decodedCount(), 0u);
    const uint64_t revision = t->revision();
    ASSERT_NE(t->pixels(), nullptr);
    EXPECT_TRUE(t->decoded());
    EXPECT_EQ(TextureCache::instance().decodedCount(), 1u);
    EXPECT_EQ(t->image().at(8, 3), (engine::Color4B{200, 10, 10, 255}));
    EXPECT_EQ(t->revision(), revision);  // the same picture, only now in memory
    EXPECT_TRUE(lines_.empty());
}

TEST_F(AssetsTest, ImageWhoseBodyCannotBeDecodedKeepsItsSizeTransparent) {
    writePng("res/cut.png", 16, 16);
    std::string bytes = files().getStringFromFile("cut.png");
    write("res/cut.png", bytes.substr(0, 40));  // the header survives, the pixels do not
    engine::Texture* t = TextureCache::instance().addImage("cut.png");
    EXPECT_EQ(t->contentSize(), engine::Size(16, 16));
    EXPECT_TRUE(lines_.empty());
    ASSERT_NE(t->pixels(), nullptr);
    EXPECT_EQ(t->image().at(5, 5).a, 0);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("cut.png"), std::string::npos);
}

TEST_F(AssetsTest, MissingTextureIsEmptyAndLoggedOnce) {
    engine::Texture* t = TextureCache::instance().addImage("ui/none.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->empty());
    EXPECT_EQ(t->contentSize(), engine::Size(0, 0));
    engine::Sprite* s = engine::Sprite::create("ui/none.png");
    EXPECT_EQ(s->getContentSize(), engine::Size(0, 0));
    // The sprite asks for the same missing name again and adds no line.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("\"ui/none.png\""), std::string::npos);
}

TEST_F(AssetsTest, UndecodableImageIsEmptyAndLoggedOnce) {
    write("res/broken.png", "not a png at all");
    EXPECT_TRUE(TextureCache::instance().addImage("broken.png")->empty());
    // Forgets the empty entry, so the next request has to try the file again. The single line
    // shows that the report outlives the cache entry.
    TextureCache::instance().removeAllTextures();
    EXPECT_TRUE(TextureCache::instance().addImage("broken.png")->empty());
    EXPECT_EQ(lines_.size(), 1u);
}

TEST_F(AssetsTest, RemoveUnusedKeepsTexturesStillHeld) {
    writePng("res/a.png", 2, 2);
    writePng("res/b.png", 2, 2);
    engine::Sprite* s = engine::Sprite::create("a.png");
    // The sprite holds its texture, and this reference keeps the sprite alive when the pool is
    // drained.
    s->retain();
    TextureCache::instance().addImage("b.png");
    // Newly created objects wait in the pool with a reference of their own. Without the drain that
    // reference could make "b.png" look used.
    engine::ReleasePool::current().drain();
    TextureCache::instance().removeUnusedTextures();
    EXPECT_NE(TextureCache::instance().getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("b.png"), nullptr);
    s->release();
}

// Both caches hold one reference per name: a newer entry under a name takes
// the place of the old one, which the cache then no longer holds.
TEST_F(AssetsTest, EntryUnderATakenNameReplacesTheOld) {
    engine::Texture* first = engine::Texture::createBlank("first", 1, 1);
    engine::Texture* second = engine::Texture::createBlank("second", 1, 1);
    // The test's own reference lets the count be read after the cache has let go of the texture.
    first->retain();
    TextureCache::instance().addTexture("art.png", first);
    TextureCache::instance().addTexture("art.png", second);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("art.png"), second);
    EXPECT_EQ(TextureCache::instance().size(), 1u);

    SpriteFrameCache& frames = SpriteFrameCache::instance();
    engine::SpriteFrame* old = engine::SpriteFrame::create(first, Rect(0, 0, 1, 1));
    old->retain();
    frames.addSpriteFrame(old, "f.png");
    frames.addSpriteFrame(engine::SpriteFrame::create(second, Rect(0, 0, 1, 1)), "f.png");
    EXPECT_EQ(frames.getSpriteFrameByName("f.png")->getTexture(), second);
    EXPECT_EQ(frames.size(), 1u);
    // Clears the references still waiting in the pool, so the counts below show who really holds
    // the objects.
    engine::ReleasePool::current().drain();
    EXPECT_EQ(old->referenceCount(), 1u);
    old->release();
    // The old frame held this texture too, so the count falls to the test's own reference only
    // after the frame is released.
    EXPECT_EQ(first->referenceCount(), 1u);
    first->release();
}

// Two good entries and two malformed ones: an x given as a string and a negative width.
const char* SHEET = R"({
  "texture": "battle.png",
  "frames": {
    "fist.png": {"x": 0, "y": 0, "w": 16, "h": 8},
    "gem.png":  {"x": 16, "y": 4, "w": 12.5, "h": 4},
    "bad.png":  {"x": "0", "y": 0, "w": 1, "h": 1},
    "neg.png":  {"x": 0, "y": 0, "w": -1, "h": 1}
  }
})";

TEST_F(AssetsTest, SheetFramesResolveToTextureAndRectangle) {
    writePng("res/sheets/battle.png", 32, 16);
    write("res/sheets/battle.plist", SHEET);
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheets/battle.plist"));
    EXPECT_TRUE(cache.isSheetLoaded("sheets/battle.plist"));
    engine::SpriteFrame* gem = cache.getSpriteFrameByName("gem.png");
    EXPECT_FALSE(gem->empty());
    EXPECT_EQ(gem->getRect(), Rect(16, 4, 12.5f, 4));
    // The sheet names just "battle.png"; the folder of the sheet is put in front, and the result
    // is the texture's cache key.
    EXPECT_EQ(gem->getTexture(), TextureCache::instance().getTextureForKey("sheets/battle.png"));
    EXPECT_EQ(gem->getTexture()->contentSize(), engine::Size(32, 16));
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("fist.png");
    // A sprite made from a frame takes the size of the rectangle, 16 x 8, not that of the 32 x 16
    // texture.
    EXPECT_EQ(s->getContentSize(), engine::Size(16, 8));
    // The two malformed entries are skipped, each with a line.
    EXPECT_FALSE(cache.hasSpriteFrame("bad.png"));
    EXPECT_FALSE(cache.hasSpriteFrame("neg.png"));
    EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(AssetsTest, SheetWithMissingTextureStillGivesRectangles) {
    write("res/sheets/battle.plist", SHEET);
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/battle.plist"));
    engine::SpriteFrame* fist = SpriteFrameCache::instance().getSpriteFrameByName("fist.png");
    // Empty refers to the texture alone: the frame exists with its rectangle, so code that needs
    // sizes still gets them.
    EXPECT_TRUE(fist->empty());
    EXPECT_EQ(fist->getRect(), Rect(0, 0, 16, 8));
}

TEST_F(AssetsTest, ExplicitTextureNameReplacesTheSheets) {
    writePng("res/other.png", 64, 64);
    write("res/sheets/battle.plist", SHEET);
    // The texture given here is looked up as it stands, not in the sheet's folder: it lies in
    // "res/", one level above the sheet.
    ASSERT_TRUE(
        SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/battle.plist", "other.png"));
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("fist.png")->getTexture(),
              TextureCache::instance().getTextureForKey("other.png"));
}

TEST_F(AssetsTest, MissingSheetAndFrameAreEmptyAndLoggedOnce) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/none.plist"));
    EXPECT_FALSE(cache.addSpriteFramesWithFile("sheets/none.plist"));
    engine::SpriteFrame* f = cache.getSpriteFrameByName("ghost.png");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->empty());
    // Asking again returns the same empty frame, so a missing name doesn't create a new object
    // each time.
    EXPECT_EQ(cache.getSpriteFrameByName("ghost.png"), f);
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("ghost.png");
    EXPECT_EQ(s->getContentSize(), engine::Size(0, 0));
    // One line for the sheet and one for the frame, although each was asked for more than once.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[0].find("\"sheets/none.plist\""), std::string::npos);
    EXPECT_NE(lines_[1].find("\"ghost.png\""), std::string::npos);
}

TEST_F(AssetsTest, MalformedSheetTextsAreRefused) {
    // Correctly nested brackets, but 100000 deep: a parser that recursed without a limit could run
    // out of stack here, so the depth itself must lead to a refusal.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        "",
        "not json",
        "[]",
        R"({"texture": "a.png"})",
        R"({"texture": "a.png", "frames": []})",
        R"({"texture": 3, "frames": {}})",
        R"({"frames": {"x.png": {"x": 0, "y": 0, "w": 1, "h": 1}}})",
        R"({"texture": "a.png", "frames": )" + deep + "}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        // -1 marks refused text. No texture name is passed, so the sheet without a "texture" can't
        // be completed from outside.
        EXPECT_EQ(SpriteFrameCache::instance().addSpriteFramesWithData(text, ""), -1);
    }
    // A refusal is complete: no frame of a rejected sheet is left in the cache.
    EXPECT_EQ(SpriteFrameCache::instance().size(), 0u);
    write("res/sheets/bad.plist", "{oops");
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheets/bad.plist"));
    EXPECT_FALSE(SpriteFrameCache::instance().isSheetLoaded("sheets/bad.plist"));
    // The texts passed directly logged nothing; the one line comes from the file, whose name can
    // be given.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("\"sheets/bad.plist\""), std::string::npos);
}

}  // namespace
