/*
 * Checks where a profile is stored by default and how the folders above it are made. The path test
 * swaps environment variables for each case, and the folder tests work inside a temporary
 * directory.
 */
#include "engine/storage/ProfileLocation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using engine::ProfileLocation;

using testutil::ScopedEnv;

TEST(ProfileLocation, DefaultPathFollowsXdgDataHomeOrHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/brawler/profile.sqlite"},
        {nullptr, "/home/u", "/home/u/.local/share/brawler/profile.sqlite"},
        {"", "/home/u", "/home/u/.local/share/brawler/profile.sqlite"},
        {"relative/dir", "/home/u", "/home/u/.local/share/brawler/profile.sqlite"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // The fallback text is needed because streaming a null char pointer is undefined.
        EXPECT_EQ(ProfileLocation::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(ProfileLocation, EnsureParentDirectoryMakesEveryLevel) {
    testutil::TempDir dir;
    std::string file = dir.file("x/y/z/profile.sqlite");
    EXPECT_TRUE(ProfileLocation::ensureParentDirectory(file));
    struct stat info {};
    ASSERT_EQ(stat(dir.file("x/y/z").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // Folders that already exist count as success, so callers may repeat the call.
    EXPECT_TRUE(ProfileLocation::ensureParentDirectory(file));
    // A bare file name has no parent to create.
    EXPECT_TRUE(ProfileLocation::ensureParentDirectory("relative-file"));
}

TEST(ProfileLocation, EnsureParentDirectoryFailsWhenAFileIsInTheWay) {
    testutil::TempDir dir;
    std::string blocker = dir.file("blocker");
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(ProfileLocation::ensureParentDirectory(blocker + "/profile.sqlite"));
}

}  // namespace
