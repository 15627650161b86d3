/*
 * Tests the two JSON lists behind player names: hero names, from which getRandName draws, and
 * forbidden words, which isNameLegal searches for inside a name. Each load call parses a whole
 * text, keeps the usable entries in file order and reports problems in the log under the file's
 * name. A draw or check uses what the latest load left, and without a load the lists are empty.
 */
#include "game/data/NameLists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/game/data/LogCapture.h"

namespace {

using Strings = std::vector<std::string>;

TEST(NameListsLoad, HeroNamesKeepFileOrderAndBytes) {
    NameLists lists;
    LogCapture log;
    EXPECT_TRUE(lists.loadHeroNames(
        R"({"config_name": ["Rook", "Zoë", "小龙", "a\"b", "\u00e9\ud83d\udca5", "Rook"]})"));
    EXPECT_EQ(lists.heroNames(), (Strings{"Rook", "Zo\xC3\xAB", "\xE5\xB0\x8F\xE9\xBE\x99", "a\"b",
                                          "\xC3\xA9\xF0\x9F\x92\xA5", "Rook"}));
    EXPECT_TRUE(log.lines.empty());
}

TEST(NameListsLoad, EscapedNulStaysInsideTheName) {
    NameLists lists;
    ASSERT_TRUE(lists.loadHeroNames(R"({"config_name": ["a\u0000b"]})"));
    ASSERT_EQ(lists.heroNames().size(), 1u);
    // The length 3 is given because a plain literal would end at the NUL and compare as "a".
    EXPECT_EQ(lists.heroNames()[0], std::string("a\0b", 3));
}

TEST(NameListsLoad, ForbiddenWordsKeepFileOrder) {
    NameLists lists;
    LogCapture log;
    EXPECT_TRUE(lists.loadForbiddenWords(
        R"([{"word": "admin"}, {"word": "GM", "note": "x"}, {"word": "官方"}])"));
    EXPECT_EQ(lists.forbiddenWords(), (Strings{"admin", "GM", "\xE5\xAE\x98\xE6\x96\xB9"}));
    EXPECT_TRUE(log.lines.empty());
}

// Builds depth levels of nested arrays: well-formed JSON that a recursive parser descends into.
std::string deepArrays(size_t depth) {
    // A depth of 2 gives "[[]]".
    return std::string(depth, '[') + std::string(depth, ']');
}

struct BadFile {
    const char* label;
    std::string json;
    const char* fault;  // part of the one log line
};

// The fault text tells broken syntax from a wrong shape. The balanced nesting parses and fails
// only because its root is an array; the cut one never closes and is malformed.
const BadFile BAD_HERO_FILES[] = {
    {"empty", "", "malformed JSON"},
    {"truncated", R"({"config_name": ["Rook", "Zo)", "malformed JSON"},
    {"trailing garbage", R"({"config_name": []} x)", "malformed JSON"},
    {"invalid byte", "{\"config_name\": [\"a\"]}\x01", "malformed JSON"},
    {"root is an array", R"(["Rook"])", "expected an object"},
    {"member missing", R"({"names": ["Rook"]})", "expected an object"},
    {"member not an array", R"({"config_name": "Rook"})", "expected an object"},
    {"deep nesting", deepArrays(200000), "expected an object"},
    {"deep nesting cut", std::string(200000, '['), "malformed JSON"},
};

// Here the deep nesting has the right root, an array with one element. That element isn't an
// object with a word, so it is skipped and the list stays empty.
const BadFile BAD_WORD_FILES[] = {
    {"empty", "", "malformed JSON"},
    {"truncated", R"([{"word": "admin"}, {"wo)", "malformed JSON"},
    {"root is an object", R"({"word": "admin"})", "expected an array"},
    {"deep nesting", deepArrays(200000), "1 entry skipped"},
};

