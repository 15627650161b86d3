// The generated resource tree against the game's code: every resource name
// the game's sources (and its tables and layouts) mention exists after the
// build and loads; every animation the code plays exists in its armature;
// fighter animations put the feet on the fighter's position; the drawn art
// faces left; the music loops are long and seamless.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/armature/ArmatureNode.h"
#include "engine/armature/ArmatureReader.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleConfig.h"
#include "game/battle/fighters/AnimationTables.h"

namespace fs = std::filesystem;

namespace {

// The tests look for resources in the built tree under RES, and collect the names that must exist
// there from the code and tables under SRC.
const std::string RES = BRAWLER_RES_DIR;
const std::string SRC = BRAWLER_SOURCE_DIR;

// A file that cannot be opened gives an empty string, not an error. The tests notice through their
// own checks, such as the minimum size of a picture or a failed parse.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A name with a stem (not a bare extension that code appends).
bool hasExtension(const std::string& name) {
    // The first character after the start or a slash may not be a dot, so "game/a.png" matches
    // while ".png" and "game/.png" do not. The match is anchored at the end, so the extension has
    // to be the last thing in the name.
    static const std::regex EXT(R"((^|/)[^/.][^/]*\.(png|jpg|plist|ExportJson|mp3|wav|ogg|json)$)");
    return std::regex_search(name, EXT);
}

// Every string literal with a resource extension in the game's sources, the
// picture names in the tables, and the picture names in the hand-written
// layouts; "%d" patterns stay as they are.
std::set<std::string> namesInCode() {
    std::set<std::string> names;
    // Takes literals without white space, which leaves out ordinary messages. Include paths match
    // here as well, but hasExtension() drops them because .h is not in its list.
    static const std::regex LITERAL(R"re("([^"\s]+)")re");
    for (const auto& e : fs::recursive_directory_iterator(SRC + "/game")) {
        std::string ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        // The text needs a variable of its own: the regex iterators point into it and would dangle
        // on a temporary.
        std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), LITERAL), end; it != end; ++it)
            if (hasExtension((*it)[1])) names.insert((*it)[1]);
    }
    // Needs no quotes around the name, so it works for CSV cells and JSON strings alike:
    // "3,game/a.png,7" yields game/a.png.
    static const std::regex CELL(R"(([A-Za-z0-9_/]+\.(png|jpg)))");
    for (const auto& e : fs::recursive_directory_iterator(SRC + "/res")) {
        std::string ext = e.path().extension();
        if (ext != ".csv" && ext != ".json") continue;
        // Names that appear only in files below a tiled/ folder are not collected, so the name
        // test asks nothing of them.
        if (e.path().string().find("/tiled/") != std::string::npos) continue;
        std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), CELL), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

// Returns paths relative to root, the form the engine's loaders are given below. The extension
// includes its dot and is compared exactly, case included.
std::vector<std::string> filesUnder(const std::string& root, const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ext)
            out.push_back(fs::relative(e.path(), root).string());
    // Directory iteration has no fixed order. Sorting makes the sheets load, and failures appear,
    // in the same order on every run.
    std::sort(out.begin(), out.end());
    return out;
}

bool isParticleFile(const std::string& rel) {
    // True only when the prefix stands at the very start. Particle files share the .plist
    // extension with sprite sheets, so the folder is what tells them apart.
    return rel.rfind("particle/", 0) == 0;
}

class ResourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before the sheets are loaded, because their names are passed relative to
        // this root.
        engine::FileUtils::instance().setResourceRoot(RES + "/");
        // Every sprite sheet of the tree, so that frame names resolve.
        for (const std::string& plist : filesUnder(RES, ".plist"))
            if (!isParticleFile(plist))
                engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
    }

    // Everything the suite loaded goes, so the leak check sees only real leaks.
    static void TearDownTestSuite() {
        // The pool is drained last, so that anything the two calls before it leave there goes as
        // well.
        engine::ArmatureLibrary::instance().clear();
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
    }

    static bool isFrame(const std::string& name) {
        return engine::SpriteFrameCache::instance().hasSpriteFrame(name);
    }
    static bool isFile(const std::string& name) { return fs::is_regular_file(RES + "/" + name); }
};

