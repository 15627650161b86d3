#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

// One emitter as read from a particle file. The files keep the ".plist"
// extension the game names; the content is JSON:
//
//   {
//     "texture": "spark.png",
//     "maxParticles": 120,
//     "rate": 30,
//     "duration": -1,
//     "life": 2.0, "lifeVariance": 0.5,
//     "speed": 60, "speedVariance": 20,
//     "angle": 90, "angleVariance": 25,
//     "gravity": [0, -30],
//     "positionVariance": [40, 4],
//     "startSize": 24, "endSize": 6,
//     "colors": [
//       {"at": 0, "color": [255, 255, 255, 0]},
//       {"at": 0.2, "color": [255, 240, 160, 255]},
//       {"at": 1, "color": [255, 120, 0, 0]}
//     ]
//   }
//
// "texture" (required) is the one picture every particle shows, relative to
// the file's directory. "maxParticles" (1..10000, default 100) caps the live
// particles; "rate" (particles per second, >= 0, default 10) is how fast they
// are emitted, for "duration" seconds (-1, the default: for ever). Each
// particle lives "life" seconds (> 0, default 1) +- "lifeVariance", starts
// within +- "positionVariance" (points, [x, y]) of the emitter and travels at
// "speed" (points per second) +- "speedVariance" in the direction "angle"
// (degrees counter-clockwise from +x) +- "angleVariance", accelerated by
// "gravity" (points per second squared). Its side grows or shrinks linearly
// from "startSize" to "endSize" (points, >= 0, default 16 and 16). Its colour
// follows the ramp "colors": stops at "at" in 0..1 of its life (any order,
// at least one), linear between stops, the first and last held outside them
// (default: opaque white all the way).
//
// Variances are drawn uniformly from -v to +v. Numbers must be finite.
struct ParticleConfig {
    struct ColorStop {
        float at = 0;
        Color4B color;
    };

    std::string texture;
    int maxParticles = 100;
    float rate = 10;
    float duration = -1;
    float life = 1, lifeVariance = 0;
    float speed = 0, speedVariance = 0;
    float angle = 0, angleVariance = 0;
    Vec2 gravity;
    Vec2 positionVariance;
    float startSize = 16, endSize = 16;
    std::vector<ColorStop> colors;  // sorted by `at`; empty: opaque white

    // Reads a particle file's text; `baseDir` (may be "", else ends in '/')
    // prefixes the texture. False with a one-line `error` on any malformed
    // field: an emitter is small, so nothing is skipped silently.
    static bool read(const std::string& json, const std::string& baseDir, ParticleConfig& out,
                     std::string& error);
    // The ramp's colour at `t` (0..1 of a life).
    Color4B colorAt(float t) const;
};

}  // namespace engine
