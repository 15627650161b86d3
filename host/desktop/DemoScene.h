#pragma once

#include <functional>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

namespace engine {
class DigitLabel;
class ProgressBar;
class RadialProgress;
class TextLabel;
}  // namespace engine

// The engine demo (brawler --demo): sprites, a sprite batch, both kinds of
// labels, a render target shown through a flipped sprite, control buttons,
// bar and radial progress and running actions. The fixed layout below is
// what the screenshot test looks for.
class DemoScene : public engine::Scene {
public:
    static constexpr engine::Color3B BACKGROUND{30, 40, 80};
    static constexpr engine::Vec2 RED_SQUARE{120, 430};  // 64 x 64, centre
    static constexpr engine::Vec2 SPINNER{250, 430};
    static constexpr engine::Vec2 TITLE{480, 505};
    static constexpr float TITLE_SIZE = 36;
    static constexpr engine::Vec2 CLOCK{480, 440};
    static constexpr float BATCH_Y = 330;
    static constexpr int BATCH_COUNT = 24;
    static constexpr engine::Vec2 TARGET_VIEW{800, 430};  // centre of the 160 x 80 picture
    static constexpr engine::Size TARGET_SIZE{160, 80};   // upper half yellow, lower magenta
    static constexpr engine::Color3B TARGET_TOP{255, 230, 0}, TARGET_BOTTOM{230, 0, 200};
    static constexpr engine::Vec2 BUTTON_TAP{120, 90}, BUTTON_RESET{300, 90};
    static constexpr engine::Size BUTTON_SIZE{150, 56};
    static constexpr engine::Vec2 COUNTER{210, 160};
    static constexpr engine::Vec2 BAR{620, 90};
    static constexpr engine::Vec2 RING{840, 110};

    static DemoScene* create();

    int taps() const { return taps_; }
    // Runs with the new count whenever a button changes it.
    void setOnTaps(std::function<void(int)> onTaps) { onTaps_ = std::move(onTaps); }
    engine::TextLabel* titleLabel() const { return title_; }

    void update(float dt) override;
    void onEnter() override;

protected:
    DemoScene() = default;

private:
    void build();
    void addSprites();
    void addBatch();
    void addLabels();
    void addRenderTarget();
    void addButtons();
    void addProgress();
    void setTaps(int taps);

    engine::TextLabel* title_ = nullptr;
    engine::TextLabel* counter_ = nullptr;
    engine::DigitLabel* clock_ = nullptr;
    engine::ProgressBar* bar_ = nullptr;
    engine::RadialProgress* ring_ = nullptr;
    std::function<void(int)> onTaps_;
    int taps_ = 0;
    int frames_ = 0;
};