TEST_F(ResourceTest, EveryNameInTheCodeIsAFileOrASheetFrame) {
    std::set<std::string> names = namesInCode();
    // With an empty set the loop below would check nothing and the test would pass, so a scan that
    // stops matching must fail here.
    ASSERT_GT(names.size(), 50u) << "the scan of the game's sources found almost nothing";
    for (const std::string& name : names) {
        size_t pat = name.find("%d");
        if (pat == std::string::npos) {
            EXPECT_TRUE(isFile(name) || isFrame(name)) << name << " is neither a file nor a frame";
            continue;
        }
        // A numbered family: the numbers that exist must start at 0 or 1 and
        // run without a gap.
        std::vector<int> present;
        // Tries the numbers 0 to 19 in place of the two characters of "%d". A member numbered 20
        // or more is not seen, so a longer family needs a higher limit.
        for (int i = 0; i < 20; ++i) {
            std::string n = name;
            n.replace(pat, 2, std::to_string(i));
            if (isFile(n) || isFrame(n)) present.push_back(i);
        }
        ASSERT_FALSE(present.empty()) << name << ": no member of the family exists";
        EXPECT_LE(present.front(), 1) << name;
        // Without a gap the span equals the count: 1, 2, 3 gives 3 - 1 + 1 = 3. With 1 and 3 the
        // span is 3 but the count 2, and the check fails.
        EXPECT_EQ(present.back() - present.front() + 1, int(present.size()))
            << name << ": the numbers have a gap";
    }
}

TEST_F(ResourceTest, PicturesLoadAndMatchTheirExtension) {
    std::vector<std::string> pictures = filesUnder(RES, ".png");
    for (const std::string& j : filesUnder(RES, ".jpg")) pictures.push_back(j);
    ASSERT_FALSE(pictures.empty());
    for (const std::string& p : pictures) {
        std::string bytes = readFile(RES + "/" + p);
        // Stops the test before the signature checks, since substr(1, 3) throws on an empty
        // string.
        ASSERT_GE(bytes.size(), 4u) << p;
        bool jpeg = p.size() > 4 && p.compare(p.size() - 4, 4, ".jpg") == 0;
        // The signature is checked apart from loading, because a decoder that goes by content
        // would accept a JPEG saved under a .png name.
        if (jpeg)
            EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xD8")) << p << " is not a JPEG";
        else
            EXPECT_EQ(bytes.substr(1, 3), "PNG") << p << " is not a PNG";
        engine::Texture* t = engine::TextureCache::instance().addImage(p);
        EXPECT_FALSE(t->empty()) << p << " does not load";
        EXPECT_GT(t->pixelsWide(), 0) << p;
    }
}

TEST_F(ResourceTest, SheetsAndParticleFilesParse) {
    for (const std::string& plist : filesUnder(RES, ".plist")) {
        std::string text = readFile(RES + "/" + plist);
        // Keeps the trailing slash: "game/ui.plist" gives "game/". Without any slash, npos + 1
        // wraps to 0 and the folder is empty, which suits a file at the root.
        std::string dir = plist.substr(0, plist.find_last_of('/') + 1);
        if (isParticleFile(plist)) {
            engine::ParticleConfig config;
            std::string error;
            ASSERT_TRUE(engine::ParticleConfig::read(text, dir, config, error)) << plist << error;
            EXPECT_FALSE(engine::TextureCache::instance().addImage(config.texture)->empty())
                << plist << ": texture " << config.texture;
            // Particle files have no "frames" member, so they must not reach the sheet checks
            // below.
            continue;
        }
        // The sheets are JSON despite their .plist extension. Both members are asserted first
        // because the lines below index them without asking again.
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("texture") && doc.HasMember("frames")) << plist;
        std::string texture = dir + doc["texture"].GetString();
        engine::Texture* t = engine::TextureCache::instance().addImage(texture);
        ASSERT_FALSE(t->empty()) << plist << ": texture " << texture;
        EXPECT_GT(doc["frames"].MemberCount(), 0u) << plist;
        for (auto& f : doc["frames"].GetObject()) {
            int x = f.value["x"].GetInt(), y = f.value["y"].GetInt();
            int w = f.value["w"].GetInt(), h = f.value["h"].GetInt();
            // The right and bottom limits are exclusive ends: in a texture 128 wide, a frame with
            // x 96 and w 32 just fits, while x 97 would read past the edge.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= t->pixelsWide() &&
                        y + h <= t->pixelsHigh())
                << plist << ": frame " << f.name.GetString() << " lies outside its texture";
        }
    }
}

