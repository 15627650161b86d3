#pragma once

#include <functional>

#include "engine/base/Application.h"
#include "game/app/BattleType.h"

namespace engine {
class Scene;
}

// The game's application object: configures the engine at launch, shows the
// first screen, and applies the background rule (single battles and menus
// freeze the frame loop, multi battles keep it running; music and the
// attribution service pause either way).
//
// The pieces it reaches that live elsewhere (the profile, the title screen,
// the music) are plugged in through hooks so that each can be wired where it
// is written, and observed in tests.
class GameApplication : public engine::Application {
public:
    // Access to the player profile. create() makes the profile singleton
    // (loading the stored profile and the tables); battleType() reads the
    // battle type it holds. Default: appCenterAccess(). An empty member means
    // no profile / BATTLE_SINGLE.
    struct ProfileAccess {
        std::function<void()> create;
        std::function<BATTLETYPE()> battleType;
    };
    // Background music. Default: audioEngineMusic(). Empty members are no-ops.
    struct MusicControl {
        std::function<void()> pause;
        std::function<void()> resume;
    };
    using SceneCreator = std::function<engine::Scene*()>;

    static const char* attributionAppToken();
    static constexpr double FRAME_INTERVAL = 1.0 / 30.0;
    static constexpr float DESIGN_WIDTH = 960;
    static constexpr float DESIGN_HEIGHT = 540;

    // The profile singleton AppCenter.
    static ProfileAccess appCenterAccess();
    // The engine's audio engine.
    static MusicControl audioEngineMusic();
    // Process-wide, set by whoever owns the piece (or a test).
    static void setProfileAccess(ProfileAccess access);
    static void setMusicControl(MusicControl control);

    // Default: an empty scene.
    void setTitleSceneCreator(SceneCreator creator) { titleSceneCreator_ = std::move(creator); }

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    static BATTLETYPE currentBattleType();

    SceneCreator titleSceneCreator_;
};
