/*
 * Hands over factory functions, not scenes, so no screen is built until its creator is called.
 */
#include "game/ui/lobby/ScreenFlow.h"

#include "game/app/GameApplication.h"
#include "game/ui/battle/BattleExit.h"
#include "game/ui/lobby/LoginScene.h"
#include "game/ui/lobby/StartScene.h"

void ScreenFlow::install(GameApplication& app) {
    app.setTitleSceneCreator(LoginScene::scene);
    BattleExit::setLobbySceneCreator(StartScene::scene);
}
