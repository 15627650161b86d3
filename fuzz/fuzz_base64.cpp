// base64_decode on any input; the output can never exceed three bytes per four of input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/data/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string out;
    base64_decode(std::string_view(reinterpret_cast<const char*>(data), size), out);
    if (out.size() > (size + 3) / 4 * 3) std::abort();
    return 0;
}
