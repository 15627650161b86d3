#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class ColorLayer;
class Scene;
}  // namespace engine

// The screen between the lobby and the battle: a full-screen picture while
// every sprite sheet, armature and sound effect of the battle is loaded, then
// a fade to the battle screen, which is built only after all of it is in the
// caches. The lobby music is paused from the moment the screen is shown.
//
// The load runs once, 0.16 s after the screen appears, as one pass through
// loadPlan(); the pass does one group per frame so that the progress bar
// under the picture moves while it works.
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
    // What the battle needs, in loading order, grouped by what one frame does.
    static std::vector<std::vector<LoadItem>> loadPlan();

    static GameLoading* create();
    static engine::Scene* scene();

    void onEnter() override;
    void onExit() override;
    // The one-shot loading step; starts the pass.
    void loading(float dt);

    // Share of the plan's groups done, 0..1.
    float getProgress() const;
    bool isFinished() const { return finished; }

protected:
    GameLoading() = default;
    bool init() override;

private:
    void loadNextGroup(float dt);
    static void load(const LoadItem& item);

    std::vector<std::vector<LoadItem>> plan;
    std::size_t groupsDone = 0;
    bool finished = false;
    engine::ColorLayer* barFill = nullptr;
    float barWidth = 0;
};
