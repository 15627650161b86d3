#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class OffscreenRenderer;
}  // namespace engine

// Measures, on rendered pixels, how well each text label under a node reads.
//
// For every visible label the canvas is drawn with the label's colour set to
// white and to black (everything else unchanged): the difference between the
// two pictures is the label's glyph coverage as it shows on screen, after
// whatever is drawn above it. The text colour is the picture's colour where
// the glyphs cover fully; the background is the ring of pixels just outside
// the glyphs (past their anti-aliased edge), which is the label's own outline
// when it has one and the scene behind it otherwise. The contrast is the WCAG
// ratio between the two, taken at the 10th percentile of the ring so that a
// part of the text over a bright spot counts. A digit atlas draws its own
// dark outline, tinted with its glyphs: there the ring is that outline. The label drawn alone gives
// its full coverage; the share of it that shows is what other nodes leave visible.
class LabelContrast {
public:
    struct Reading {
        std::string text;
        engine::Color3B fill;      // measured text colour
        engine::Color3B backdrop;  // ring pixel at the reported percentile
        double contrast = 0;       // WCAG ratio, 1 .. 21
        double visible = 0;        // share of the glyph coverage that shows, 0 .. 1
        bool onCanvas = false;     // false: nothing of it is drawn inside the canvas
    };

    static constexpr double MIN_CONTRAST = 4.5;

    // WCAG 2 relative luminance of an sRGB colour, and the contrast ratio.
    static double luminance(engine::Color3B c);
    static double ratio(engine::Color3B a, engine::Color3B b);

    // `canvas` is what is drawn (its tree, with identity as the parent
    // transform, onto `renderer`, whose size is the design size); the labels
    // measured are those under `subject`, which must be inside `canvas`.
    static std::vector<Reading> measure(engine::OffscreenRenderer& renderer, engine::Node* canvas,
                                        engine::Node* subject);
};
