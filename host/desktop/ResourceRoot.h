#pragma once

#include <string>

// The folder every resource name is looked up from. The game names files
// relative to res/, and FileUtils tries a name under <root>/res/ before
// <root> itself, so the root may be res/ itself or the folder holding it.
struct ResourceRoot {
    std::string dir;      // "" = the working directory
    std::string problem;  // why no folder was found (for the user); empty when one was

    // `option` is the --res argument (may be empty). Without it, an installed
    // tree's ../share/brawler beside the executable's folder is taken, else
    // res/ from next to the executable or from up to two folders above it
    // (the executable's place in the build tree), else the working directory.
    // A missing `option` stays the root: resources are then not found at all.
    static ResourceRoot locate(const std::string& option, const std::string& executableDir);
};
