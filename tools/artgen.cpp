// Draws every picture, sprite sheet and armature the game loads, with cairo,
// into a resource tree.
//
// usage: artgen OUT_DIR
// Output is deterministic (same bytes on every run); files whose bytes did not
// change are left untouched.

#include <cstdio>

#include "tools/art/AppIcon.h"
#include "tools/art/Battle.h"
#include "tools/art/Effects.h"
#include "tools/art/Fighter.h"
#include "tools/art/Lobby.h"
#include "tools/art/Output.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUT_DIR\n");
        return 2;
    }
    art::Output out(argv[1], "artgen");
    art::writeArena(out);
    art::writeBattleUi(out);
    art::writeFighters(out);
    art::writeEffects(out);
    art::writeLobby(out);
    art::writeAppIcons(out);
    int stale = out.finish();
    std::printf("artgen: %d files, %d rewritten, %d stale removed\n", out.files() - 1,
                out.written(), stale);
    return 0;
}