// Every armature file parses, its sheets exist, and every display it names is
// a frame of its own sheets.
TEST_F(ResourceTest, ArmatureFilesParseAndShowOnlyTheirOwnFrames) {
    std::vector<std::string> files = filesUnder(RES, ".ExportJson");
    ASSERT_GE(files.size(), 7u);
    for (const std::string& file : files) {
        engine::ArmatureFileData data;
        std::string error;
        // The reader gets the file's folder so that the sheet paths it returns start at the
        // resource root; they are appended to RES below.
        std::string dir = file.substr(0, file.find_last_of('/') + 1);
        ASSERT_TRUE(engine::ArmatureReader::read(readFile(RES + "/" + file), dir, data, error))
            << file << ": " << error;
        ASSERT_FALSE(data.armatures.empty()) << file;
        // Collected from this file's own sheets and not from the shared frame cache. That cache
        // holds the sheets of the whole tree, so a frame borrowed from another armature would go
        // unnoticed there.
        std::set<std::string> frames;
        for (const engine::SheetRef& s : data.sheets) {
            rapidjson::Document doc;
            doc.Parse(readFile(RES + "/" + s.plist).c_str());
            ASSERT_TRUE(doc.IsObject() && doc.HasMember("frames")) << file << ": " << s.plist;
            for (auto& f : doc["frames"].GetObject()) frames.insert(f.name.GetString());
            EXPECT_TRUE(isFile(s.png)) << s.png;
        }
        for (const engine::ArmatureData& a : data.armatures) {
            EXPECT_FALSE(a.animations.empty()) << a.name;
            for (const engine::BoneData& b : a.bones) {
                // An empty display names no frame, so there is nothing to look up. The keyframes
                // below are treated the same way.
                if (!b.pose.display.empty()) {
                    EXPECT_TRUE(frames.count(b.pose.display)) << a.name << ": " << b.pose.display;
                }
            }
            for (const engine::AnimationData& an : a.animations)
                for (const engine::BoneTrack& t : an.tracks)
                    for (const engine::Keyframe& k : t.keyframes) {
                        if (k.hasDisplay && !k.pose.display.empty()) {
                            EXPECT_TRUE(frames.count(k.pose.display))
                                << a.name << "/" << an.name << ": " << k.pose.display;
                        }
                    }
        }
    }
}

// ---- animations ----

struct Armatures {
    // Armatures of all files by name. If two files use the same name, the one read later, in
    // sorted file order, replaces the earlier.
    std::map<std::string, engine::ArmatureData> byName;
    Armatures() {
        for (const std::string& file : filesUnder(RES, ".ExportJson")) {
            engine::ArmatureFileData data;
            std::string error;
            // The folder is left empty because only the animations are used here, not the sheets.
            // A file that does not parse is skipped; its animations then count as missing, and the
            // parse test above gives the reason.
            if (!engine::ArmatureReader::read(readFile(RES + "/" + file), "", data, error))
                continue;
            for (engine::ArmatureData& a : data.armatures) byName[a.name] = a;
        }
    }
    // Null when the armature or the animation is unknown. Otherwise the pointer leads into byName,
    // so it is valid only while this object lives and its map is left alone.
    const engine::AnimationData* find(const std::string& armature, const std::string& anim) const {
        auto it = byName.find(armature);
        if (it == byName.end()) return nullptr;
        int i = it->second.findAnimation(anim);
        return i < 0 ? nullptr : &it->second.animations[size_t(i)];
    }
};

