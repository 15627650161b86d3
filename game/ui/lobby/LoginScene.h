#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The title screen: the title picture and one start button. While it shows it
// advances the profile's running time, and on every entry it asks the host to
// preload an interstitial and then a rewarded video.
class LoginScene : public engine::Layer {
public:
    static constexpr const char* BACKGROUND = "ui/login.jpg";
    static constexpr const char* START_BUTTON = "ui/btn_start.png";
    static constexpr float FADE_SECONDS = 0.8f;
    static constexpr float CLEAN_DELAY = 1.6f;

    static LoginScene* create();
    // A new scene holding one LoginScene.
    static engine::Scene* scene();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The start button: fades to a new lobby. Refused while a fade runs.
    void onStart();
    // Drops the textures no node holds any more.
    void clean(float dt);

protected:
    LoginScene() = default;
    bool init() override;
};
