#pragma once

class GameApplication;

// Plugs the lobby's screens into the pieces that cannot name them: the
// application's first scene is the title screen, and the battle panels leave
// for a new lobby.
class ScreenFlow {
public:
    static void install(GameApplication& app);
};
