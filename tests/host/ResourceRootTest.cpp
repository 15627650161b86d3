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
        fs::remove_all(base_);
        fs::create_directories(base_ / "a/b/c");
        if (c.resAt) fs::create_directories(base_ / c.resAt / "res");
        ResourceRoot root = ResourceRoot::locate("", (base_ / "a/b/c/").string());
        if (c.found) {
            EXPECT_TRUE(fs::equivalent(root.dir, base_ / c.resAt / "res")) << root.dir;
            EXPECT_EQ(root.problem, "");
        } else {
            EXPECT_EQ(root.dir, "");
            EXPECT_NE(root.problem.find("res/ folder next to"), std::string::npos);
            EXPECT_NE(root.problem.find("working directory"), std::string::npos);
        }
    }
}

// An installed program finds share/brawler beside its bin/ folder, before any
// res/ of the folders around it; a share/ without brawler/ is not taken.
TEST_F(ResourceRootTest, InstalledTreeIsFoundFromTheExecutablesFolder) {
    struct Case {
        const char* made;      // folders made under the prefix
        const char* expected;  // the root found, relative to the prefix; null = none
    };
    const Case CASES[] = {
        {"share/brawler", "share/brawler"},
        {"share/brawler bin/res", "share/brawler"},
        {"share/other bin/res", "bin/res"},
        {"share", nullptr},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.made);
        fs::path prefix = base_ / "prefix";
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
        std::string made = c.made;
        for (size_t at = 0; at != std::string::npos;) {
            size_t space = made.find(' ', at);
            fs::create_directories(prefix / made.substr(at, space - at));
            at = space == std::string::npos ? space : space + 1;
        }
        ResourceRoot root = ResourceRoot::locate("", (prefix / "bin").string());
        if (c.expected) {
            EXPECT_TRUE(fs::equivalent(root.dir, prefix / c.expected)) << root.dir;
            EXPECT_EQ(root.problem, "");
        } else {
            EXPECT_EQ(root.dir, "");
        }
    }
}

}  // namespace
