// UI layouts of any shape: the reader must log and skip, never crash, and the
// tree it builds must survive lookup, cloning and drawing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/DrawList.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet =
        (engine::setLogSink([](const std::string&) {}),
         engine::FileUtils::instance().setResourceRoot("/nonexistent-fuzz-root/"), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (engine::Widget* root = engine::LayoutReader::readData(text, "fuzz")) {
        root->findWidget("root");
        engine::Widget* copy = root->clone();
        engine::DrawList list;
        root->visit(list, engine::Affine::identity(), 255);
        copy->visit(list, engine::Affine::identity(), 255);
    }
    engine::ReleasePool::current().drain();
    // Names of missing pictures and sheets are remembered: forget them.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::FileUtils::instance().clearReports();
    return 0;
}
