#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"

// The busy overlay: a dark veil over the whole screen with the loading animation, taking every
// touch before anything else can see it. AppCenter::promptLoadingUI() adds one to the running
// scene and dissmissLoadingUI() removes one; the overlays are found by TAG.
class LoadingLayer : public engine::Layer {
public:
    static constexpr int TAG = 10086;
    // Drawn above every other child of the scene.
    static constexpr int Z_ORDER = 10086;
    // Ahead of every other touch receiver of the game.
    static constexpr int TOUCH_PRIORITY = -129;
    static constexpr uint8_t SHADE_OPACITY = 125;
    // Game time after which an overlay nobody removed goes by itself.
    static constexpr float GIVE_UP_SECONDS = 60;
    static constexpr const char* ANIMATION_NAME = "LoadingAnim";
    static constexpr const char* ANIMATION_FILE = "loading_anim/LoadingAnim.ExportJson";
    static constexpr const char* ANIMATION_FRAMES = "loading_anim/LoadingAnim0.plist";
    static constexpr const char* ANIMATION_TEXTURE = "loading_anim/LoadingAnim0.png";

    static LoadingLayer* createLayer();
    // Registers the animation's sprite frames (once; a missing sheet is logged once).
    static void loadAnimationFrames();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    LoadingLayer() = default;

private:
    void addAnimation();
};
