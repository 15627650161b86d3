// Armature files of any shape: the reader must log and skip, never crash, and
// whatever it accepts must build a node that plays and draws safely.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/armature/ArmatureNode.h"
#include "engine/armature/ArmatureReader.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/DrawList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet =
        (engine::setLogSink([](const std::string&) {}),
         engine::FileUtils::instance().setResourceRoot("/nonexistent-fuzz-root/"), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::ArmatureFileData file;
    std::string error;
    if (engine::ArmatureReader::read(text, "", file, error)) {
        auto& library = engine::ArmatureLibrary::instance();
        // Sheets named by the input resolve under a root that does not exist.
        library.addArmatureFileFromData("fuzz", text);
        for (const engine::ArmatureData& armature : file.armatures) {
            engine::ArmatureNode* node = engine::ArmatureNode::create(armature.name);
            engine::DrawList list;
            for (int i = 0; i < node->player().animationCount(); ++i) {
                node->player().playByIndex(i, i % 3, i % 2);
                for (int f = 0; f < 4; ++f) {
                    node->player().advance(1.0f / 30);
                    node->visit(list, engine::Affine::identity(), 255);
                }
            }
        }
        library.clear();
    }
    engine::ReleasePool::current().drain();
    // Unknown frame names and their log lines are remembered: forget them.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::FileUtils::instance().clearReports();
    return 0;
}
