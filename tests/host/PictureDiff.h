#pragma once

#include <string>

#include "engine/render/Image.h"

// Two pictures of one screen drawn by different renderers, compared pixel by
// pixel with room for how samplers differ: two colours match when no channel
// is further apart than CHANNEL_TOLERANCE (a blend rounded the other way,
// linear against nearest sampling inside a smooth gradient), and a pixel
// differs only when neither picture has its colour within one pixel of where
// the other has it (two samplers may place an edge half a texel apart, which
// moves it by one pixel; a wrong texture, colour or position moves it
// further, or not at all).
struct PictureDiff {
    static constexpr int CHANNEL_TOLERANCE = 24;

    int differing = 0;
    double share = 0;       // of all pixels
    engine::Image picture;  // differing pixels red over a darkened copy of the first picture

    // The pictures must have one size.
    static PictureDiff compare(const engine::Image& a, const engine::Image& b);
    // `a`, `b` and the difference written as NAME-a.png, NAME-b.png, NAME-diff.png in `folder`.
    void save(const engine::Image& a, const engine::Image& b, const std::string& folder,
              const std::string& name, const char* aLabel, const char* bLabel) const;
};
