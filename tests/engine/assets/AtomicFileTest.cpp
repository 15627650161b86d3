/*
 * Checks that a file write either replaces the whole content or leaves the old file as it was, and
 * that a failure comes with its reason. Tests write through `put`, mostly into a temporary
 * directory, then read the bytes back or count the directory entries to notice a temporary file
 * left beside the target. Lack of space is imitated by a limit on the process's file size, held
 * for the length of a scope.
 */
#include "engine/assets/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using engine::AtomicFile;

// A file that cannot be opened comes back as an empty string, so absence has to be checked with
// `fs::exists`.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Hidden files count, "." and ".." do not: a target alone gives 1, a leftover temporary beside it
// gives 2.
std::size_t entriesIn(const std::string& dir) {
    return std::size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

bool put(const std::string& path, const std::string& bytes, std::string& why) {
    return AtomicFile::write(path, bytes.data(), bytes.size(), why);
}

// Lowers the largest file this process may write, as a full disk would stop
// it; the signal the kernel sends for it is ignored meanwhile, so writes fail
// with EFBIG instead of ending the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Ignored before the limit drops and restored after it is lifted, so no write in between
        // meets the default action, which ends the process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // The hard limit stays as it is, because an unprivileged process could not raise it again
        // in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class AtomicFileTest : public ::testing::Test {
protected:
    testutil::TempDir dir;
    std::string target = dir.file("shot.png");
    std::string why;
};

TEST_F(AtomicFileTest, WritesNewAndReplacesOldContentLeavingNothingBeside) {
    ASSERT_TRUE(put(target, "first", why)) << why;
    EXPECT_EQ(readFile(target), "first");
    // A mode unlike the usual 0644 shows whether the replacement takes over the old file's
    // permissions.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(put(target, "second, longer", why)) << why;
    EXPECT_EQ(readFile(target), "second, longer");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST_F(AtomicFileTest, ASymbolicLinkStaysAndItsTargetChanges) {
    const std::string real = dir.file("real.png");
    writeFile(real, "old");
    fs::create_symlink(real, target);
    ASSERT_TRUE(put(target, "new", why)) << why;
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(readFile(real), "new");
}

// A cut write must leave the old file as it was and no temporary behind.
TEST_F(AtomicFileTest, AWriteThatRunsOutOfSpaceKeepsTheOldFile) {
    writeFile(target, "the old picture");
    const std::string big(64 * 1024, 'x');
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(put(target, big, why));
    }
    EXPECT_NE(why.find("write"), std::string::npos) << why;
    EXPECT_EQ(readFile(target), "the old picture");
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    // This time there is no old file to keep: the failed write must not create the name, and the
    // one entry counted is still `target`.
    why.clear();
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(put(dir.file("fresh.png"), big, why));
    }
    EXPECT_FALSE(fs::exists(dir.file("fresh.png")));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST_F(AtomicFileTest, FailuresAreReportedWithTheirReason) {
    struct Case {
        std::string path;
        const char* reason;  // part of `why`
    };
    const Case CASES[] = {
        {dir.file("missing/shot.png"), "No such file"},
        {"/dev/full", "No space"},  // a device is written in place
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.path);
        why.clear();
        EXPECT_FALSE(put(c.path, "bytes", why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

}  // namespace
