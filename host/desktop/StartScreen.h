#pragma once

#include <functional>
#include <string>

namespace engine {
class Scene;
}

// The screen the desktop host opens first, chosen with --screen (for a quick
// look at one screen, and for screenshots of each): the title screen by
// default, the lobby on one of its three pages, or the lobby with one of its
// dialogs open (a "-tip" name: the dialog showing the tip its button posts).
class StartScreen {
public:
    using Creator = std::function<engine::Scene*()>;

    // "title", "lobby", "skills", "talents", "skill-info", "skill-info-tip", "rename",
    // "rename-tip", "shop", "award".
    static bool isKnown(const std::string& name);
    static const char* names();
    // Null for "title" (the application's own first screen) and unknown names.
    static Creator creator(const std::string& name);
};
