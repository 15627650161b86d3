#include "engine/render/FontRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A stand-in fallback list: 0 Latin, 1 Cyrillic, 2 CJK, 3 emoji, 4 the rest.
int scriptFont(char32_t c) {
    if (c < 0x250) return 0;
    if (c >= 0x400 && c < 0x500) return 1;
    if (c >= 0x4E00 && c < 0xA000) return 2;
    if (c >= 0x1F300 && c < 0x1FA00) return 3;
    return 4;
}

TEST(FontRunsTest, SplitsWhereTheFontChanges) {
    struct Case {
        const char* text;
        std::vector<FontRun> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"Mako", {{0, 4, 0}}},
        {"Олег", {{0, 8, 1}}},
        {"Big 龙王", {{0, 4, 0}, {4, 6, 2}}},
        {"💥Mo🔥", {{0, 4, 3}, {4, 2, 0}, {6, 4, 3}}},
        {"Zoë Катя", {{0, 5, 0}, {5, 8, 1}}},
        {"★", {{0, 3, 4}}},
        // Bytes that are not UTF-8 stay with the first font, one by one.
        {"a\xFF"
         "b",
         {{0, 3, 0}}},
        {"龙\xFF龙", {{0, 3, 2}, {3, 1, 0}, {4, 3, 2}}},
        {"\xE9\xBE", {{0, 2, 0}}},               // a cut three-byte sequence
        {"龙\xE9\xBE", {{0, 3, 2}, {3, 2, 0}}},  // cut at the end of the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontRuns::split(c.text, scriptFont), c.runs) << c.text;
    }
}

TEST(FontRunsTest, DecodesValidSequencesAndRejectsMalformedOnes) {
    struct Case {
        std::string bytes;
        char32_t codePoint;
        size_t length;
    };
    const char32_t bad = FontRuns::INVALID;
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE9\xBE\x99", 0x9F99, 3},
        {"\xF0\x9F\x92\xA5", 0x1F4A5, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\x80", bad, 1},              // continuation byte first
        {"\xC0\xAF", bad, 1},          // overlong '/'
        {"\xE0\x80\xAF", bad, 1},      // overlong in three bytes
        {"\xED\xA0\x80", bad, 1},      // surrogate half
        {"\xF4\x90\x80\x80", bad, 1},  // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", bad, 1},
        {"\xC3"
         "A",
         bad, 1},  // lead byte without its continuation
    };
    for (const Case& c : cases) {
        char32_t codePoint = 0;
        EXPECT_EQ(FontRuns::decode(c.bytes, 0, codePoint), c.length) << c.bytes;
        EXPECT_EQ(codePoint, c.codePoint) << c.bytes;
    }
}

}  // namespace
