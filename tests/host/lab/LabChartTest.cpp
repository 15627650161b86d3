// The lab's chart: a 1280 x 720 PNG with one bar per build, best first.
#include "host/desktop/lab/LabChart.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/desktop/lab/LabReport.h"
#include "tests/support/TempDir.h"

namespace {

// `matches` results of skill `skill`, `wins` of them won.
void addBuild(std::vector<LabResult>& results, int skill, int wins, int matches) {
    for (int i = 0; i < matches; ++i) {
        LabResult r;
        r.build.skill = skill;
        r.seed = i;
        r.teamPlace = i < wins ? 1 : 2;
        r.place = 5;
        results.push_back(r);
    }
}

bool isBarBlue(SDL_Surface* s, int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return std::abs(r - 140) < 8 && std::abs(g - 181) < 8 && std::abs(b - 227) < 8;
}

TEST(LabChartTest, OneBarPerBuildBestFirstAtTheChartsSize) {
    testutil::TempDir dir;
    std::vector<LabResult> results;
    addBuild(results, 3, 10, 100);  // 10 %
    addBuild(results, 7, 60, 100);  // 60 %, drawn first
    addBuild(results, 5, 30, 100);  // 30 %
    std::string error;
    const std::string path = dir.file("chart.png");
    ASSERT_TRUE(LabChart::write(path, LabReport::of(results), error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, LabChart::WIDTH);
    EXPECT_EQ(s->h, LabChart::HEIGHT);
    // Rows of 44 pixels from y = 110; the bars start at x = 330. At 20 % of the
    // axis the best two bars are there and the 10 % bar is not; at 45 % only the best.
    const int ROW_Y[] = {132, 176, 220};
    auto xAtShare = [](double share) { return 330 + int(share * 870); };
    ASSERT_TRUE(SDL_LockSurface(s) == 0);
    EXPECT_TRUE(isBarBlue(s, xAtShare(0.2 / 0.7), ROW_Y[0]));
    EXPECT_TRUE(isBarBlue(s, xAtShare(0.2 / 0.7), ROW_Y[1]));
    EXPECT_FALSE(isBarBlue(s, xAtShare(0.2 / 0.7), ROW_Y[2]));
    EXPECT_TRUE(isBarBlue(s, xAtShare(0.45 / 0.7), ROW_Y[0] + 6));
    EXPECT_FALSE(isBarBlue(s, xAtShare(0.45 / 0.7), ROW_Y[1] + 6));
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);

    EXPECT_FALSE(
        LabChart::write(dir.file("no/such/folder/chart.png"), LabReport::of(results), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
