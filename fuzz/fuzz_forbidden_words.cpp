// Loader of "noNeedWord.json" on any input, then the filter on a few names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "game/data/NameLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    NameLists lists;
    lists.loadForbiddenWords(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* name : {"", "admin", "Rook", "\xE5\xB0\x8F\xE9\xBE\x99"}) {
        lists.isNameLegal(name);
    }
    return 0;
}
