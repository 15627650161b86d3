// Loader of "config_name.json" on any input, then a draw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "game/data/NameLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initialiser runs once per process, so the generator is seeded for the first input
    // only and not again for later ones.
    static bool quiet = (engine::setLogSink([](const std::string&) {}), srand48(1), true);
    (void)quiet;
    NameLists lists;
    lists.loadHeroNames(std::string_view(reinterpret_cast<const char*>(data), size));
    lists.getRandName();
    return 0;
}
