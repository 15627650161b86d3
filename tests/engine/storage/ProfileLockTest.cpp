#include "engine/storage/ProfileLock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/TempDir.h"

namespace {

using engine::ProfileLock;

// flock() locks belong to an open file, so a second acquire in this process
// meets the first one exactly as a second process would.
TEST(ProfileLockTest, OneHolderAtATimeAndReleasedWithTheObject) {
    testutil::TempDir dir;
    const std::string profile = dir.file("sub/profile.sqlite");
    std::unique_ptr<ProfileLock> first, second;
    std::string why;
    ASSERT_EQ(ProfileLock::acquire(profile, first, why), ProfileLock::Result::Held) << why;
    ASSERT_NE(first, nullptr);

    EXPECT_EQ(ProfileLock::acquire(profile, second, why), ProfileLock::Result::InUse);
    EXPECT_EQ(second, nullptr);

    // Another profile is not affected.
    std::unique_ptr<ProfileLock> other;
    EXPECT_EQ(ProfileLock::acquire(dir.file("other.sqlite"), other, why),
              ProfileLock::Result::Held);

    first.reset();
    EXPECT_EQ(ProfileLock::acquire(profile, second, why), ProfileLock::Result::Held) << why;
}

TEST(ProfileLockTest, AFolderThatCannotBeMadeIsReportedNotTakenForInUse) {
    testutil::TempDir dir;
    std::unique_ptr<ProfileLock> lock;
    std::string why;
    // A regular file where the folder would have to be.
    const std::string blocker = dir.file("file");
    FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(ProfileLock::acquire(blocker + "/profile.sqlite", lock, why),
              ProfileLock::Result::Unavailable);
    EXPECT_EQ(lock, nullptr);
    EXPECT_FALSE(why.empty());
}

}  // namespace
