// Plays whole headless matches, one per seed, and prints how each ended: the
// check that a match plays the same on every CPU, compiler and standard
// library (scripts/cross-arm64 runs it on x86-64 and, under qemu-user, as an
// arm64 build). Only the engine core and the game: it builds wherever they do.
//
// Usage: headless_match RES_DIR single|multi SEED...
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "game/battle/arena/MatchRunner.h"
#include "game/ui/battle/GameLoading.h"

namespace {

// What the loading screen puts in the caches before a battle (no sounds).
void loadBattleResources() {
    for (const GameLoading::LoadItem& item : GameLoading::loadPlan()) {
        if (item.kind == GameLoading::LoadKind::SHEET)
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(item.file, item.image);
        else if (item.kind == GameLoading::LoadKind::ARMATURE_SHEET)
            engine::ArmatureLibrary::instance().addSheet(item.file, item.image);
        else if (item.kind == GameLoading::LoadKind::ARMATURE_FILE)
            engine::ArmatureLibrary::instance().addArmatureFile(item.file);
    }
}

bool parseSeed(const char* text, long& seed) {
    char* end = nullptr;
    seed = std::strtol(text, &end, 10);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    const std::string battle = argc > 2 ? argv[2] : "";
    if (argc < 4 || (battle != "single" && battle != "multi")) {
        std::fprintf(stderr, "usage: headless_match RES_DIR single|multi SEED...\n");
        return 2;
    }
    engine::KeyValueStore::setSharedPath(engine::KeyValueStore::IN_MEMORY);
    engine::FileUtils::instance().setResourceRoot(std::string(argv[1]) + "/");
    for (int i = 3; i < argc; ++i) {
        long seed = 0;
        if (!parseSeed(argv[i], seed)) {
            std::fprintf(stderr, "headless_match: not a seed: %s\n", argv[i]);
            return 2;
        }
        engine::Director::instance().reset();
        loadBattleResources();
        std::uint64_t hash = 0;
        int frames = 0;
        {
            MatchRunner match({battle == "multi" ? BATTLE_MULTI : BATTLE_SINGLE, seed});
            frames = match.run();
            hash = match.hash();
        }
        engine::Director::instance().reset();
        engine::ReleasePool::current().drain();
        std::printf("%s seed %ld: %d frames, world hash %016" PRIx64 "\n", battle.c_str(), seed,
                    frames, hash);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
