/*
 * Hands JSON text straight to the armature reader and checks the data and log lines it produces.
 * Failure has two levels: text that is not an armature file as a whole makes the read return false
 * with an error message, while a bad entry inside a valid file is skipped with a log line and the
 * rest loads. The tests for the second level therefore expect success and compare how many entries
 * are left with how many lines were logged.
 */
#include "engine/armature/ArmatureReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

using engine::ArmatureFileData;
using engine::ArmatureReader;

class ArmatureReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override { engine::setLogSink(nullptr); }
    // Drops the error text; the test that checks it calls the reader directly. The "dir/" is the
    // folder put in front of sheet paths.
    bool read(const std::string& json) {
        std::string error;
        return ArmatureReader::read(json, "dir/", data_, error);
    }
    // Used for several reads within one test, so the expected sizes hold only if each read
    // replaces the former content instead of adding to it.
    ArmatureFileData data_;
    std::vector<std::string> logs_;
};

TEST_F(ArmatureReaderTest, RefusesWhatIsNotAnArmatureFile) {
    // Empty text, a wrong top level, an "armatures" that is no list or is absent, a frame rate
    // that is zero or not a number, and broken JSON.
    const char* cases[] = {"",
                           "[]",
                           "{\"armatures\": 3}",
                           "{\"bones\": []}",
                           "{\"armatures\": [], \"frameRate\": 0}",
                           "{\"armatures\": [], \"frameRate\": \"fast\"}",
                           "{\"armatures\": [}"};
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        std::string error;
        EXPECT_FALSE(ArmatureReader::read(json, "", data_, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ArmatureReaderTest, ReadsSheetsBonesAndSortedKeyframes) {
    ASSERT_TRUE(read(R"({
      "frameRate": 24,
      "sheets": [{"plist": "a.plist", "png": "a.png"}, {"plist": "b.plist"}],
      "armatures": [{"name": "m", "bones": [
          {"name": "root", "display": "r.png", "scaleX": 2},
          {"name": "kid", "parent": "root", "z": 3, "anchorY": 0, "opacity": 999}],
        "animations": [{"name": "go", "frames": 9, "loop": true, "blend": 2,
          "bones": {"kid": [{"frame": 8, "x": 4}, {"frame": 2, "display": "k.png"}]}}]}]})"));
    EXPECT_FLOAT_EQ(data_.frameRate, 24);
    ASSERT_EQ(data_.sheets.size(), 2u);
    EXPECT_EQ(data_.sheets[0].plist, "dir/a.plist");
    EXPECT_EQ(data_.sheets[0].png, "dir/a.png");
    // A sheet without "png" keeps an empty name; the folder is not put in front of nothing.
    EXPECT_EQ(data_.sheets[1].png, "");
    ASSERT_EQ(data_.armatures.size(), 1u);
    const engine::ArmatureData& m = data_.armatures[0];
    EXPECT_FALSE(m.hasBox);
    ASSERT_EQ(m.bones.size(), 2u);
    // A parent is stored as an index into the bone list, with -1 for none, so "kid" has 0 for
    // "root".
    EXPECT_EQ(m.bones[0].parent, -1);
    EXPECT_FLOAT_EQ(m.bones[0].pose.scaleX, 2);
    EXPECT_EQ(m.bones[1].parent, 0);
    EXPECT_EQ(m.bones[1].z, 3);
    EXPECT_FLOAT_EQ(m.bones[1].anchorY, 0);
    EXPECT_FLOAT_EQ(m.bones[1].pose.opacity, 255);  // clamped
    ASSERT_EQ(m.animations.size(), 1u);
    const engine::AnimationData& go = m.animations[0];
    EXPECT_TRUE(go.loop);
    EXPECT_EQ(go.blendFrames, 2);
    ASSERT_EQ(go.tracks.size(), 1u);
    const auto& keys = go.tracks[0].keyframes;
    ASSERT_EQ(keys.size(), 2u);
    // The file lists frame 8 before frame 2; the reader sorts them, which lets a player walk the
    // keyframes in order of time.
    EXPECT_EQ(keys[0].frame, 2);
    EXPECT_TRUE(keys[0].hasDisplay);
    EXPECT_EQ(keys[0].pose.display, "k.png");
    // This keyframe gives no x, so it has the bone's default, 0.
    EXPECT_FLOAT_EQ(keys[0].pose.x, 0);
    EXPECT_EQ(keys[1].frame, 8);
    // The flag tells a keyframe that names no display from one that changes it, so the earlier
    // display can be held.
    EXPECT_FALSE(keys[1].hasDisplay);
    EXPECT_FLOAT_EQ(keys[1].pose.x, 4);
}

// Each malformed entry is skipped with one log line; its neighbours load.
TEST_F(ArmatureReaderTest, SkipsMalformedEntriesOneLineEach) {
    struct Case {
        const char* what;
        const char* armature;  // the body of the armature "m" after its name
        std::size_t bones, animations, keyframes;
    };
    // The counts are what is left after the skip. Of two entries with the same name or frame the
    // first stays. A parent must come earlier in the list, so "a" goes and "b" loads. Keyframes
    // run from 0 to frames - 1, so with 2 frames a keyframe at 2 is refused. The second track case
    // repeats a JSON key, so the parser has to pass on both entries for the reader to see the
    // repeat.
    const Case cases[] = {
        {"unnamed bone", R"("bones": [{"x": 1}, {"name": "a"}])", 1, 0, 0},
        {"duplicate bone", R"("bones": [{"name": "a"}, {"name": "a"}])", 1, 0, 0},
        {"later parent", R"("bones": [{"name": "a", "parent": "b"}, {"name": "b"}])", 1, 0, 0},
        {"number out of range", R"("bones": [{"name": "a", "x": 1e300}, {"name": "b"}])", 1, 0, 0},
        {"fractional z", R"("bones": [{"name": "a", "z": 0.5}, {"name": "b"}])", 1, 0, 0},
        {"no frame count", R"("bones": [{"name": "a"}], "animations": [{"name": "x"},
            {"name": "y", "frames": 1}])",
         1, 1, 0},
        {"zero frames", R"("bones": [{"name": "a"}], "animations": [{"name": "x", "frames": 0},
            {"name": "y", "frames": 1}])",
         1, 1, 0},
        {"duplicate animation", R"("bones": [{"name": "a"}], "animations": [
            {"name": "x", "frames": 1}, {"name": "x", "frames": 2}])",
         1, 1, 0},
        {"unknown bone track", R"("bones": [{"name": "a"}], "animations": [{"name": "x",
            "frames": 2, "bones": {"zz": [{"frame": 0}], "a": [{"frame": 1}]}}])",
         1, 1, 1},
        {"keyframe out of range", R"("bones": [{"name": "a"}], "animations": [{"name": "x",
            "frames": 2, "bones": {"a": [{"frame": 2}, {"frame": 0}]}}])",
         1, 1, 1},
        {"duplicate keyframe", R"("bones": [{"name": "a"}], "animations": [{"name": "x",
            "frames": 2, "bones": {"a": [{"frame": 1}, {"frame": 1, "x": 3}]}}])",
         1, 1, 1},
        {"second track of a bone", R"("bones": [{"name": "a"}], "animations": [{"name": "x",
            "frames": 2, "bones": {"a": [{"frame": 0}], "a": [{"frame": 1}]}}])",
         1, 1, 1},
        {"keyframe without frame", R"("bones": [{"name": "a"}], "animations": [{"name": "x",
            "frames": 2, "bones": {"a": [{"x": 1}, {"frame": 1}]}}])",
         1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs_.clear();
        // Wraps the case's text into a whole file with one armature "m"; the closing brackets
        // match those opened in the prefix.
        ASSERT_TRUE(read(std::string(R"({"armatures": [{"name": "m", )") + c.armature + "}]}"));
        ASSERT_EQ(data_.armatures.size(), 1u);
        const engine::ArmatureData& m = data_.armatures[0];
        EXPECT_EQ(m.bones.size(), c.bones);
        EXPECT_EQ(m.animations.size(), c.animations);
        // Added up over all tracks, so it makes no difference whether a track left without
        // keyframes is kept.
        std::size_t keys = 0;
        for (const auto& anim : m.animations)
            for (const auto& track : anim.tracks) keys += track.keyframes.size();
        EXPECT_EQ(keys, c.keyframes);
        // None would mean a silent skip, and more than one that the same entry was reported twice.
        EXPECT_EQ(logs_.size(), 1u);
    }
}

TEST_F(ArmatureReaderTest, SkipsBadArmaturesAndKeepsTheFirstOfAName) {
    ASSERT_TRUE(read(R"({"armatures": [{"bones": []}, {"name": "m", "box": {"width": -1,
        "height": 2}}, {"name": "m", "box": {"width": 3, "height": 4}}, {"name": "m"}, 7]})"));
    // Only the 3 x 4 box is left. The armature with the negative width is refused and doesn't take
    // the name, so the next "m" still loads; the last "m" is then a duplicate. With the nameless
    // entry and the bare 7 that makes four lines.
    ASSERT_EQ(data_.armatures.size(), 1u);
    EXPECT_TRUE(data_.armatures[0].hasBox);
    EXPECT_FLOAT_EQ(data_.armatures[0].boxWidth, 3);
    EXPECT_EQ(logs_.size(), 4u);
}

}  // namespace
