// Every screen drawn twice by the real executable without a display: by the
// software renderer and by the OpenGL ES 2.0 renderer on Mesa through EGL.
// The pictures must agree but for the few pixels where the two backends
// sample differently: GL filters scaled and rotated images linearly, SDL's
// software renderer takes the nearest texel, so edges of scaled sprites and
// of text drawn at fractional positions come out a shade apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/ImageDecoder.h"
#include "engine/render/Image.h"
#include "tests/host/ChildProcess.h"
#include "tests/host/PictureDiff.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Screen {
    const char* name;
    std::vector<std::string> args;
    // Largest share of differing pixels (see PictureDiff for what differs).
    double bound;
};

// Menus are drawn 1:1 but for a few scaled icons (the skill page's are drawn
// at 105 %) and text; battles add the fighters, drawn at the scale of their
// weight, the swaying grass and turned flying weapons, whose every edge pixel
// the two samplers fill apart. Measured on Mesa 22.3's llvmpipe: menus 0 to
// 0.57 %, battles 0.73 to 0.82 %. The bounds leave room for another Mesa and
// still fail on one sprite of 100 x 100 pixels missing or misplaced (1.9 %
// of a screen) on any screen, or on a wrong texture, blend or y direction.
const double MENU_BOUND = 0.01, BATTLE_BOUND = 0.015;

std::vector<Screen> screens() {
    std::vector<Screen> list;
    for (const char* name :
         {"title", "lobby", "skills", "talents", "skill-info", "rename", "shop", "award"})
        list.push_back({name, {"--screen", name, "--seed", "7", "--at-frame", "30"}, MENU_BOUND});
    for (const char* type : {"single", "multi"})
        for (const char* frame : {"1", "300", "3000"})
            list.push_back({nullptr,
                            {"--battle", type, "--seed", "7", "--at-frame", frame},
                            std::string(frame) == "1" ? MENU_BOUND : BATTLE_BOUND});
    return list;
}

std::string nameOf(const Screen& s) {
    if (s.name) return s.name;
    // --battle TYPE --seed N --at-frame F; frame 1 of a battle is its loading screen.
    return std::string("battle-") + s.args[1] + "-" + s.args[5];
}

void PrintTo(const Screen& s, std::ostream* os) {
    *os << nameOf(s);
}

engine::Image load(const std::string& path) {
    engine::Image image;
    std::string why;
    if (!engine::ImageDecoder::decodeFile(path, image, why)) ADD_FAILURE() << why;
    return image;
}

class GlScreensTest : public ::testing::TestWithParam<Screen> {
protected:
    // Draws the screen with `renderer` into `png`; the process's output.
    std::string shoot(const std::string& renderer, const std::string& png, int& code) {
        ChildProcess::Launch launch;
        launch.args = {BRAWLER_EXECUTABLE, "--profile",    ":memory:", "--renderer",
                       renderer,           "--screenshot", png};
        launch.args.insert(launch.args.end(), GetParam().args.begin(), GetParam().args.end());
        // No display at all: GL runs on EGL's surfaceless platform.
        launch.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"DISPLAY", ""}};
        launch.workingDir = tmp_.path();
        return ChildProcess::run(launch, 60, code);
    }
    testutil::TempDir tmp_;
};

TEST_P(GlScreensTest, GlDrawsTheScreenAsTheSoftwareRendererDoes) {
    const Screen& screen = GetParam();
    const std::string name = nameOf(screen);
    const std::string swPath = tmp_.file(name + "-software.png"),
                      glPath = tmp_.file(name + "-gl.png");
    int code = 0;
    std::string out = shoot("sdl", swPath, code);
    ASSERT_EQ(code, 0) << out;
    out = shoot("gl", glPath, code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("gl:"), std::string::npos) << "the GL renderer complained:\n" << out;
    const engine::Image sw = load(swPath), gl = load(glPath);
    ASSERT_EQ(sw.width, gl.width);
    ASSERT_EQ(sw.height, gl.height);
    const PictureDiff diff = PictureDiff::compare(sw, gl);
    std::printf("gl screen %-20s %6d pixels differ (%.3f%%, bound %.1f%%)\n", name.c_str(),
                diff.differing, 100 * diff.share, 100 * screen.bound);
    EXPECT_LT(diff.share, screen.bound) << name;
    // Both pictures and the difference go where a developer finds them; they
    // are always written when GL_SCREENS_KEEP is set, for a look at them.
    if (diff.share >= screen.bound || std::getenv("GL_SCREENS_KEEP")) {
        const fs::path keep = fs::path(BRAWLER_RES_DIR).parent_path() / "gl-screens";
        diff.save(sw, gl, keep.string(), name, "software", "gl");
        std::printf("gl screen %s: pictures in %s\n", name.c_str(), keep.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GlScreensTest, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string n = nameOf(info.param);
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
