// Runs the Java test host: a real JVM loads the Android-facing library and drives
// its entries as the host would; the profile it leaves is then read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/assets/ImageDecoder.h"
#include "engine/render/Image.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/host/ChildProcess.h"
#include "tests/host/PictureDiff.h"
#include "tests/support/TempDir.h"

#ifdef BRAWLER_ANDROID_LIBRARY

namespace {
constexpr int WIDTH = 1280, HEIGHT = 720;
// The title screen is drawn scaled from 960 x 540: GL filters linearly where
// the software renderer takes the nearest texel, so edges differ (see PictureDiff).
constexpr double TITLE_BOUND = 0.02;
}  // namespace

TEST(AndroidHost, JavaHostDrivesTheLibraryAndReceivesItsCalls) {
    testutil::TempDir dir;
    ChildProcess::Launch launch;
    launch.args = {BRAWLER_JAVA, "-Xcheck:jni",           "-cp",      BRAWLER_JAVA_CLASSES,
                   "HostTest",   BRAWLER_ANDROID_LIBRARY, dir.path(), BRAWLER_EGL_HELPER};
    launch.outputFile = dir.file("java.log");
    launch.workingDir = std::string(BRAWLER_RES_DIR) + "/..";
    launch.env = {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}};
#ifdef BRAWLER_SANITIZER_PRELOAD
    // The JVM signals itself with SIGSEGV and never frees some of its memory.
    if (std::string(BRAWLER_SANITIZER_PRELOAD).empty())
        GTEST_SKIP() << "this sanitizer build's runtime cannot be preloaded into a JVM";
    launch.env["LD_PRELOAD"] = BRAWLER_SANITIZER_PRELOAD;
    launch.env["ASAN_OPTIONS"] = "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1";
#endif
    int exitCode = 0;
    std::string output = ChildProcess::run(launch, 60, exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    EXPECT_NE(output.find("all checks passed"), std::string::npos) << output;
    EXPECT_EQ(output.find("FAIL"), std::string::npos) << output;
    // "002" was worth 180 diamonds at once; the 300 of the purchase result waited
    // for the lobby, which the host then opened with a touch.
    engine::KeyValueStore store(dir.file("profile.sqlite"));
    EXPECT_EQ(store.getInt("diamondCnt", -1), 480);

    // What GL drew into the host's context is the title screen, as the
    // software renderer draws it at the same size.
    std::ifstream in(dir.file("title.rgba"), std::ios::binary);
    engine::Image drawn(WIDTH, HEIGHT);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), drawn.rgba.size());
    drawn.rgba = bytes;
    for (size_t i = 3; i < drawn.rgba.size(); i += 4) drawn.rgba[i] = 255;
    ChildProcess::Launch shot;
    shot.args = {BRAWLER_EXECUTABLE, "--profile",           ":memory:",   "--window", "1280x720",
                 "--screenshot",     dir.file("title.png"), "--at-frame", "60"};
    shot.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    std::string shotOutput = ChildProcess::run(shot, 60, exitCode);
    ASSERT_EQ(exitCode, 0) << shotOutput;
    engine::Image software;
    std::string why;
    ASSERT_TRUE(engine::ImageDecoder::decodeFile(dir.file("title.png"), software, why)) << why;
    const PictureDiff diff = PictureDiff::compare(software, drawn);
    std::printf("title screen through the Java host: %.3f%% of pixels differ\n", 100 * diff.share);
    EXPECT_LT(diff.share, TITLE_BOUND);
    if (diff.share >= TITLE_BOUND) {
        const std::string keep = std::string(BRAWLER_RES_DIR) + "/../gl-screens";
        diff.save(software, drawn, keep, "java-title", "software", "gl");
        ADD_FAILURE() << "pictures in " << keep;
    }
}

#endif
