#pragma once

#include <cstddef>
#include <map>

#include "engine/base/Geometry.h"
#include "game/app/Direction.h"

// Angles and unit directions for movement, facing and aiming, memoised.
// Inputs are reduced to a few decimals first so that the small vectors that
// dominate (unit directions, per-frame offsets) map onto a finite key set and
// a repeated question costs a map lookup instead of atan2f / sqrtf. The caches
// only grow. Main thread only.
class RotateCache {
public:
    static RotateCache* GetInstance();

    // Degrees counter-clockwise from +x, in (-180, 180].
    float ToAngle(engine::Vec2 v);
    // v scaled to length 1; (1, 0) when v reduces to the zero vector.
    engine::Vec2 DirNormalize(engine::Vec2 v);
    // Direction index 1..8 for an angle in degrees; DIR_NONE only for NaN.
    int getEightFromAngle(float angle) const;

    // Cache statistics, for tests and benchmarks.
    std::size_t angleCacheSize() const;
    std::size_t lengthCacheSize() const { return lengthCache.size(); }
    std::size_t angleComputations() const { return angleComputations_; }
    std::size_t lengthComputations() const { return lengthComputations_; }

private:
    RotateCache() = default;
    RotateCache(const RotateCache&) = delete;
    RotateCache& operator=(const RotateCache&) = delete;

    // Rounded y -> rounded x -> angle.
    std::map<float, std::map<float, float>> angleCache;
    // Squared length -> length.
    std::map<float, float> lengthCache;
    std::size_t angleComputations_ = 0;
    std::size_t lengthComputations_ = 0;
};
