#include "tests/host/LabelContrast.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/DrawList.h"
#include "engine/render/sdl/OffscreenRenderer.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextLabel.h"

namespace {

using engine::Color3B;
using engine::Node;

// Coverage (0..255, the largest channel difference of the two probe colours)
// at or above which a pixel is glyph, and fully glyph; below RING_MAX, clear of
// it. A text label's glyphs are white, so coverage is their alpha and any of it
// mixes the text into a pixel. A digit atlas draws its own dark outline, tinted
// with the rest: there the outline (coverage of its darker colour) is the ring.
constexpr int GLYPH_MIN = 64;
constexpr int GLYPH_FULL = 192;
constexpr int RING_MAX = 13;
constexpr int ATLAS_GLYPH_MIN = 128;
constexpr double PERCENTILE = 0.10;

struct Picture {
    int w = 0, h = 0;
    std::vector<Color3B> px;
    const Color3B& at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

Picture grab(engine::OffscreenRenderer& renderer, const engine::DrawList& list) {
    engine::Size size = renderer.outputSize();
    renderer.draw(list, size, engine::Color4B{0, 0, 0, 255});
    SDL_Surface* s = renderer.surface();
    Picture p;
    p.w = s->w;
    p.h = s->h;
    p.px.resize(size_t(p.w) * size_t(p.h));
    SDL_LockSurface(s);
    for (int y = 0; y < p.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < p.w; ++x) {
            uint8_t r, g, b;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            p.px[size_t(y) * size_t(p.w) + size_t(x)] = Color3B{r, g, b};
        }
    }
    SDL_UnlockSurface(s);
    return p;
}

Picture drawTree(engine::OffscreenRenderer& renderer, Node* canvas) {
    engine::DrawList list;
    canvas->visit(list, engine::Affine::identity(), 255);
    return grab(renderer, list);
}

// `label` alone, placed and faded as it is inside `canvas`.
Picture drawAlone(engine::OffscreenRenderer& renderer, Node* canvas, Node* label) {
    engine::Affine parent = engine::Affine::identity();
    int opacity = 255;
    for (Node* n = label->getParent(); n && n != canvas->getParent(); n = n->getParent()) {
        parent = n->nodeToParentTransform().concat(parent);
        opacity = opacity * n->getOpacity() / 255;
    }
    engine::DrawList list;
    label->visit(list, parent, uint8_t(opacity));
    return grab(renderer, list);
}

std::vector<int> coverage(const Picture& light, const Picture& dark) {
    std::vector<int> c(light.px.size());
    for (size_t i = 0; i < c.size(); ++i) {
        const Color3B &a = light.px[i], &b = dark.px[i];
        c[i] = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
    return c;
}

// Visible labels with text under `node`.
void collect(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible()) return;
    if (auto* t = dynamic_cast<engine::TextLabel*>(node); t && t->getTexture()) out.push_back(t);
    if (auto* d = dynamic_cast<engine::DigitLabel*>(node); d && !d->getString().empty())
        out.push_back(d);
    for (Node* child : node->getChildren()) collect(child, out);
}

std::string textOf(Node* label) {
    if (auto* t = dynamic_cast<engine::TextLabel*>(label)) return t->getString();
    return static_cast<engine::DigitLabel*>(label)->getString();
}

double channel(int v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double LabelContrast::luminance(Color3B c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double LabelContrast::ratio(Color3B a, Color3B b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<LabelContrast::Reading> LabelContrast::measure(engine::OffscreenRenderer& renderer,
                                                           Node* canvas, Node* subject) {
    std::vector<Node*> labels;
    collect(subject, labels);
    const Picture shown = drawTree(renderer, canvas);
    std::vector<Reading> readings;
    for (Node* label : labels) {
        Reading r;
        r.text = textOf(label);
        const bool atlas = dynamic_cast<engine::DigitLabel*>(label) != nullptr;
        const int glyphMin = atlas ? ATLAS_GLYPH_MIN : GLYPH_MIN;
        const int ringMax = atlas ? ATLAS_GLYPH_MIN : RING_MAX;
        const Color3B colour = label->getColor();
        label->setColor(Color3B::white());
        const Picture light = drawTree(renderer, canvas);
        const Picture lightAlone = drawAlone(renderer, canvas, label);
        label->setColor(Color3B::black());
        const Picture dark = drawTree(renderer, canvas);
        const Picture darkAlone = drawAlone(renderer, canvas, label);
        label->setColor(colour);

        const std::vector<int> cover = coverage(light, dark);
        const std::vector<int> alone = coverage(lightAlone, darkAlone);
        long seen = 0, full = 0;
        for (size_t i = 0; i < cover.size(); ++i) {
            seen += cover[i];
            full += alone[i];
        }
        r.onCanvas = full > 0;
        if (!r.onCanvas) {
            readings.push_back(r);
            continue;
        }
        r.visible = std::min(1.0, double(seen) / double(full));

        // Text colour: where the glyphs cover (nearly) fully, with what little
        // of the backdrop shows through taken out: shown = a * text + dark,
        // dark being the backdrop's share (1 - a) * behind.
        int best = *std::max_element(cover.begin(), cover.end());
        int fullAt = std::min(GLYPH_FULL, best);
        double sum[3] = {0, 0, 0};
        long n = 0;
        for (size_t i = 0; i < cover.size() && fullAt > 0; ++i) {
            if (cover[i] < fullAt) continue;
            double a = cover[i] / 255.0;
            const Color3B &s = shown.px[i], &d = dark.px[i];
            sum[0] += (s.r - d.r) / a;
            sum[1] += (s.g - d.g) / a;
            sum[2] += (s.b - d.b) / a;
            ++n;
        }
        if (n == 0) {
            r.contrast = 1;
            readings.push_back(r);
            continue;
        }
        auto mean = [&](double v) {
            return uint8_t(std::clamp(std::lround(v / double(n)), 0L, 255L));
        };
        r.fill = Color3B{mean(sum[0]), mean(sum[1]), mean(sum[2])};

        // The ring: clear pixels next to glyph pixels.
        std::vector<std::pair<double, Color3B>> ring;
        for (int y = 0; y < shown.h; ++y)
            for (int x = 0; x < shown.w; ++x) {
                size_t i = size_t(y) * size_t(shown.w) + size_t(x);
                if (cover[i] >= ringMax) continue;
                bool next = false;
                for (int dy = -1; dy <= 1 && !next; ++dy)
                    for (int dx = -1; dx <= 1 && !next; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        next = nx >= 0 && ny >= 0 && nx < shown.w && ny < shown.h &&
                               cover[size_t(ny) * size_t(shown.w) + size_t(nx)] >= glyphMin;
                    }
                if (next) ring.push_back({ratio(r.fill, shown.px[i]), shown.px[i]});
            }
        if (ring.empty()) {
            r.contrast = 1;
            readings.push_back(r);
            continue;
        }
        size_t k = size_t(double(ring.size() - 1) * PERCENTILE);
        std::nth_element(ring.begin(), ring.begin() + long(k), ring.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        r.contrast = ring[k].first;
        r.backdrop = ring[k].second;
        readings.push_back(r);
    }
    return readings;
}
