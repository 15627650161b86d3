/*
 * Checks which folder ResourceRoot::locate picks from an explicit option and the executable's
 * folder, and what it reports in dir and problem. The fixture gives each test its own temporary
 * tree holding a/b/c. A test adds the folders for its case, calls locate and compares the two
 * fields.
 */
#include "host/desktop/ResourceRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class ResourceRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty());
        fs::create_directories(base_ / "a/b/c");
    }

    testutil::TempDir tmp_;
    // Must stay declared after tmp_: members are initialised in declaration order, and this one
    // copies the path of tmp_.
    fs::path base_ = tmp_.path();
};

TEST_F(ResourceRootTest, OptionIsUsedAsItIsWhenItExists) {
    fs::create_directories(base_ / "assets");
    ResourceRoot root = ResourceRoot::locate((base_ / "assets").string(), (base_ / "a").string());
    EXPECT_EQ(root.dir, (base_ / "assets").string());
    EXPECT_EQ(root.problem, "");
}

TEST_F(ResourceRootTest, MissingOptionIsAProblemNamingIt) {
    fs::create_directories(base_ / "a/res");  // a default would be found, but the option wins
    std::string missing = (base_ / "nowhere").string();
    ResourceRoot root = ResourceRoot::locate(missing, (base_ / "a").string());
    EXPECT_EQ(root.dir, missing);
    EXPECT_NE(root.problem.find("'" + missing + "' not found"), std::string::npos) << root.problem;
}

// The executable sits in a/b/c; res/ is looked for there and up to two
// folders above (the build tree), not further.
TEST_F(ResourceRootTest, DefaultIsResNextToTheExecutableOrJustAbove) {
    struct Case {
        const char* resAt;  // null = nowhere
        bool found;
    };
    const Case CASES[] = {
        {"a/b/c", true}, {"a/b", true}, {"a", true}, {".", false}, {nullptr, false}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.resAt ? c.resAt : "nowhere");
        // Clears the res/ of the case before; the one made for a/b/c would otherwise still be
        // found when a/b is tried.
        fs::remove_all(base_);
        fs::create_directories(base_ / "a/b/c");
        if (c.resAt) fs::create_directories(base_ / c.resAt / "res");
        ResourceRoot root = ResourceRoot::locate("", (base_ / "a/b/c/").string());
        if (c.found) {
            // Compares the folders on disk, not their spelling, so a dir that reaches res/ through
            // ".." passes too.
            EXPECT_TRUE(fs::equivalent(root.dir, base_ / c.resAt / "res")) << root.dir;
            EXPECT_EQ(root.problem, "");
        } else {
            EXPECT_EQ(root.dir, "");
            EXPECT_NE(root.problem.find("no res/ folder next to"), std::string::npos);
            EXPECT_NE(root.problem.find("working directory"), std::string::npos);
        }
    }
}

}  // namespace
