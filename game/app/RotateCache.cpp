#include "game/app/RotateCache.h"

#include <climits>
#include <cmath>
#include <cstring>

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
int reduced4(float c) {
    return truncToInt((static_cast<double>(c) + 0.00005) * 10000);
}

float reduce3(float c) {
    return static_cast<float>(truncToInt((static_cast<double>(c) + 0.0005) * 1000)) / 1000.0f;
}

uint64_t pairKey(int x, int y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

uint64_t bitsKey(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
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

// The angle is a function of the reduced coordinates alone, so a key of the
// two whole numbers gives the same answers as the computation.
float RotateCache::ToAngle(engine::Vec2 v) {
    int ix = reduced4(v.x), iy = reduced4(v.y);
    uint64_t key = pairKey(ix, iy);
    float angle;
    if (angleCache.lookup(key, angle)) return angle;
    ++angleComputations_;
    angle = computeAngle(static_cast<float>(iy) / 10000.0f, static_cast<float>(ix) / 10000.0f);
    angleCache.insert(key, angle);
    return angle;
}

engine::Vec2 RotateCache::DirNormalize(engine::Vec2 v) {
    float x = reduce3(v.x);
    float y = reduce3(v.y);
    float s = x * x + y * y;
    if (s == 0) return {1, 0};
    uint64_t key = bitsKey(s);
    float length;
    if (!lengthCache.lookup(key, length)) {
        ++lengthComputations_;
        length = sqrtf(s);
        lengthCache.insert(key, length);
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
    return angleCache.size();
}

std::size_t RotateCache::FlatTable::slotOf(uint64_t key) const {
    // Fibonacci hashing spreads the packed coordinates over the table.
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29)) & (keys_.size() - 1);
}

bool RotateCache::FlatTable::lookup(uint64_t key, float& value) const {
    if (keys_.empty()) return false;
    std::size_t mask = keys_.size() - 1;
    for (std::size_t i = slotOf(key);; i = (i + 1) & mask) {
        if (!used_[i]) return false;
        if (keys_[i] == key) {
            value = values_[i];
            return true;
        }
    }
}

void RotateCache::FlatTable::insert(uint64_t key, float value) {
    if ((size_ + 1) * 2 > keys_.size()) grow();
    std::size_t mask = keys_.size() - 1;
    std::size_t i = slotOf(key);
    while (used_[i]) i = (i + 1) & mask;
    used_[i] = 1;
    keys_[i] = key;
    values_[i] = value;
    ++size_;
}

void RotateCache::FlatTable::grow() {
    std::vector<uint64_t> oldKeys = std::move(keys_);
    std::vector<float> oldValues = std::move(values_);
    std::vector<uint8_t> oldUsed = std::move(used_);
    std::size_t capacity = oldKeys.empty() ? 1024 : oldKeys.size() * 2;
    keys_.assign(capacity, 0);
    values_.assign(capacity, 0);
    used_.assign(capacity, 0);
    size_ = 0;
    for (std::size_t i = 0; i < oldKeys.size(); ++i)
        if (oldUsed[i]) insert(oldKeys[i], oldValues[i]);
}
