#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}  // namespace engine

// The screen between the lobby and the battle: a full-screen picture while
// every sprite sheet, armature and sound effect of the battle is loaded, then
// a fade to the battle screen, which is built only after all of it is in the
// caches. The lobby music is paused from the moment the screen is shown.
//
// The load runs once, 0.16 s after the screen appears: the whole of
// loadPlan() in that one frame, while the picture stays on screen, then the
// fade starts.
class GameLoading : public engine::Layer {
public:
    static constexpr float START_DELAY = 0.16f;
    static constexpr float FADE_SECONDS = 0.3f;

    enum class LoadKind { SHEET, ARMATURE_SHEET, ARMATURE_FILE, SOUND };
    struct LoadItem {
        LoadKind kind;
        std::string file;   // sheet, armature file or sound
        std::string image;  // the sheet's texture; empty for the others
    };
    // What the battle needs, in loading order.
    static std::vector<LoadItem> loadPlan();

    static GameLoading* create();
    static engine::Scene* scene();

    void onEnter() override;
    void onExit() override;
    // The one-shot loading step: loads everything and starts the fade to the battle.
    void loading(float dt);

    bool isFinished() const { return finished; }

protected:
    GameLoading() = default;
    bool init() override;

private:
    static void load(const LoadItem& item);

    bool finished = false;
};
