// `cmake --install` into a fresh prefix, then the installed program run from
// there as a user would: headless and for a screenshot, with its resources
// found from its own folder and nowhere else.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double INSTALL_SECONDS = 120.0;
constexpr double RUN_SECONDS = 60.0;

class InstalledTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tmp_ = new testutil::TempDir;
        prefix_ = fs::path(tmp_->path()) / "prefix";
        ChildProcess::Launch launch;
        launch.args = {BRAWLER_CMAKE, "--install", BRAWLER_BUILD_DIR, "--prefix", prefix_.string()};
        installLog_ = ChildProcess::run(launch, INSTALL_SECONDS, installCode_);
    }
    static void TearDownTestSuite() {
        delete tmp_;
        tmp_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installCode_, 0) << installLog_; }

    // Runs the installed program from a folder with nothing else in it.
    std::string installed(const std::vector<std::string>& args, int& code) {
        fs::path cwd = fs::path(tmp_->path()) / "elsewhere";
        fs::create_directories(cwd);
        ChildProcess::Launch launch;
        launch.args = {(prefix_ / "bin/brawler").string()};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.env = {{"SDL_VIDEODRIVER", "dummy"},
                      {"SDL_AUDIODRIVER", "dummy"},
                      {"XDG_DATA_HOME", (cwd / "xdg").string()}};
        launch.workingDir = cwd.string();
        return ChildProcess::run(launch, RUN_SECONDS, code);
    }

    static testutil::TempDir* tmp_;
    static fs::path prefix_;
    static std::string installLog_;
    static int installCode_;
};

testutil::TempDir* InstalledTreeTest::tmp_ = nullptr;
fs::path InstalledTreeTest::prefix_;
std::string InstalledTreeTest::installLog_;
int InstalledTreeTest::installCode_ = -1;

TEST_F(InstalledTreeTest, LaysOutTheStandardTree) {
    const char* FILES[] = {
        "bin/brawler",
        "share/brawler/table/skill.csv",
        "share/brawler/startScene_2/startScene.json",
        "share/brawler/ui/paihangbang.png",
        "share/brawler/icons/brawler_48.png",
        "share/applications/brawler.desktop",
        "share/man/man6/brawler.6.gz",
        "share/doc/brawler/copyright",
        "share/doc/brawler/changelog.gz",
    };
    for (const char* f : FILES) EXPECT_TRUE(fs::is_regular_file(prefix_ / f)) << f;
    EXPECT_FALSE(fs::exists(prefix_ / "share/brawler/.artgen.files"));
    EXPECT_TRUE((fs::status(prefix_ / "bin/brawler").permissions() & fs::perms::owner_exec) !=
                fs::perms::none);
}

// The manual page is written from --help: every option it lists is in it.
TEST_F(InstalledTreeTest, ManualPageHasEveryOptionOfTheHelp) {
    int code = -1;
    std::string help = installed({"--help"}, code);
    ASSERT_EQ(code, 0) << help;
    ChildProcess::Launch launch;
    launch.args = {"gzip", "-dc", (prefix_ / "share/man/man6/brawler.6.gz").string()};
    std::string page = ChildProcess::run(launch, RUN_SECONDS, code);
    ASSERT_EQ(code, 0) << page;
    EXPECT_EQ(page.rfind(".TH BRAWLER 6", 0), 0u) << page.substr(0, 80);
    std::regex option(R"(^  (--[a-z-]+))");
    std::istringstream lines(help);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, option)) continue;
        ++options;
        std::string roff = std::regex_replace(m[1].str(), std::regex("-"), "\\-");
        EXPECT_NE(page.find(".B " + roff), std::string::npos) << m[1];
    }
    EXPECT_GT(options, 10);
}

// The licence of every file bundled from elsewhere (the fonts) is installed
// beside it and with the package's documentation.
TEST_F(InstalledTreeTest, BundledFontsBringTheirLicences) {
    const fs::path res = prefix_ / "share/brawler";
    int fonts = 0, licences = 0;
    for (const auto& entry : fs::recursive_directory_iterator(res)) {
        const std::string ext = entry.path().extension().string();
        fonts += ext == ".ttf" || ext == ".ttc" || ext == ".otf";
        if (ext != ".copyright") continue;
        ++licences;
        fs::path doc = prefix_ / "share/doc/brawler/licenses" / fs::relative(entry.path(), res);
        EXPECT_TRUE(fs::is_regular_file(doc)) << doc;
    }
    if (fonts > 0) {
        EXPECT_GT(licences, 0) << "fonts bundled without their licence files";
    }
}

// Each icon is a picture of the size its folder names.
TEST_F(InstalledTreeTest, IconsHaveTheirSizes) {
    for (int size : {48, 128, 256}) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        fs::path icon = prefix_ / "share/icons/hicolor" / dir / "apps/brawler.png";
        SCOPED_TRACE(icon.string());
        SDL_Surface* picture = IMG_Load(icon.c_str());
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        EXPECT_EQ(picture->w, size);
        EXPECT_EQ(picture->h, size);
        SDL_FreeSurface(picture);
    }
}

TEST_F(InstalledTreeTest, PlaysHeadlessWithItsOwnResources) {
    int code = -1;
    std::string out = installed({"--headless", "--frames", "120", "--profile", ":memory:"}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("cannot find"), std::string::npos) << out;
    EXPECT_EQ(out.find("res/ folder"), std::string::npos) << out;
    EXPECT_NE(out.find("world hash"), std::string::npos) << out;
}

// The installed program's picture of the lobby is the build tree's, pixel for
// pixel: every layout, image and font it needs was installed and found.
TEST_F(InstalledTreeTest, ScreenshotMatchesTheBuildTrees) {
    fs::path shot = fs::path(tmp_->path()) / "installed.png";
    fs::path reference = fs::path(tmp_->path()) / "built.png";
    const std::vector<std::string> args = {"--screen",  "lobby",    "--seed",     "4",
                                           "--profile", ":memory:", "--at-frame", "20"};
    int code = -1;
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--screenshot", shot.string()});
    std::string out = installed(a, code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("cannot find"), std::string::npos) << out;

    ChildProcess::Launch launch;
    launch.args = {BRAWLER_EXECUTABLE};
    launch.args.insert(launch.args.end(), args.begin(), args.end());
    launch.args.insert(launch.args.end(), {"--screenshot", reference.string()});
    launch.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    launch.workingDir = tmp_->path();
    out = ChildProcess::run(launch, RUN_SECONDS, code);
    ASSERT_EQ(code, 0) << out;

    SDL_Surface* a1 = IMG_Load(shot.c_str());
    SDL_Surface* b1 = IMG_Load(reference.c_str());
    ASSERT_NE(a1, nullptr);
    ASSERT_NE(b1, nullptr);
    SDL_Surface* x = SDL_ConvertSurfaceFormat(a1, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* y = SDL_ConvertSurfaceFormat(b1, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(a1);
    SDL_FreeSurface(b1);
    ASSERT_EQ(x->w, y->w);
    ASSERT_EQ(x->h, y->h);
    long differing = 0;
    uint32_t first = 0;
    bool uniform = true;
    for (int row = 0; row < x->h; ++row) {
        auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(x->pixels) +
                                                    row * x->pitch);
        auto* q = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(y->pixels) +
                                                    row * y->pitch);
        for (int col = 0; col < x->w; ++col) {
            differing += p[col] != q[col];
            if (row == 0 && col == 0) first = p[col];
            uniform = uniform && p[col] == first;
        }
    }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(uniform) << "the installed program drew a blank picture";
}

}  // namespace
