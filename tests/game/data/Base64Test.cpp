/*
 * Checks base64_decode against a table of inputs: the decoder reads up to the first byte outside
 * its alphabet and keeps the whole bytes gathered by then.
 */
#include "game/data/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, DecodesAndStopsWhereTheDataEnd) {
    using namespace std::string_literals;
    // A character carries six bits: "TWE" holds 18 and gives two bytes, "TQ" gives one, and the
    // lone "T" after "TWFu" gives none.
    const struct {
        const char* label;
        std::string in;
        std::string out;
    } cases[] = {
        {"empty", "", ""},
        {"one group", "TWFu", "Man"},
        {"two groups", "TWFuTWFu", "ManMan"},
        {"padded two bytes", "TWE=", "Ma"},
        {"padded one byte", "TQ==", "M"},
        {"final group of three", "TWE", "Ma"},
        {"final group of two", "TQ", "M"},
        {"lone final character", "TWFuT", "Man"},
        {"stops at line break", "TWFu\nTWFu", "Man"},
        {"stops at CR", "TWFu\r\nTWFu", "Man"},
        {"stops at blank inside a group", "TW Fu", "M"},
        {"stops at first =", "TQ==TWFu", "M"},
        {"stops at = inside data", "TWFu=TWFu", "Man"},
        {"stops at url-safe alphabet", "TWFu-_", "Man"},
        {"stops at NUL", "TWFu\0TWFu"s, "Man"},
        {"plus and slash", "+/+/", "\xFB\xFF\xBF"},
        {"binary with NUL bytes", "AAECAw==", "\x00\x01\x02\x03"s},
        {"tile data", "AQAAAAIAAAA=", "\x01\x00\x00\x00\x02\x00\x00\x00"s},
    };
    for (const auto& c : cases) {
        // The old text shows that decoding replaces the string instead of appending, even for
        // empty input.
        std::string out = "stale";
        const std::string& result = base64_decode(c.in, out);
        EXPECT_EQ(out, c.out) << c.label;
        // Comparing addresses proves that the call returns the caller's own string, not a copy.
        EXPECT_EQ(&result, &out) << c.label;
    }
}

}  // namespace
