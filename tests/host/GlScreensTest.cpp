// Every screen drawn twice by the real executable without a display: by the
// software renderer and by the OpenGL ES 2.0 renderer on Mesa through EGL.
// The pictures must agree but for the few pixels where the two backends
// sample differently: GL filters scaled and rotated images linearly, SDL's
// software renderer takes the nearest texel, so edges of scaled sprites and
// of text drawn at fractional positions come out a shade apart.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Two colours match when no channel is further apart than this: a blend
// rounded the other way, or linear against nearest sampling inside a smooth
// gradient, stays below it; a wrong texture or colour does not.
constexpr int CHANNEL_TOLERANCE = 24;

struct Screen {
    const char* name;
    std::vector<std::string> args;
    // Largest share of differing pixels. Menus are drawn 1:1 but for text and
    // a few scaled icons; battles add the fighters, scaled by their weight,
    // and rotated flying weapons, whose every edge pixel is sampled apart.
    double bound;
};

const double MENU_BOUND = 0.01, BATTLE_BOUND = 0.025;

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

struct Comparison {
    double share = 0;  // of pixels beyond the tolerance
    int differing = 0;
    SDL_Surface* diff = nullptr;  // differing pixels red over a faded copy of the software one
};

const uint8_t* pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

bool near(const uint8_t* a, const uint8_t* b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(a[k]) - int(b[k])) > CHANNEL_TOLERANCE) return false;
    return true;
}

// Whether pixel (x, y) of `a` has a match in `b` at most one pixel away.
bool matched(const SDL_Surface* a, const SDL_Surface* b, int x, int y) {
    const uint8_t* p = pixel(a, x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int bx = x + dx, by = y + dy;
            if (bx >= 0 && by >= 0 && bx < b->w && by < b->h && near(p, pixel(b, bx, by)))
                return true;
        }
    return false;
}

// A pixel differs when neither picture has its colour within a pixel of
// where the other has it: the two samplers may place an edge half a texel
// apart, which moves it by one pixel; a wrong texture, colour or position
// moves it further or not at all.
Comparison compare(SDL_Surface* sw, SDL_Surface* gl) {
    Comparison c;
    c.diff = SDL_CreateRGBSurfaceWithFormat(0, sw->w, sw->h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < sw->h; ++y) {
        auto* d = static_cast<uint8_t*>(c.diff->pixels) + y * c.diff->pitch;
        for (int x = 0; x < sw->w; ++x, d += 4) {
            const bool differs = !matched(sw, gl, x, y) || !matched(gl, sw, x, y);
            c.differing += differs;
            const uint8_t* a = pixel(sw, x, y);
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(differs ? (k == 0 ? 255 : 0) : a[k] / 4);
            d[3] = 255;
        }
    }
    c.share = double(c.differing) / (double(sw->w) * sw->h);
    return c;
}

SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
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
    SDL_Surface* sw = loadRgba(swPath);
    SDL_Surface* gl = loadRgba(glPath);
    ASSERT_TRUE(sw && gl) << IMG_GetError();
    ASSERT_EQ(sw->w, gl->w);
    ASSERT_EQ(sw->h, gl->h);
    Comparison c = compare(sw, gl);
    std::printf("gl screen %-20s %6d pixels differ (%.3f%%, bound %.1f%%)\n", name.c_str(),
                c.differing, 100 * c.share, 100 * screen.bound);
    EXPECT_LT(c.share, screen.bound) << name;
    // Both pictures and the difference go where a developer finds them; they
    // are always written when GL_SCREENS_KEEP is set, for a look at them.
    if (c.share >= screen.bound || std::getenv("GL_SCREENS_KEEP")) {
        const fs::path keep = fs::path(BRAWLER_RES_DIR).parent_path() / "gl-screens";
        fs::create_directories(keep);
        fs::copy_file(swPath, keep / (name + "-software.png"),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(glPath, keep / (name + "-gl.png"), fs::copy_options::overwrite_existing);
        IMG_SavePNG(c.diff, (keep / (name + "-diff.png")).c_str());
        std::printf("gl screen %s: pictures in %s\n", name.c_str(), keep.c_str());
    }
    SDL_FreeSurface(c.diff);
    SDL_FreeSurface(sw);
    SDL_FreeSurface(gl);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GlScreensTest, ::testing::ValuesIn(screens()),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string n = nameOf(info.param);
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
