#include "game/app/RotateCache.h"

#include <climits>
#include <cmath>

namespace {

// Truncation toward zero. Values outside int (and NaN) saturate instead of
// being undefined, which also keeps NaN out of the ordered map keys.
int truncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// The offset is added before truncating, so negative values are truncated
// after the shift rather than rounded symmetrically; the keys depend on it.
float reduce4(float c) {
    return static_cast<float>(truncToInt((static_cast<double>(c) + 0.00005) * 10000)) / 10000.0f;
}

float reduce3(float c) {
    return static_cast<float>(truncToInt((static_cast<double>(c) + 0.0005) * 1000)) / 1000.0f;
}

constexpr double ANGLE_ZERO_EPSILON = 1.192092896e-07;
constexpr double PI_APPROX = 3.1415926535898;

float computeAngle(float y, float x) {
    float a = atan2f(y, x);
    if (std::fabs(static_cast<double>(a)) < ANGLE_ZERO_EPSILON) a = 0;
    return static_cast<float>(static_cast<double>(a) / PI_APPROX * 180);
}

}  // namespace

RotateCache* RotateCache::GetInstance() {
    static RotateCache instance;
    return &instance;
}

float RotateCache::ToAngle(engine::Vec2 v) {
    float x = reduce4(v.x);
    float y = reduce4(v.y);
    std::map<float, float>& row = angleCache[y];
    auto hit = row.find(x);
    if (hit != row.end()) return hit->second;
    ++angleComputations_;
    float angle = computeAngle(y, x);
    row.emplace(x, angle);
    return angle;
}

engine::Vec2 RotateCache::DirNormalize(engine::Vec2 v) {
    float x = reduce3(v.x);
    float y = reduce3(v.y);
    float s = x * x + y * y;
    if (s == 0) return {1, 0};
    auto hit = lengthCache.find(s);
    float length;
    if (hit != lengthCache.end()) {
        length = hit->second;
    } else {
        ++lengthComputations_;
        length = sqrtf(s);
        lengthCache.emplace(s, length);
    }
    return {x / length, y / length};
}

int RotateCache::getEightFromAngle(float a) const {
    // Both ends of the range belong to DIR_LEFT.
    if (a >= 22.5f && a < 67.5f) return DIR_UP_RIGHT;
    if (a >= -22.5f && a < 22.5f) return DIR_RIGHT;
    if (a >= -67.5f && a < -22.5f) return DIR_DOWN_RIGHT;
    if (a >= -112.5f && a < -67.5f) return DIR_DOWN;
    if (a >= -157.5f && a < -112.5f) return DIR_DOWN_LEFT;
    if (a < -157.5f) return DIR_LEFT;
    if (a >= 157.5f) return DIR_LEFT;
    if (a >= 112.5f && a < 157.5f) return DIR_UP_LEFT;
    if (a >= 67.5f && a < 112.5f) return DIR_UP;
    return DIR_NONE;
}

std::size_t RotateCache::angleCacheSize() const {
    std::size_t total = 0;
    for (const auto& row : angleCache) total += row.second.size();
    return total;
}