TEST(AnimationNames, EveryTableEntryExistsInItsArmatureAndEveryTeamLook) {
    Armatures arm;
    const struct {
        const char* armature;
        std::vector<AnimEntry> entries;
    } TABLES[] = {
        {"man_down", {MAN_DOWN.begin(), MAN_DOWN.end()}},
        {"man", {MAN_UP.begin(), MAN_UP.end()}},
        {"man_all", {MAN_ALL.begin(), MAN_ALL.end()}},
        {"effect", {MAN_EFFECT.begin(), MAN_EFFECT.end()}},
    };
    for (const auto& table : TABLES) {
        // A fighter table is checked against five armatures: man_down, for instance, also as
        // man_down_g0, man_down_g1, man_down_g2 and man_down_hero. The effect table does not start
        // with "man" and is checked against its one armature.
        std::vector<std::string> looks = {table.armature};
        if (std::string(table.armature).rfind("man", 0) == 0)
            for (const char* tag : {"_g0", "_g1", "_g2", "_hero"})
                looks.push_back(std::string(table.armature) + tag);
        for (const std::string& look : looks)
            for (const AnimEntry& e : table.entries)
                EXPECT_TRUE(arm.find(look, e.name)) << look << " lacks " << e.name;
    }
    for (const char* name : UI_EFFECT) EXPECT_TRUE(arm.find("UI_effect", name)) << name;
}

// Names given to play() or to the weapons' effect helper as literals.
TEST(AnimationNames, EveryLiteralPlayedInTheCodeExists) {
    Armatures arm;
    // Matches play("die3" as well as addEffect(node, "zhadan": at most one argument may come
    // before the name, and it may hold no comma or parenthesis. Names put together at run time are
    // not found, so they need a table entry or a case of their own.
    static const std::regex PLAYED(R"re((?:play|addEffect)\((?:[^,()]*,\s*)?"([A-Za-z0-9_]+)")re");
    int found = 0;
    for (const auto& e : fs::recursive_directory_iterator(SRC + "/game")) {
        if (e.path().extension() != ".cpp") continue;
        std::string text = readFile(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), PLAYED), end; it != end; ++it) {
            std::string name = (*it)[1];
            // Any armature that has the name will do, because the call's text does not tell which
            // armature plays it.
            bool exists = false;
            for (const auto& [armature, data] : arm.byName)
                exists = exists || data.findAnimation(name) >= 0;
            EXPECT_TRUE(exists) << e.path().filename() << " plays " << name;
            ++found;
        }
    }
    EXPECT_GT(found, 0) << "no played names found: the scan pattern no longer matches the code";
}

TEST(AnimationNames, TimingsFitTheMovesThatPlayThem) {
    Armatures arm;
    // Walks restart every 0.85 s; punches end 0.62 to 0.71 s after their start;
    // looping is what lets idle, walk, spin and the effects run for as long as
    // the game keeps them.
    const struct {
        const char* armature;
        const char* animation;
        bool loop;
        // Both limits are allowed values: fangun3 passes with 6 frames and with 10.
        int minFrames, maxFrames;
    } CASES[] = {
        {"man_down", "walk_down3", true, 20, 27},  {"man", "walk_up3", true, 20, 27},
        {"man_down", "daiji_down6", true, 10, 60}, {"man", "attck_first3", false, 13, 22},
        {"man", "attck_second3", false, 13, 22},   {"man_all", "attck_last3", false, 14, 21},
        {"man_all", "xuanzhuan", true, 6, 40},     {"man_all", "fangun3", false, 6, 10},
        {"man_all", "die3", false, 12, 75},        {"effect", "tx_dun", true, 6, 60},
        {"effect", "tx_jiaxue", true, 6, 60},      {"effect_out", "zhadan", true, 4, 45},
        {"effect_out", "baozha", false, 10, 24},   {"effect_out", "tx_ljf", true, 4, 60},
        {"effect_out", "chuizi", true, 4, 30},     {"UI_effect", "jianglitishi", true, 10, 200},
    };
    for (const auto& c : CASES) {
        const engine::AnimationData* a = arm.find(c.armature, c.animation);
        // Ends the test on a missing animation, since the checks below dereference the pointer.
        ASSERT_TRUE(a) << c.animation;
        EXPECT_EQ(a->loop, c.loop) << c.animation;
        EXPECT_GE(a->frameCount, c.minFrames) << c.animation;
        EXPECT_LE(a->frameCount, c.maxFrames) << c.animation;
    }
}

