// The tables and name lists shipped in res/ have the shape the game relies on.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "game/data/ConfigurationMgr.h"
#include "game/data/NameLists.h"
#include "game/data/Utf8Text.h"
#include "tests/game/data/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const std::string& s) {
    // Takes one character per round: the lead byte gives the length, the following bytes add six
    // bits each, and the finished code point is checked against its allowed range. An empty string
    // is valid.
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The shifts compare the leading bits, so 110xxxxx means two bytes and 1110xxxx three. A
        // continuation byte in lead position, or a byte from 0xF8 up, matches no pattern and gets
        // length 0.
        size_t len = b < 0x80           ? 1
                     : (b >> 5) == 0x6  ? 2
                     : (b >> 4) == 0xE  ? 3
                     : (b >> 3) == 0x1E ? 4
                                        : 0;
        // The length check must come before the inner loop, which reads s[i + k] and would run
        // past the end of a text cut inside a character.
        if (len == 0 || i + len > s.size()) return false;
        // Strips the length bits from the lead byte. For three bytes the mask is 0x0F, so E4 B8 AD
        // starts at 4, becomes 0x138 and ends as 0x4E2D.
        uint32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
        for (size_t k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by length, this holds the smallest code point that needs that many bytes. C0 80
        // decodes to 0, which is below 0x80, and is refused as overlong.
        const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// A file that cannot be opened gives an empty string, which the JSON parser then reports as an
// error, so the caller's parse check catches it.
std::string readResFile(const std::string& name) {
    std::ifstream in(std::string(BRAWLER_RES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A missing column and a cell that is not a number both read as 0, so the checks for positive
// values fail on either.
int cellInt(const ConfigurationMgr::Row& row, const char* column) {
    auto cell = row.find(column);
    return cell == row.end() ? 0 : std::atoi(cell->second.c_str());
}

class ShippedData : public testing::Test {
protected:
    // The resource root has to be set before the loads, which look their files up through
    // FileUtils.
    void SetUp() override {
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(BRAWLER_RES_DIR);
        mgr.readAllCSV();
        lists.initName();
        lists.initNoNeedWord();
    }
    void TearDown() override { engine::FileUtils::instance().reset(); }

    LogCapture log;  // before the loads, so that every line of theirs is kept
    ConfigurationMgr mgr;
    NameLists lists;
};

// The body does no loading: SetUp has already run every load with the log captured. The message
// reads lines[0] only when the check has failed, and then there is at least one line.
TEST_F(ShippedData, LoadsWithoutAnyLogLine) {
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}

TEST_F(ShippedData, SkillTableHoldsTheTenSkillsInIdOrderWithEveryTier) {
    auto rows = mgr.getTable("skill");
    ASSERT_EQ(rows.size(), 10u);
    std::set<int> tiers;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // Row i must carry id i + 1 in numeric order. An order by text would put "10" right after
        // "1" and fail here.
        EXPECT_EQ(row.at("id"), std::to_string(i + 1));
        EXPECT_GT(cellInt(row, "chip"), 0) << row.at("id");
        int tier = cellInt(row, "consumeDiamond");
        EXPECT_TRUE(tier >= 1 && tier <= 3) << row.at("id");
        tiers.insert(tier);
        for (const char* column : {"icon", "des"}) {
            const std::string& path = row.at(column);
            // Requiring more than four characters rules out a cell that holds nothing but ".png".
            EXPECT_TRUE(path.size() > 4 && path.ends_with(".png")) << row.at("id") << column;
        }
        // The lookup by id and the full listing must give the same cell.
        EXPECT_EQ(mgr.get("skill", row.at("id").c_str(), "chip"), row.at("chip"));
    }
    // Each tier has to be used by at least one skill; the range check above would also pass if all
    // ten shared one.
    EXPECT_EQ(tiers, (std::set<int>{1, 2, 3}));
}

TEST_F(ShippedData, TechTableHoldsTheThreeTalents) {
    auto rows = mgr.getTable("tech");
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("id"), std::to_string(i + 1));
        EXPECT_EQ(cellInt(rows[i], "maxLev"), 5) << "the profile caps talents at level 5";
        EXPECT_TRUE(rows[i].at("icon").ends_with(".png"));
        EXPECT_TRUE(rows[i].at("des").ends_with(".png"));
    }
}

// Starting from 0 makes the first step positive as well. An id without a row reads as 0 and fails
// the comparison, and the final size check rules out rows beyond the fifteen.
TEST_F(ShippedData, LevelCurveHasFifteenRisingSteps) {
    int previous = 0;
    for (int id = 1; id <= 15; ++id) {
        int need = std::atoi(mgr.get("levelUp", std::to_string(id).c_str(), "needEXP").c_str());
        EXPECT_GT(need, previous) << "level " << id;
        previous = need;
    }
    EXPECT_EQ(mgr.getTable("levelUp").size(), 15u);
}

TEST_F(ShippedData, LanguageTableAnswersById) {
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(mgr.getTable("language").empty());
    for (const auto& row : mgr.getTable("language")) {
        EXPECT_FALSE(mgr.getString(row.at("id").c_str()).empty()) << row.at("id");
    }
}

TEST_F(ShippedData, HeroNamesAreManyVariedAndValid) {
    const auto& names = lists.heroNames();
    EXPECT_GE(names.size(), 200u);
    // The set drops duplicates, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    size_t multiByte = 0;
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(isValidUtf8(name)) << name;
        // The rename dialog's random-name button offers these names: none may be refused.
        EXPECT_TRUE(lists.isNameLegal(name)) << name;
        // Width counts one column for an ASCII character and two for a longer one. It therefore
        // differs from the byte count only where a name has a character of three or four bytes: a
        // three-byte character gives 2 against 3.
        if (getUtf8StrCharLen(name.c_str()) != static_cast<int>(name.size())) ++multiByte;
    }
    EXPECT_GE(multiByte, 20u);
}

