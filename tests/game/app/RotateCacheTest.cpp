#include "game/app/RotateCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using engine::Vec2;

RotateCache& cache() {
    return *RotateCache::GetInstance();
}

struct AngleCase {
    Vec2 v;
    float angle;
    int dir;
};

TEST(RotateCacheTest, AnglesOfTheMainDirections) {
    // Negative coordinates lose one unit in the last decimal (-1 reduces to
    // -0.9999), so mixed-sign diagonals are slightly off 45 degrees.
    const AngleCase CASES[] = {
        {{0, 1}, 90, DIR_UP},
        {{1, 1}, 45, DIR_UP_RIGHT},
        {{1, 0}, 0, DIR_RIGHT},
        {{1, -1}, -44.997135f, DIR_DOWN_RIGHT},
        {{0, -1}, -90, DIR_DOWN},
        {{-1, -1}, -135, DIR_DOWN_LEFT},
        {{-1, 0}, 180, DIR_LEFT},
        {{-1, 1}, 134.99713f, DIR_UP_LEFT},
        {{0, 0}, 0, DIR_RIGHT},
        {{3, 4}, 53.130100f, DIR_UP_RIGHT},
        {{-6, 0.2f}, 178.09085f, DIR_LEFT},
    };
    for (const AngleCase& c : CASES) {
        float a = cache().ToAngle(c.v);
        EXPECT_FLOAT_EQ(a, c.angle) << c.v.x << "," << c.v.y;
        EXPECT_EQ(cache().getEightFromAngle(a), c.dir) << c.v.x << "," << c.v.y;
    }
}

TEST(RotateCacheTest, InputsAreTruncatedAfterTheOffset) {
    // -0.00006 + 0.00005 truncates to 0: the vector is zero, not pointing left.
    EXPECT_EQ(cache().ToAngle({-0.00006f, 0}), 0.0f);
    EXPECT_FLOAT_EQ(cache().ToAngle({-0.00016f, 0}), 180.0f);
    // A tiny negative y truncates to 0, so the angle is +180, never -180.
    EXPECT_FLOAT_EQ(cache().ToAngle({-1, -0.00004f}), 180.0f);
    EXPECT_FLOAT_EQ(cache().ToAngle({-1, -0.00006f}), 180.0f);
    EXPECT_LT(cache().ToAngle({-1, -0.00016f}), -179.99f);
}

TEST(RotateCacheTest, ArcTangentsBelowFloatEpsilonBecomeZero) {
    // atan2f(0.0001, 10000) = 1e-8 rad, below the threshold; 1.43e-7 is not.
    float flat = cache().ToAngle({10000, 0.0001f});
    EXPECT_EQ(flat, 0.0f);
    EXPECT_FALSE(std::signbit(cache().ToAngle({10000, -0.0001f})));
    float slight = cache().ToAngle({700, 0.0001f});
    EXPECT_GT(slight, 0.0f);
    EXPECT_NEAR(slight, 8.185e-6f, 1e-8f);
}

struct SectorCase {
    float angle;
    int dir;
};

TEST(RotateCacheTest, SectorsIncludeTheirLowerBound) {
    auto below = [](float a) { return std::nextafter(a, -1000.0f); };
    const SectorCase CASES[] = {
        {22.5f, DIR_UP_RIGHT},
        {below(22.5f), DIR_RIGHT},
        {67.5f, DIR_UP},
        {below(67.5f), DIR_UP_RIGHT},
        {112.5f, DIR_UP_LEFT},
        {below(112.5f), DIR_UP},
        {157.5f, DIR_LEFT},
        {below(157.5f), DIR_UP_LEFT},
        {180.0f, DIR_LEFT},
        {-180.0f, DIR_LEFT},
        {below(-157.5f), DIR_LEFT},
        {-157.5f, DIR_DOWN_LEFT},
        {below(-112.5f), DIR_DOWN_LEFT},
        {-112.5f, DIR_DOWN},
        {below(-67.5f), DIR_DOWN},
        {-67.5f, DIR_DOWN_RIGHT},
        {below(-22.5f), DIR_DOWN_RIGHT},
        {-22.5f, DIR_RIGHT},
        {0.0f, DIR_RIGHT},
        {1000.0f, DIR_LEFT},
        {std::numeric_limits<float>::quiet_NaN(), DIR_NONE},
    };
    for (const SectorCase& c : CASES)
        EXPECT_EQ(cache().getEightFromAngle(c.angle), c.dir) << c.angle;
}

struct NormalizeCase {
    Vec2 v;
    Vec2 expected;
};