// ---- placement and facing, measured on what the engine draws ----

class DrawnArmatureTest : public ResourceTest {
protected:
    static void SetUpTestSuite() {
        // This function hides the one in the base class and GoogleTest calls only this one, so the
        // sheets have to be loaded explicitly. The inherited TearDownTestSuite clears the armature
        // library filled here.
        ResourceTest::SetUpTestSuite();
        for (const std::string& file : filesUnder(RES, ".ExportJson"))
            engine::ArmatureLibrary::instance().addArmatureFile(file);
    }

    // Quads of `armature` playing `anim` at frame 0, the node at the origin
    // with the table's anchor, as the fighter places it.
    static std::vector<engine::DrawQuad> drawn(const std::string& armature, const AnimEntry& e) {
        engine::ArmatureNode* node = engine::ArmatureNode::create(armature);
        // Holds the node while it is measured. The release comes before the pool is drained, so
        // that nodes do not pile up over the many calls of one test.
        node->retain();
        EXPECT_TRUE(node->player().play(e.name, 0, -1)) << armature << " " << e.name;
        node->setAnchorPoint(engine::Vec2(e.anchorX, e.anchorY));
        node->setPosition(0, 0);
        engine::DrawList list;
        // Nothing advances the player between play() and this visit, so the pose is still that of
        // the first frame. With the identity transform the corners come out relative to the
        // fighter's position, which is (0, 0).
        node->visit(list, engine::Affine::identity(), 255);
        node->release();
        engine::ReleasePool::current().drain();
        return list.quads();
    }

    // The quads showing one of the named frames.
    static std::vector<engine::DrawQuad> showing(const std::vector<engine::DrawQuad>& quads,
                                                 const std::vector<std::string>& frames) {
        std::vector<engine::DrawQuad> out;
        for (const std::string& name : frames) {
            engine::SpriteFrame* f =
                engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
            const engine::Texture* t = f->getTexture();
            if (!t || t->empty()) continue;
            // A frame is recognised by its texture and its corner there: x 128 in a sheet 512 wide
            // gives u 0.25. The tolerance of 0.0001 is far below one pixel of such a sheet, which
            // is about 0.002.
            float u = f->getRect().origin.x / t->pixelsWide();
            float v = f->getRect().origin.y / t->pixelsHigh();
            for (const engine::DrawQuad& q : quads) {
                // The smallest coordinate is the same whichever corner comes first, so a mirrored
                // quad is found too. The head test relies on this: it has to get hold of a flipped
                // head to report it.
                float qu = std::min({q.uv[0].x, q.uv[1].x, q.uv[2].x, q.uv[3].x});
                float qv = std::min({q.uv[0].y, q.uv[1].y, q.uv[2].y, q.uv[3].y});
                if (q.texture == t && std::fabs(qu - u) < 1e-4f && std::fabs(qv - v) < 1e-4f)
                    out.push_back(q);
            }
        }
        return out;
    }
};

