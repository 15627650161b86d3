/*
 * Ends a battle by fading to a scene built by a stored creator, or to an empty scene when the
 * creator is unset or returns null.
 */
#include "game/ui/battle/BattleExit.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

// A function-local static is constructed on first use, so setting it during static initialization
// works.
BattleExit::SceneCreator& lobbyCreator() {
    static BattleExit::SceneCreator creator;
    return creator;
}

}  // namespace

void BattleExit::setLobbySceneCreator(SceneCreator creator) {
    lobbyCreator() = std::move(creator);
}

bool BattleExit::toLobby() {
    engine::Director& director = engine::Director::instance();
    // Tested before the creator runs, so a refused call builds no scene.
    if (director.isInTransition()) return false;
    engine::Scene* lobby = lobbyCreator() ? lobbyCreator()() : nullptr;
    if (!lobby) {
        // Nothing plugged in (tests, tools): the battle still ends.
        engine::log("battle: no lobby scene; leaving to an empty scene");
        lobby = engine::Scene::create();
    }
    director.replaceScene(lobby, FADE_SECONDS);
    return true;
}
