#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/app/Direction.h"

// Angles and unit directions for movement, facing and aiming, memoised.
// Inputs are reduced to a few decimals first so that the small vectors that
// dominate (unit directions, per-frame offsets) map onto a finite key set and
// a repeated question costs a table lookup instead of atan2f / sqrtf. The
// keys are whole numbers (the reduced coordinates, the bits of the squared
// length) in open-addressed tables; the caches only grow. Main thread only.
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

    // Linear probing over a power-of-two table kept at most half full.
    class FlatTable {
    public:
        // True and the stored value when the key is held.
        bool lookup(uint64_t key, float& value) const;
        // For a key not held yet.
        void insert(uint64_t key, float value);
        std::size_t size() const { return size_; }

    private:
        std::size_t slotOf(uint64_t key) const;
        void grow();
        std::vector<uint64_t> keys_;
        std::vector<float> values_;
        std::vector<uint8_t> used_;
        std::size_t size_ = 0;
    };

    // Reduced (x, y) as two 32-bit integers -> angle.
    FlatTable angleCache;
    // Bits of the squared length -> length.
    FlatTable lengthCache;
    std::size_t angleComputations_ = 0;
    std::size_t lengthComputations_ = 0;
};