// The legs' lowest corners at frame 0 are the feet: they must touch the
// fighter's position (y) and straddle it (x), for every look.
TEST_F(DrawnArmatureTest, FeetSitOnTheFightersPositionAtFrameZero) {
    const std::vector<std::string> LEGS_DOWN = {"down_leg_front.png", "down_leg_side.png"};
    const std::vector<std::string> LEGS_ALL = {"all_leg_front.png", "all_leg_side.png"};
    const struct {
        std::string armature;
        std::vector<AnimEntry> entries;
        const std::vector<std::string>* legs;
    } CASES[] = {
        {"man_down", {MAN_DOWN.begin(), MAN_DOWN.end()}, &LEGS_DOWN},
        {"man_all", {MAN_ALL.begin(), MAN_ALL.end()}, &LEGS_ALL},
        {"man_all_hero", {MAN_ALL.begin(), MAN_ALL.end()}, &LEGS_ALL},
    };
    // The tolerance in design units, used for the height and for both sides.
    constexpr float FEW = 4;
    for (const auto& c : CASES) {
        for (const AnimEntry& e : c.entries) {
            std::vector<engine::DrawQuad> legs = showing(drawn(c.armature, e), *c.legs);
            // Each entry must show exactly two quads from the leg frames, whichever of the two
            // views they use. A missing leg would otherwise make the extremes below describe only
            // half of the stance.
            ASSERT_EQ(legs.size(), 2u) << c.armature << " " << e.name << ": two legs drawn";
            float minY = 1e9f, minX = 1e9f, maxX = -1e9f;
            for (const engine::DrawQuad& q : legs)
                for (const engine::Vec2& p : q.corners) {
                    minY = std::min(minY, p.y);
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                }
            EXPECT_NEAR(minY, 0, FEW) << c.armature << " " << e.name << ": feet height";
            // Together with the next check this asks for feet on both sides of x = 0, give or take
            // 4. Legs from -20 to 18 pass; legs from -30 to -6 fail the next check, because -6 is
            // less than -4.
            EXPECT_LE(minX, FEW) << c.armature << " " << e.name << ": feet left of the position";
            EXPECT_GE(maxX, -FEW) << c.armature << " " << e.name << ": feet right of it";
        }
    }
}

// The upper body stands on the legs: its torso is at the same place over the
// feet in the idle of the halves and at the start of every whole-body move.
TEST_F(DrawnArmatureTest, UpperBodyAndWholeBodyTorsoAgree) {
    // The mean of the four corners, which stays the centre even when the torso is rotated. The
    // quads must not be empty, or at(0) throws; the callers assert a size of 1 first.
    auto torsoCentre = [](const std::vector<engine::DrawQuad>& quads) {
        engine::Vec2 c(0, 0);
        for (const engine::Vec2& p : quads.at(0).corners)
            c = engine::Vec2(c.x + p.x / 4, c.y + p.y / 4);
        return c;
    };
    for (const char* s : {"1", "3", "5", "6", "12"}) {
        // The idle entry with this number is the reference for the whole-body moves with the same
        // number. If the table has none, the test stops before the pointer is used.
        const AnimEntry* up = nullptr;
        for (const AnimEntry& e : MAN_UP)
            if (std::string(e.name) == std::string("daiji_up") + s) up = &e;
        ASSERT_TRUE(up);
        auto upper = showing(drawn("man_g0", *up), {std::string("man_torso") + s + "_g0.png"});
        ASSERT_EQ(upper.size(), 1u) << s;
        for (const AnimEntry& e : MAN_ALL) {
            std::string n = e.name;
            // Compares the whole number at the end of the name: "die12" gives "12", so it is never
            // mistaken for a move of "1". The spin is left out by name.
            if (n == "xuanzhuan" || n.substr(n.find_last_not_of("0123456789") + 1) != s) continue;
            auto whole =
                showing(drawn("man_all_g0", e), {std::string("all_torso") + s + "_g0.png"});
            ASSERT_EQ(whole.size(), 1u) << n;
            engine::Vec2 a = torsoCentre(upper), b = torsoCentre(whole);
            // Both centres are measured from the fighter's position, each with its own table's
            // anchor. A wrong anchor in either table therefore shows up here as a jump between the
            // halves and the whole body.
            EXPECT_NEAR(a.x, b.x, 3) << n;
            EXPECT_NEAR(a.y, b.y, 3) << n;
        }
    }
}

