// Feeds arbitrary bytes to the stage parser: it must never crash, read out of
// bounds or recurse deeply, whatever the file holds.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "game/battle/arena/StageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    StageLoader::Grid grid;
    StageLoader::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", grid);
    for (auto& row : grid)
        for (int32_t v : row)
            if (v > 0 && !StageLoader::kindOf(v)) __builtin_trap();  // unknown values are cleared
    return 0;
}
