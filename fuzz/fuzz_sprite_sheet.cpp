// Sprite-sheet documents of any shape: the parser must log and skip, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    auto& cache = engine::SpriteFrameCache::instance();
    cache.addSpriteFramesWithData(std::string(reinterpret_cast<const char*>(data), size), "",
                                  "fuzz.png");
    cache.removeSpriteFrames();
    // No frame loop runs here: release what a frame's end would.
    engine::TextureCache::instance().removeAllTextures();
    engine::ReleasePool::current().drain();
    return 0;
}
