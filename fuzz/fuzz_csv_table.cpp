// CSV table reader: any file text, then lookups in the resulting table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "game/data/ConfigurationMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ConfigurationMgr mgr;
    mgr.loadTable("t", text, "table/t.csv");
    for (const auto& row : mgr.getTable("t")) {
        auto id = row.find("id");
        // Rows without an "id" cell are skipped; the others are looked up again by their own id,
        // whether or not they have a "v" column.
        if (id != row.end()) mgr.get("t", id->second.c_str(), "v");
    }
    // A fixed id exercises the lookup even when the table has no rows.
    mgr.get("t", "1", "id");
    return 0;
}
