#pragma once

#include <functional>

namespace engine {
class Scene;
}

// How the battle panels leave the match: the running scene is replaced by the
// lobby's scene through a 0.8 s fade. The lobby's builder is plugged in by
// whoever provides the lobby (the desktop host, tests).
class BattleExit {
public:
    static constexpr float FADE_SECONDS = 0.8f;
    using SceneCreator = std::function<engine::Scene*()>;

    static void setLobbySceneCreator(SceneCreator creator);
    // Starts the fade to the lobby. Refused (false, nothing done) while the
    // Director is already fading, so a second tap during a fade cannot queue
    // a second transition.
    static bool toLobby();
};