TEST(NameListsLoad, BadHeroFileLogsOneLineAndLeavesTheListEmpty) {
    for (const BadFile& c : BAD_HERO_FILES) {
        NameLists lists;
        // Fills the list first, to show that a failed load clears it and doesn't leave the old
        // names in use. The capture starts after this load.
        lists.loadHeroNames(R"({"config_name": ["old"]})");
        LogCapture log;
        EXPECT_FALSE(lists.loadHeroNames(c.json)) << c.label;
        EXPECT_TRUE(lists.heroNames().empty()) << c.label;
        ASSERT_EQ(log.lines.size(), 1u) << c.label;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(log.lines[0].rfind("config_name.json: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.fault), std::string::npos) << log.lines[0];
    }
}

TEST(NameListsLoad, BadWordFileLogsOneLine) {
    for (const BadFile& c : BAD_WORD_FILES) {
        NameLists lists;
        LogCapture log;
        lists.loadForbiddenWords(c.json);
        EXPECT_TRUE(lists.forbiddenWords().empty()) << c.label;
        ASSERT_EQ(log.lines.size(), 1u) << c.label;
        EXPECT_EQ(log.lines[0].rfind("noNeedWord.json: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.fault), std::string::npos) << log.lines[0];
    }
}

// A bad entry costs only itself: its neighbours are kept, and the number skipped is summed up in
// one line per load. The hero list loses 1, null and ["b"]; the word list loses "y", the numeric
// word and the object without a word.
TEST(NameListsLoad, EntriesOfTheWrongTypeAreSkippedWithOneLine) {
    NameLists lists;
    LogCapture log;
    EXPECT_TRUE(lists.loadHeroNames(R"({"config_name": ["a", 1, null, ["b"], "c"]})"));
    EXPECT_EQ(lists.heroNames(), (Strings{"a", "c"}));
    EXPECT_TRUE(lists.loadForbiddenWords(
        R"([{"word": "x"}, "y", {"word": 2}, {"other": "z"}, {"word": "w"}])"));
    EXPECT_EQ(lists.forbiddenWords(), (Strings{"x", "w"}));
    EXPECT_EQ(log.lines, (Strings{"config_name.json: 3 entries skipped (not strings)",
                                  "noNeedWord.json: 3 entries skipped (not objects with a string "
                                  "\"word\")"}));
}

// At 200000 levels, a parser that calls itself once per level could exhaust the stack. The nested
// value counts as one skipped name, while as the extra member "x" it is ignored and its entry is
// kept.
TEST(NameListsLoad, DeepNestingInsideAWellFormedFileIsParsed) {
    NameLists lists;
    LogCapture log;
    EXPECT_TRUE(
        lists.loadHeroNames(R"({"config_name": ["a", )" + deepArrays(200000) + R"(, "b"]})"));
    EXPECT_EQ(lists.heroNames(), (Strings{"a", "b"}));
    EXPECT_EQ(log.lines, (Strings{"config_name.json: 1 entry skipped (not strings)"}));
    EXPECT_TRUE(lists.loadForbiddenWords(R"([{"word": "w", "x": )" + deepArrays(200000) + "}]"));
    EXPECT_EQ(lists.forbiddenWords(), (Strings{"w"}));
}

TEST(NameListsDraw, DrawsTheElementAtRandomModuloLength) {
    NameLists lists;
    ASSERT_TRUE(lists.loadHeroNames(R"({"config_name": ["a", "b", "c"]})"));
    // The same seed is set again before the comparison, so both loops see the same number
    // sequence. This holds only while getRandName uses exactly one lrand48 call per name; an extra
    // call would shift the later draws.
    srand48(42);
    Strings drawn;
    for (int i = 0; i < 60; ++i) drawn.push_back(lists.getRandName());
    srand48(42);
    const Strings names = {"a", "b", "c"};
    for (int i = 0; i < 60; ++i) EXPECT_EQ(drawn[i], names[lrand48() % 3]) << i;
    // Makes sure that the 60 draws reach all three names, the last one included.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 3u);
}

// With length 0 the modulo would be undefined, so an empty list must be handled before the draw.
TEST(NameListsDraw, EmptyListGivesAnEmptyName) {
    NameLists lists;
    EXPECT_EQ(lists.getRandName(), "");
}

// A name is refused if a forbidden word appears anywhere in it, byte for byte. "adm in" passes
// because the blank breaks the word, and "官" passes because it is only part of one.
TEST(NameListsFilter, RefusesAnyForbiddenSubstringCaseSensitively) {
    NameLists lists;
    ASSERT_TRUE(
        lists.loadForbiddenWords(R"([{"word": "admin"}, {"word": "GM"}, {"word": "官方"}])"));
    const struct {
        std::string name;
        bool legal;
    } cases[] = {
        {"admin", false}, {"xadminx", false}, {"superadmin", false},
        {"Admin", true},  {"ADMIN", true},    {"adm in", true},
        {"GM", false},    {"GMaster", false}, {"gm", true},
        {"Rook", true},   {"", true},         {"我是官方", false},
        {"官", true},
    };
    for (const auto& c : cases) EXPECT_EQ(lists.isNameLegal(c.name), c.legal) << c.name;
}

TEST(NameListsFilter, EmptyWordListAcceptsEverything) {
    NameLists lists;
    EXPECT_TRUE(lists.isNameLegal("admin"));
}

}  // namespace
