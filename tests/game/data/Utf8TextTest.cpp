#include "game/data/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies text into a heap block of exactly its length + 1, so that a read past the NUL is
// caught by the address sanitizer.
std::unique_ptr<char[]> exactCopy(const std::string& text) {
    auto block = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(block.get(), text.c_str(), text.size() + 1);
    return block;
}

const std::string HAN = "\xE4\xB8\xAD";       // three bytes
const std::string PILE = "\xF0\x9F\x92\xA9";  // four bytes
const std::string E_ACUTE = "\xC3\xA9";       // two bytes

TEST(Utf8Text, CharLengthFollowsTheLeadByte) {
    const struct {
        unsigned char lead;
        int len;
    } cases[] = {{0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 2}, {0xBF, 2}, {0xC3, 2},
                 {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xFF, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(getUtf8CharMultiByteLen(c.lead), c.len) << std::hex << int(c.lead);
    }
}

TEST(Utf8Text, WidthCountsMultiByteCharactersAsTwo) {
    const struct {
        std::string text;
        int width;
    } cases[] = {
        {"", 0},
        {"ab", 2},
        {HAN + HAN, 4},
        {"a" + PILE, 3},
        {E_ACUTE + "t" + E_ACUTE, 5},
        // Texts cut inside a character: the cut character counts nothing.
        {"a" + HAN.substr(0, 1), 1},
        {"a" + HAN.substr(0, 2), 1},
        {"ab" + PILE.substr(0, 3), 2},
        {E_ACUTE.substr(0, 1), 0},
    };
    for (const auto& c : cases) {
        auto text = exactCopy(c.text);
        EXPECT_EQ(getUtf8StrCharLen(text.get()), c.width) << testing::PrintToString(c.text);
    }
    EXPECT_EQ(getUtf8StrCharLen(nullptr), 0);
}

TEST(Utf8Text, CutCharacterDoesNotReachBytesBehindTheNul) {
    // Bytes after the NUL belong to someone else; the plain walk would count "XYZ" too.
    const char block[] = {'a', '\xE4', '\0', 'X', 'Y', 'Z', '\0'};
    EXPECT_EQ(getUtf8StrCharLen(block), 1);
    EXPECT_EQ(getUtf8StrStr(block, 0, 10), "a");
}

TEST(Utf8Text, TruncationTakesWholeCharactersWhileBelowTheWidth) {
    std::string sevenHan;
    for (int i = 0; i < 7; ++i) sevenHan += HAN;
    const struct {
        const char* label;
        std::string text;
        int start;
        int width;
        std::string expected;
    } cases[] = {
        {"seven two-wide to 12 keeps six", sevenHan, 0, 12, sevenHan.substr(0, 18)},
        {"last two-wide at width-1 is taken", "abcdefghijk" + HAN, 0, 12, "abcdefghijk" + HAN},
        {"short text is kept", "abc", 0, 12, "abc"},
        {"width 0 takes nothing", "abc", 0, 0, ""},
        {"start skips bytes", "abcdef", 2, 3, "cde"},
        {"start at the end", "abc", 3, 5, ""},
        {"start beyond the end", "abc", 9, 5, ""},
        {"negative start", "abc", -1, 5, ""},
        {"cut character is not copied", "ab" + HAN.substr(0, 2), 0, 12, "ab"},
        {"four-byte character kept whole", "a" + PILE + "b", 0, 2, "a" + PILE},
    };
    for (const auto& c : cases) {
        auto text = exactCopy(c.text);
        std::string out = "stale";
        const std::string& result = getUtf8StrStr(text.get(), c.start, c.width, out);
        EXPECT_EQ(out, c.expected) << c.label;
        EXPECT_EQ(&result, &out) << c.label;
    }
}

TEST(Utf8Text, NicknameLimitKeepsWidthTwelveOrThirteen) {
    // The rename dialog truncates texts of width 13 or more to getUtf8StrStr(text, 0, 12).
    std::string wide;
    for (int i = 0; i < 9; ++i) wide += "a" + HAN;  // width 27
    std::string cut = getUtf8StrStr(wide.c_str(), 0, 12);
    EXPECT_EQ(getUtf8StrCharLen(cut.c_str()), 12);
    std::string odd = "a" + HAN + HAN + HAN + HAN + HAN + HAN + HAN;  // width 15
    EXPECT_EQ(getUtf8StrCharLen(getUtf8StrStr(odd.c_str(), 0, 12).c_str()), 13);
}

}  // namespace