// The armatures draw the head frames as they are, never flipped, so the
// facing of the frames (below) is the facing on screen before the game's
// own mirroring.
TEST_F(DrawnArmatureTest, HeadsAreDrawnUnmirrored) {
    const struct {
        const char* armature;
        const char* prefix;
        std::vector<AnimEntry> entries;
    } CASES[] = {
        {"man_g0", "man_head", {MAN_UP.begin(), MAN_UP.end()}},
        {"man_all_g0", "all_head", {MAN_ALL.begin(), MAN_ALL.end()}},
    };
    for (const auto& c : CASES) {
        for (const AnimEntry& e : c.entries) {
            std::string n = e.name;
            if (n == "xuanzhuan") continue;  // the spin turns the body on purpose
            // The digits at the end of the animation name pick the head frame: "daiji_up12" gives
            // "12" and so man_head12_g0.png.
            std::string suffix = n.substr(n.find_last_not_of("0123456789") + 1);
            auto heads = showing(drawn(c.armature, e), {c.prefix + suffix + "_g0.png"});
            ASSERT_EQ(heads.size(), 1u) << n;
            const engine::DrawQuad& q = heads[0];
            // Bottom edge left to right, left edge bottom to top: the cross
            // product is positive for an unflipped quad.
            float ex = q.corners[1].x - q.corners[0].x, ey = q.corners[1].y - q.corners[0].y;
            float fx = q.corners[3].x - q.corners[0].x, fy = q.corners[3].y - q.corners[0].y;
            // An upright head 10 wide and 8 high gives 10 * 8 - 0 * 0 = 80; mirrored, its bottom
            // edge runs the other way and the result is -80. Rotation does not change the sign, so
            // a tilted head still passes.
            EXPECT_GT(ex * fy - ey * fx, 0) << c.armature << " " << n << " draws its head flipped";
        }
    }
}

// Eyes are the darkest pixels of a head: in the side and front three-quarter
// views they sit left of the head's centre (the art faces left); the front
// view, which is always mirrored, is left-right symmetric; the back views
// show no eyes.
TEST_F(ResourceTest, HeadsFaceLeft) {
    const engine::Image* sheet = nullptr;
    auto eyes = [&](const std::string& frame, float& centroid, float& symmetry) {
        engine::SpriteFrame* f = engine::SpriteFrameCache::instance().getSpriteFrameByName(frame);
        const engine::Texture* t = f->getTexture();
        sheet = &t->image();
        const engine::Rect& r = f->getRect();
        int x0 = int(r.origin.x), y0 = int(r.origin.y), w = int(r.size.width),
            h = int(r.size.height);
        auto px = [&](int x, int y) { return sheet->row(y0 + y) + (x0 + x) * 4; };
        double sx = 0;
        int n = 0;
        double diff = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = px(x, y);
                if (p[3] > 200 && p[0] < 60 && p[1] < 60 && p[2] < 70) {
                    sx += x;
                    ++n;
                }
                const uint8_t* m = px(w - 1 - x, y);
                diff += std::abs(int(p[3]) - int(m[3]));
            }
        centroid = n ? float(sx / n - (w - 1) / 2.0) : NAN;
        symmetry = float(diff / (w * h));
        return n;
    };
    float c, sym;
    for (const char* look : {"g0", "g1", "g2", "hero", "neutral"}) {
        std::string L = look;
        ASSERT_GT(eyes("man_head3_" + L + ".png", c, sym), 10);
        EXPECT_LT(c, -6) << "side view eye is not on the left";
        ASSERT_GT(eyes("man_head5_" + L + ".png", c, sym), 20);
        EXPECT_LT(c, -2) << "three-quarter view eyes are not left of centre";
        ASSERT_GT(eyes("man_head6_" + L + ".png", c, sym), 20);
        EXPECT_NEAR(c, 0, 1) << "front view eyes are not centred";
        EXPECT_LT(sym, 3) << "front view is not left-right symmetric";
        EXPECT_EQ(eyes("man_head12_" + L + ".png", c, sym), 0) << "back view shows eyes";
        EXPECT_EQ(eyes("man_head1_" + L + ".png", c, sym), 0) << "back three-quarter shows eyes";
    }
}

