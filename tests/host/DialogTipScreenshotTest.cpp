// A tip a lobby dialog posts is drawn over that dialog: screenshots of the
// real executable with the dialog open, with and without the tip.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/engine/render/PixelProbe.h"
#include "tests/host/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int FRAME = 40;  // the tip has faded in (0.75 s) and not yet out

class DialogTipScreenshotTest : public ::testing::Test {
protected:
    // The screen at FRAME, from a fresh throwaway profile (no diamonds).
    SDL_Surface* screenshot(const std::string& screen) {
        std::string file = dir.file(screen + ".png");
        ChildProcess::Launch launch;
        launch.args = {
            BRAWLER_EXECUTABLE,    "--screenshot", file,       "--screen", screen, "--at-frame",
            std::to_string(FRAME), "--profile",    ":memory:", "--seed",   "1",    "--res",
            BRAWLER_RES_DIR};
        launch.env = {{"SDL_AUDIODRIVER", "dummy"}, {"XDG_DATA_HOME", dir.path()}};
        int code = -1;
        std::string out = ChildProcess::run(launch, 60, code);
        EXPECT_EQ(code, 0) << out;
        SDL_Surface* shot = IMG_Load(file.c_str());
        EXPECT_NE(shot, nullptr) << out;
        return shot;
    }

    testutil::TempDir dir;
};

// Mean difference of the two pictures' channels over a rectangle, 0..255.
double meanDifference(SDL_Surface* a, SDL_Surface* b, int x0, int y0, int w, int h) {
    long total = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            engine::Color4B p = enginetest::pixelAt(a, x, y), q = enginetest::pixelAt(b, x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return double(total) / (3.0 * w * h);
}

TEST_F(DialogTipScreenshotTest, TipShowsOverTheDialogThatPostedIt) {
    struct Case {
        const char* dialog;
        const char* withTip;
        const char* tip;
    };
    const Case cases[] = {
        {"skill-info", "skill-info-tip", "Insufficient Diamonds"},
        {"rename", "rename-tip", "nickname can not be blank"},
    };
    for (const Case& c : cases) {
        SDL_Surface* plain = screenshot(c.dialog);
        SDL_Surface* tipped = screenshot(c.withTip);
        if (!plain || !tipped) {
            ADD_FAILURE() << c.dialog << ": no screenshot";
        } else {
            // The tip's background: 16 pixels a character plus 10, 40 high, at the centre.
            int w = 16 * int(std::string(c.tip).size()) + 10, h = 40;
            int x = (plain->w - w) / 2, y = (plain->h - h) / 2;
            EXPECT_GT(meanDifference(plain, tipped, x, y, w, h), 25) << c.tip;
            // The dialog itself is the same around the tip.
            EXPECT_LT(meanDifference(plain, tipped, 0, 0, plain->w, y - 10), 3) << c.dialog;
        }
        if (plain) SDL_FreeSurface(plain);
        if (tipped) SDL_FreeSurface(tipped);
    }
}

}  // namespace
