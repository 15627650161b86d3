/*
 * Checks the armature library with real files under a temporary resource root. The set-up writes
 * one sheet and one skeleton file that names it; each test registers files or raw text and reads
 * back armatures, registration counts and the parse count. The library, frame cache, file
 * utilities and director are singletons shared by the whole process, so the tear-down empties them
 * between tests.
 */
#include "engine/armature/ArmatureLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/armature/ArmatureNode.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "tests/support/TempDir.h"

namespace {

using engine::ArmatureLibrary;

// Returns void because a gtest ASSERT can only stand in a void function; a failed write leaves
// this helper and not the calling test.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

class ArmatureLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        engine::FileUtils::instance().setResourceRoot(dir_.path() + "/");
        // No man0.png is written: the sheet's rectangles alone make "m_body.png" a known frame.
        writeFile(
            dir_.file("animate/man/man0.plist"),
            R"({"texture": "man0.png", "frames": {"m_body.png": {"x": 0, "y": 0, "w": 8, "h": 8}}})");
        writeFile(dir_.file("animate/man/man.ExportJson"), R"({
          "sheets": [{"plist": "man0.plist"}],
          "armatures": [{"name": "man", "bones": [{"name": "body", "display": "m_body.png"}],
                         "animations": [{"name": "idle", "frames": 2}]}]})");
    }
    void TearDown() override {
        // The sink captures the fixture, so it must be dropped before the fixture is destroyed.
        engine::setLogSink(nullptr);
        ArmatureLibrary::instance().clear();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::FileUtils::instance().reset();
        engine::Director::instance().reset();
    }
    testutil::TempDir dir_;
    std::vector<std::string> logs_;
};

TEST_F(ArmatureLibraryTest, FirstRegistrationLoadsSheetsAndSkeletonLaterOnesOnlyCount) {
    ArmatureLibrary& lib = ArmatureLibrary::instance();
    const std::string file = "animate/man/man.ExportJson";
    // Parses are compared with this starting value, so the test doesn't depend on what ran before
    // it.
    std::size_t parses = lib.parseCount();
    ASSERT_TRUE(lib.addArmatureFile(file));
    EXPECT_EQ(lib.parseCount(), parses + 1);
    EXPECT_TRUE(engine::SpriteFrameCache::instance().hasSpriteFrame("m_body.png"));
    ASSERT_NE(lib.findArmature("man"), nullptr);

    // The second registration reads nothing: it succeeds with the file gone.
    std::filesystem::remove(dir_.file(file));
    EXPECT_TRUE(lib.addArmatureFile(file));
    EXPECT_EQ(lib.parseCount(), parses + 1);
    EXPECT_EQ(lib.registrationCount(file), 2);

    // Removal is counted too; a node built before keeps its data.
    engine::ArmatureNode* node = engine::ArmatureNode::create("man");
    // This reference, paired with the release at the end, keeps the node alive while its armature
    // is removed.
    node->retain();
    // Two registrations need two removals: the first leaves a count of 1 and the armature stays
    // findable.
    lib.removeArmatureFile(file);
    EXPECT_NE(lib.findArmature("man"), nullptr);
    lib.removeArmatureFile(file);
    EXPECT_EQ(lib.findArmature("man"), nullptr);
    EXPECT_EQ(lib.registrationCount(file), 0);
    EXPECT_EQ(node->boneCount(), 1u);
    EXPECT_TRUE(node->player().play("idle"));
    node->release();
}

TEST_F(ArmatureLibraryTest, MissingOrInvalidFilesAreRefusedAndNotCounted) {
    ArmatureLibrary& lib = ArmatureLibrary::instance();
    writeFile(dir_.file("bad.ExportJson"), R"({"bones": []})");
    for (const char* file : {"nowhere.ExportJson", "bad.ExportJson"}) {
        SCOPED_TRACE(file);
        // Cleared for each file, so the one expected line belongs to this refusal.
        logs_.clear();
        EXPECT_FALSE(lib.addArmatureFile(file));
        EXPECT_EQ(lib.registrationCount(file), 0);
        EXPECT_EQ(logs_.size(), 1u);
    }
}

TEST_F(ArmatureLibraryTest, ExplicitSheetAndLatestFileWinsForASharedName) {
    ArmatureLibrary& lib = ArmatureLibrary::instance();
    EXPECT_TRUE(lib.addSheet("animate/man/man0.plist", "animate/man/man0.png"));
    EXPECT_FALSE(lib.addSheet("animate/man/none.plist", "animate/man/none.png"));
    const char* a = R"({"armatures": [{"name": "fx", "bones": [{"name": "a"}]}]})";
    const char* b = R"({"frameRate": 60, "armatures": [{"name": "fx", "bones": [{"name": "b"}]}]})";
    ASSERT_TRUE(lib.addArmatureFileFromData("a", a));
    ASSERT_TRUE(lib.addArmatureFileFromData("b", b));
    // Both files define "fx" and "b" came later. Removing "b" uncovers the bones of "a" again, and
    // the frame rate follows: 60 from "b", then the default 30 because "a" gives none.
    EXPECT_EQ(lib.findArmature("fx")->bones[0].name, "b");
    EXPECT_FLOAT_EQ(lib.frameRate("fx"), 60);
    lib.removeArmatureFile("b");
    EXPECT_EQ(lib.findArmature("fx")->bones[0].name, "a");
    EXPECT_FLOAT_EQ(lib.frameRate("fx"), 30);
}

}  // namespace