// ---- sound ----

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mix_LoadWAV converts to the format opened here, so this must come first. The tests count
        // on it: 2 bytes a sample, 4 bytes a stereo frame, 44100 frames a second.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        // The reverse order of SetUp: the mixer gives up its device before the audio subsystem
        // goes.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(SoundTest, EverySoundDecodesWithoutClippingOrClicks) {
    std::vector<std::string> sounds = filesUnder(RES, ".mp3");
    ASSERT_GE(sounds.size(), 6u);
    for (const std::string& s : sounds) {
        Mix_Chunk* chunk = Mix_LoadWAV((RES + "/" + s).c_str());
        ASSERT_TRUE(chunk) << s << ": " << Mix_GetError();
        const int16_t* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes, and the samples of both channels alternate. The minimum of 2000
        // samples is thus 1000 frames, about 23 ms.
        size_t n = chunk->alen / 2;
        ASSERT_GT(n, 2000u) << s;
        int peak = 0;
        // Widened to int first, so that -32768 has a positive counterpart.
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(pcm[i])));
        // The loudest sample has to exceed 4096, one eighth of full scale. Reaching 32767 already
        // counts as clipping, since louder peaks would be cut off at that value.
        EXPECT_GT(peak, 32768 / 8) << s << " is nearly silent";
        EXPECT_LT(peak, 32767) << s << " clips";
        // Matches sound/bg.mp3 and sound/battle_bg.mp3. Music may begin and end in mid-wave, as
        // long as the two ends fit together, which the next test checks.
        bool music = s.find("bg.mp3") != std::string::npos;
        if (!music) {
            // One-shot effects start and end near silence.
            EXPECT_LT(std::abs(int(pcm[0])), 800) << s << " starts with a click";
            // The first check reads the left channel of the first frame, this one the right
            // channel of the last. The limit of 800 is about 2.4 % of full scale.
            EXPECT_LT(std::abs(int(pcm[n - 1])), 800) << s << " ends with a click";
        }
        Mix_FreeChunk(chunk);
    }
}

// Music repeats end to start: long enough, and the step from the last sample
// back to the first is no bigger than the music's ordinary sample steps.
TEST_F(SoundTest, MusicLoopsAreLongAndSeamless) {
    for (const char* name : {"sound/bg.mp3", "sound/battle_bg.mp3"}) {
        Mix_Chunk* chunk = Mix_LoadWAV((RES + "/" + name).c_str());
        ASSERT_TRUE(chunk) << name << ": " << Mix_GetError();
        const int16_t* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        // Whole stereo frames, so the 30 seconds asked for below are 1323000 of them.
        size_t frames = chunk->alen / 4;
        EXPECT_GE(frames / 44100.0, 30.0) << name;
        double typical = 0;
        // Adds up the steps between neighbouring samples of the left channel; the index advances
        // by 2 to skip the right one. The mean serves as the measure for both channels.
        for (size_t i = 1; i < frames; ++i) typical += std::abs(pcm[2 * i] - pcm[2 * i - 2]);
        typical /= double(frames - 1);
        for (int ch = 0; ch < 2; ++ch) {
            int seam = std::abs(pcm[ch] - pcm[2 * (frames - 1) + ch]);
            // The limit grows with the music: a typical step of 100 allows a seam below 400. At 30
            // it would be only 120, so the floor of 200 applies and quiet music does not fail over
            // a small step.
            EXPECT_LT(seam, std::max(4 * typical, 200.0)) << name << " jumps at the loop point";
        }
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