TEST(RotateCacheTest, NormalizeRoundsToThreeDecimals) {
    const NormalizeCase CASES[] = {
        {{0, 0}, {1, 0}},
        {{0.0004f, 0}, {1, 0}},    // rounds to the zero vector
        {{-0.0006f, 0}, {1, 0}},   // -0.0001 truncates to 0
        {{-0.0016f, 0}, {-1, 0}},  // -0.0011 truncates to -0.001
        {{3, 4}, {0.6f, 0.8f}},
        {{3, 4.0004f}, {0.6f, 0.8f}},
        {{-3, 4}, {-0.599872f, 0.800096f}},  // -3 reduces to -2.999
        {{0, -2}, {0, -1}},
        {{6, 0}, {1, 0}},
    };
    for (const NormalizeCase& c : CASES) {
        Vec2 n = cache().DirNormalize(c.v);
        EXPECT_FLOAT_EQ(n.x, c.expected.x) << c.v.x << "," << c.v.y;
        EXPECT_FLOAT_EQ(n.y, c.expected.y) << c.v.x << "," << c.v.y;
    }
}

// The cache lives for the process: each run of these two cases (as with
// --gtest_repeat) asks about vectors no earlier run has seen.
float freshOffset() {
    static int runs = 0;
    return 0.01f * float(++runs);
}

TEST(RotateCacheTest, RepeatedAnglesComeFromTheCache) {
    const float y = 0.56781f + freshOffset();
    std::size_t computed = cache().angleComputations();
    std::size_t size = cache().angleCacheSize();
    float first = cache().ToAngle({0.12341f, y});
    EXPECT_EQ(cache().angleComputations(), computed + 1);
    EXPECT_EQ(cache().angleCacheSize(), size + 1);

    // Reduces to the same (0.1234, 0.5678) key.
    float again = cache().ToAngle({0.12343f, y + 0.00003f});
    EXPECT_EQ(again, first);
    EXPECT_EQ(cache().angleComputations(), computed + 1);
    EXPECT_EQ(cache().angleCacheSize(), size + 1);

    // Same y row, new x: a new entry.
    cache().ToAngle({0.12351f, y});
    EXPECT_EQ(cache().angleComputations(), computed + 2);
    EXPECT_EQ(cache().angleCacheSize(), size + 2);
}

TEST(RotateCacheTest, RepeatedLengthsComeFromTheCache) {
    const float big = 12.345f + 100 * freshOffset();
    std::size_t computed = cache().lengthComputations();
    std::size_t size = cache().lengthCacheSize();
    Vec2 a = cache().DirNormalize({big, 6.789f});
    EXPECT_EQ(cache().lengthComputations(), computed + 1);
    EXPECT_EQ(cache().lengthCacheSize(), size + 1);
    EXPECT_NEAR(a.x * a.x + a.y * a.y, 1.0f, 1e-6f);

    // Same squared length, other direction. (Negative inputs would reduce
    // to other keys: -6.789 becomes -6.788.)
    Vec2 b = cache().DirNormalize({6.789f, big});
    EXPECT_EQ(cache().lengthComputations(), computed + 1);
    EXPECT_EQ(cache().lengthCacheSize(), size + 1);
    EXPECT_EQ(b.x, a.y);
    EXPECT_EQ(b.y, a.x);

    // The zero rule never touches the cache.
    cache().DirNormalize({0.0001f, -0.0001f});
    EXPECT_EQ(cache().lengthCacheSize(), size + 1);
}

}  // namespace

TEST(RotateCacheTest, CachedAnswersStayTheComputedOnesAsTheTablesGrow) {
    // Far more keys than the first table holds, asked twice: the second
    // answers (from the tables) must be bit for bit the first (computed) ones.
    struct Answer {
        engine::Vec2 in;
        float angle;
        engine::Vec2 unit;
    };
    std::vector<Answer> first;
    srand48(5);
    for (int i = 0; i < 5000; ++i) {
        engine::Vec2 v(float(lrand48() % 200001 - 100000) / 1000.0f,
                       float(lrand48() % 200001 - 100000) / 1000.0f);
        first.push_back({v, cache().ToAngle(v), cache().DirNormalize(v)});
    }
    for (const Answer& a : first) {
        float angle = cache().ToAngle(a.in);
        engine::Vec2 unit = cache().DirNormalize(a.in);
        ASSERT_EQ(std::memcmp(&angle, &a.angle, sizeof angle), 0) << a.in.x << "," << a.in.y;
        ASSERT_EQ(std::memcmp(&unit, &a.unit, sizeof unit), 0) << a.in.x << "," << a.in.y;
    }
}
