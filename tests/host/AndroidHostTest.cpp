// Runs the Java test host: a real JVM loads the Android-facing library and drives
// its entries as the host would; the profile it leaves is then read back.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

#ifdef BRAWLER_ANDROID_LIBRARY

TEST(AndroidHost, JavaHostDrivesTheLibraryAndReceivesItsCalls) {
    testutil::TempDir dir;
    ChildProcess::Launch launch;
    launch.args = {BRAWLER_JAVA, "-Xcheck:jni",           "-cp",     BRAWLER_JAVA_CLASSES,
                   "HostTest",   BRAWLER_ANDROID_LIBRARY, dir.path()};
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
    // Only "002" was worth diamonds; the 300 of the purchase result waits for the lobby.
    engine::KeyValueStore store(dir.file("profile.sqlite"));
    EXPECT_EQ(store.getInt("diamondCnt", -1), 180);
}

#endif