TEST_F(ShippedData, ForbiddenWordsAreValidAndCoverImpersonation) {
    const auto& words = lists.forbiddenWords();
    for (const std::string& word : words) {
        EXPECT_FALSE(word.empty()) << "an empty word would refuse every name";
        EXPECT_TRUE(isValidUtf8(word)) << word;
    }
    // The samples vary in letter case and include joined words, so they test the matching in
    // isNameLegal as well as the list.
    for (const char* name : {"admin", "TheGM", "official_team", "Admin", "fuckface"}) {
        EXPECT_FALSE(lists.isNameLegal(name)) << name;
    }
}

// The iterative parse gives exactly the document of the default parse.
TEST_F(ShippedData, ListsMatchADefaultParse) {
    // The two files differ in shape: names are plain strings in an array under "config_name",
    // while the words are objects in a top-level array, each with a "word" member. Comparing whole
    // vectors also fixes the order and any repeats.
    rapidjson::Document names;
    names.Parse(readResFile("config_name.json").c_str());
    ASSERT_FALSE(names.HasParseError());
    std::vector<std::string> expected;
    for (const auto& v : names["config_name"].GetArray()) expected.emplace_back(v.GetString());
    EXPECT_EQ(lists.heroNames(), expected);

    rapidjson::Document words;
    words.Parse(readResFile("noNeedWord.json").c_str());
    ASSERT_FALSE(words.HasParseError());
    expected.clear();
    for (const auto& v : words.GetArray()) expected.emplace_back(v["word"].GetString());
    EXPECT_EQ(lists.forbiddenWords(), expected);
}

// A file that is missing, or there but unreadable, gives one line that names
// it and the cause, and nothing from the readers behind it.
TEST(MissingData, EachUnreadableFileLogsOneLineNamingItsCause) {
    // The order matters, because log line i is compared with entry i. It has to follow the order
    // of the loads: the tables as readAllCSV reads them, then the names, then the words.
    const char* FILES[] = {"table/language.csv", "table/skill.csv",  "table/tech.csv",
                           "table/levelUp.csv",  "config_name.json", "noNeedWord.json"};
    struct Case {
        const char* name;
        bool present;  // as a file that fails when read
        const char* cause;
    };
    const Case CASES[] = {{"missing", false, ": cannot find the file; "},
                          {"unreadable", true, ": cannot read the file ("}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        testutil::TempDir root;
        if (c.present) {
            std::filesystem::create_directory(root.file("table"));
            // Reading this process's memory at offset 0 fails (nothing is mapped there),
            // whoever runs the test, root included.
            for (const char* file : FILES) {
                std::filesystem::create_symlink("/proc/self/mem", root.file(file));
            }
        }
        engine::FileUtils::instance().reset();
        engine::FileUtils::instance().setResourceRoot(root.path());
        LogCapture log;
        ConfigurationMgr mgr;
        mgr.readAllCSV();
        NameLists lists;
        lists.initName();
        lists.initNoNeedWord();
        // Resetting before the checks means that an ASSERT that leaves the test early cannot leave
        // the resource root set for later tests.
        engine::FileUtils::instance().reset();

        EXPECT_TRUE(mgr.getTable("skill").empty());
        EXPECT_EQ(mgr.get("levelUp", "1", "needEXP"), "");
        EXPECT_TRUE(lists.heroNames().empty());
        EXPECT_TRUE(lists.forbiddenWords().empty());
        EXPECT_EQ(lists.getRandName(), "");
        ASSERT_EQ(log.lines.size(), std::size(FILES));
        for (size_t i = 0; i < std::size(FILES); ++i) {
            // rfind with position 0 tests only whether the line starts with the file name and
            // cause, so the rest of the line may vary.
            EXPECT_EQ(log.lines[i].rfind(std::string(FILES[i]) + c.cause, 0), 0u) << log.lines[i];
        }
    }
}

}  // namespace
