#pragma once

#include <string>

namespace engine {

// Where the player's profile lives when the host names no file.
class ProfileLocation {
public:
    // Folder for this game under $XDG_DATA_HOME (only if absolute, as the XDG
    // rules say), else under ~/.local/share; empty when neither can be found.
    static std::string defaultDirectory();
    // The profile file inside defaultDirectory(); "profile.sqlite" in the
    // working directory as a last resort.
    static std::string defaultPath();
    // Creates every missing folder above the file (mode 0700); true when the
    // parent folder exists afterwards.
    static bool ensureParentDirectory(const std::string& filePath);
};

}  // namespace engine
