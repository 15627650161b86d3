// UTF-8 width helpers on any NUL-terminated text: the first two bytes pick start and width.
// The text lives in a block of exactly its length + 1, so a read past the NUL is reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/data/Utf8Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int start = data[0] % 16;
    int width = data[1] % 32;
    size_t len = size - 2;
    auto text = std::make_unique<char[]>(len + 1);
    std::memcpy(text.get(), data + 2, len);
    text[len] = '\0';

    int total = getUtf8StrCharLen(text.get());
    std::string out;
    getUtf8StrStr(text.get(), start, width, out);
    if (out.size() > std::strlen(text.get())) std::abort();
    int taken = getUtf8StrCharLen(out.c_str());
    // At most one unit beyond the asked width, and never wider than the whole text.
    if (taken > width + 1 || (start == 0 && taken > total)) std::abort();
    return 0;
}
