/*
 * Walks UTF-8 text one code point at a time and merges neighbours that get the same font index.
 * Since decode() always advances by at least one byte, split() ends on malformed input too, and
 * its runs cover the text without gaps.
 */
#include "engine/render/FontRuns.h"

namespace engine {

size_t FontRuns::decode(std::string_view text, size_t pos, char32_t& codePoint) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    codePoint = INVALID;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Rejects stray continuation bytes, leads from 0xF8 up and sequences cut off by the end of the
    // text.
    if (length == 0 || lead >= 0xF8 || pos + length > text.size()) return 1;
    // Keeps the lead's payload bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return 1;
        value = (value << 6) | (next & 0x3F);
    }
    // Smallest value that needs each length, indexed by length; anything below it is overlong.
    static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < SMALLEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 1;
    codePoint = value;
    return length;
}

std::vector<FontRun> FontRuns::split(std::string_view text,
                                     const std::function<int(char32_t)>& fontOf) {
    std::vector<FontRun> runs;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint = INVALID;
        size_t length = decode(text, pos, codePoint);
        int font = codePoint == INVALID ? 0 : fontOf(codePoint);
        if (!runs.empty() && runs.back().font == font)
            runs.back().length += length;
        else
            runs.push_back(FontRun{pos, length, font});
        pos += length;
    }
    return runs;
}

}  // namespace engine
