/*
 * Tests the table parser from the bottom up: text is cut into lines, a line into fields, and the
 * fields are paired with the header names into rows that getTable and get then read. The low-level
 * tests call the splitters directly, while the fixture loads small tables under the name "t".
 * LogCapture redirects the one platform log sink while it lives, so a capture has to exist before
 * the call whose messages it checks.
 */
#include "game/data/ConfigurationMgr.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/game/data/LogCapture.h"

namespace {

using Fields = std::vector<std::string>;

// One input line with the fields it must give. An empty log list is also an expectation: the line
// must then be split without a message.
struct FieldCase {
    const char* label;
    std::string line;
    Fields fields;
    std::vector<std::string> log;
};

// A closing quote ends the field and the byte after it is skipped as the separator, whatever it
// is. In "x"y,2 the field x ends at index 3, y is skipped, the comma at index 4 yields an empty
// field, and 2 follows. Log texts are cut to 80 bytes: 1," takes three of them, so 77 z remain in
// the line part, while the field part shows 80.
const FieldCase FIELD_CASES[] = {
    {"plain", "1,b,3", {"1", "b", "3"}, {}},
    {"quoted comma kept", "1,\"a,b\",3", {"1", "a,b", "3"}, {}},
    {"trailing CR dropped", "1,b,3\r", {"1", "b", "3"}, {}},
    {"inner CR kept", "1,a\rb,3", {"1", "a\rb", "3"}, {}},
    {"CR inside quotes kept", "\"a\r\",b", {"a\r", "b"}, {}},
    {"only the last CR dropped", "a\r\r", {"a\r"}, {}},
    {"trailing separator gives empty field", "a,", {"a", ""}, {}},
    {"lone separator", ",", {"", ""}, {}},
    {"empty line", "", {}, {}},
    {"lone CR", "\r", {}, {}},
    {"empty quoted field", "\"\",b", {"", "b"}, {}},
    {"doubled quote is no escape", "\"x\"\"y\",2", {"x", "y\"", "2"}, {}},
    {"byte after closing quote taken as separator", "\"x\"y,2", {"x", "", "2"}, {}},
    {"missing closing quote",
     "a,\"",
     {"a", ""},
     {"resoleve the line error: no pair quote, line:a,\", field:, start index:2"}},
    {"missing closing quote takes the rest",
     "1,\"b,c",
     {"1", "b,c"},
     {"resoleve the line error: no pair quote, line:1,\"b,c, field:b,c, start index:2"}},
    {"a long unclosed field is logged cut",
     "1,\"" + std::string(5000, 'z'),
     {"1", std::string(5000, 'z')},
     {"resoleve the line error: no pair quote, line:1,\"" + std::string(77, 'z') +
      "... (5003 bytes), field:" + std::string(80, 'z') + "... (5000 bytes), start index:2"}},
};

TEST(ConfigurationMgrFieldSplit, SplitsEachLineAsTheFormatSays) {
    ConfigurationMgr mgr;
    for (const FieldCase& c : FIELD_CASES) {
        // Created anew for each case, so messages of an earlier case can't count here.
        LogCapture log;
        Fields fields;
        mgr.fieldSplit(fields, c.line);
        EXPECT_EQ(fields, c.fields) << c.label;
        EXPECT_EQ(log.lines, c.log) << c.label;
    }
}

// fieldSplit doesn't clear its output, so a caller that reuses a list must empty it first.
TEST(ConfigurationMgrFieldSplit, AppendsToTheGivenList) {
    ConfigurationMgr mgr;
    Fields fields = {"old"};
    mgr.fieldSplit(fields, "a,b");
    EXPECT_EQ(fields, (Fields{"old", "a", "b"}));
}

// The largest size_t value is the failure result, so callers must test for it before using the
// index. Start 3 equals the length of "abc": a start at the end of the text is refused in the same
// way as a wrong character.
TEST(ConfigurationMgrFieldReaders, QuotedReaderRefusesAStartWithoutQuote) {
    ConfigurationMgr mgr;
    LogCapture log;
    std::string field = "untouched";
    EXPECT_EQ(mgr.getFieldWithQuoted("abc", field, 0), std::numeric_limits<size_t>::max());
    EXPECT_EQ(mgr.getFieldWithQuoted("abc", field, 3), std::numeric_limits<size_t>::max());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"start char is not quote when call getFieldWithQuoted",
                                        "start char is not quote when call getFieldWithQuoted"}));
}

// The result is the index of the separator, or the text length when the field is the last one, as
// 5 for "ab,cd". The quoted reader returns the index after the closing quote. Both replace the old
// content of field.
TEST(ConfigurationMgrFieldReaders, ReturnTheIndexWhereTheFieldEnds) {
    ConfigurationMgr mgr;
    std::string field;
    EXPECT_EQ(mgr.getFieldNoQuoted("ab,cd", field, 0), 2u);
    EXPECT_EQ(field, "ab");
    EXPECT_EQ(mgr.getFieldNoQuoted("ab,cd", field, 3), 5u);
    EXPECT_EQ(field, "cd");
    EXPECT_EQ(mgr.getFieldWithQuoted("x,\"a\",b", field, 2), 5u);
    EXPECT_EQ(field, "a");
}

// Only the given separator is dropped, so with CRLF text the CR stays on the line and a blank line
// arrives as a lone "\r". Removing that CR is left to fieldSplit.
TEST(ConfigurationMgrRowSplit, SkipsRunsOfNewlines) {
    const struct {
        std::string text;
        Fields lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"\n\na\n\n\nb\n\n\n", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a\r", "\r", "b\r"}},
        {"\n\n", {}},
        {"", {}},
    };
    ConfigurationMgr mgr;
    for (const auto& c : cases) {
        Fields lines;
        mgr.rowSplit(lines, c.text, '\n');
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.text);
    }
}

// Gives each test its own manager and log capture, since a loaded table name can't be loaded over.
class ConfigurationMgrTable : public testing::Test {
protected:
    // Loads text as table "t" and returns its rows; the log lines stay in log.
    ConfigurationMgr::Rows load(const std::string& text) {
        mgr.loadTable("t", text, "table/t.csv");
        return mgr.getTable("t");
    }

    ConfigurationMgr mgr;
    LogCapture log;
};

TEST_F(ConfigurationMgrTable, PairsHeaderNamesWithFields) {
    auto rows = load("id,name,value\n1,\"a,b\",3\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (ConfigurationMgr::Row{{"id", "1"}, {"name", "a,b"}, {"value", "3"}}));
    EXPECT_EQ(mgr.get("t", "1", "name"), "a,b");
    EXPECT_TRUE(log.lines.empty());
}

// Newlines before the header are skipped as well, so the header is the first line with content. A
// CRLF blank line splits into no fields and must not count as a short row.
TEST_F(ConfigurationMgrTable, LineBreakVariantsGiveTheSameRows) {
    const ConfigurationMgr::Rows expected = {{{"id", "1"}, {"v", "a"}}, {{"id", "2"}, {"v", "b"}}};
    const char* variants[] = {
        "id,v\n1,a\n2,b\n",       "id,v\n1,a\n2,b",         "id,v\n\n1,a\n\n\n2,b\n\n\n",
        "id,v\r\n1,a\r\n2,b\r\n", "id,v\r\n1,a\r\n\r\n2,b", "\n\nid,v\n1,a\n2,b\n",
    };
    for (const char* text : variants) {
        // A shared manager would keep the table of the first variant and make the later
        // comparisons meaningless.
        ConfigurationMgr fresh;
        fresh.loadTable("t", text, "table/t.csv");
        EXPECT_EQ(fresh.getTable("t"), expected) << testing::PrintToString(std::string(text));
    }
    EXPECT_TRUE(log.lines.empty()) << "a CRLF blank line is not a faulty row";
}

TEST_F(ConfigurationMgrTable, ExtraFieldsAreDropped) {
    auto rows = load("id,v\n1,a,b,c\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (ConfigurationMgr::Row{{"id", "1"}, {"v", "a"}}));
}

// A row holds one value per column name, so "second" is dropped and not written over "first".
TEST_F(ConfigurationMgrTable, FirstOfTwoEqualColumnNamesKeepsItsValue) {
    load("id,v,v\n1,first,second\n");
    EXPECT_EQ(mgr.get("t", "1", "v"), "first");
}

// Duplicate ids are all stored, hence three rows, but get answers from the earliest.
TEST_F(ConfigurationMgrTable, FirstRowOfAnIdAnswers) {
    load("id,v\n1,early\n2,other\n1,late\n");
    EXPECT_EQ(mgr.get("t", "1", "v"), "early");
    EXPECT_EQ(mgr.getTable("t").size(), 3u);
}

// The second load changes nothing; the rows of the first stay readable.
TEST_F(ConfigurationMgrTable, FirstTableOfANameStays) {
    load("id,v\n1,first\n");
    load("id,v\n1,second\n");
    EXPECT_EQ(mgr.get("t", "1", "v"), "first");
}

// Ids are neither trimmed, read as numbers nor case-folded: "01", " 1" and "1 " all differ from
// "1".
TEST_F(ConfigurationMgrTable, IdsAreMatchedAsExactText) {
    load("id,v\n01,zero-one\n 1,blank-one\n1 ,one-blank\nA,upper\n");
    EXPECT_EQ(mgr.get("t", "1", "v"), "");
    EXPECT_EQ(mgr.get("t", "01", "v"), "zero-one");
    EXPECT_EQ(mgr.get("t", "a", "v"), "");
    EXPECT_EQ(mgr.get("t", "A", "v"), "upper");
}

// The three mark bytes aren't stripped, so no column is called exactly "id". The row is still
// stored, but get can't find it by id, and the one log line names the path and the absent column.
TEST_F(ConfigurationMgrTable, ByteOrderMarkBecomesPartOfTheFirstColumnName) {
    auto rows = load("\xEF\xBB\xBFid,v\n1,a\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].count("\xEF\xBB\xBFid"), 1u);
    EXPECT_EQ(mgr.get("t", "1", "v"), "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("table/t.csv"), std::string::npos);
    EXPECT_NE(log.lines[0].find("\"id\" column"), std::string::npos);
}

TEST_F(ConfigurationMgrTable, ShortRowsAreSkippedWithOneLogLine) {
    // The file was cut inside row 3, and row 1 lost a separator.
    auto rows = load("id,v,w\n1,ab\n2,c,d\n3,e");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (ConfigurationMgr::Row{{"id", "2"}, {"v", "c"}, {"w", "d"}}));
    EXPECT_EQ(mgr.get("t", "3", "v"), "");
    // The count is gathered over the whole table, so two short rows give one line.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "table/t.csv: 2 row(s) with fewer fields than the header skipped"}));
}

TEST_F(ConfigurationMgrTable, MissingQuoteEndsTheLine) {
    auto rows = load("id,v,w\n1,\"x,y\n2,b,c\n");
    // Row 1 holds two fields (the quoted rest of the line), so it is short.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(mgr.get("t", "2", "w"), "c");
    // The first line comes from the field splitter, the second from the count of short rows.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0],
              "resoleve the line error: no pair quote, line:1,\"x,y, field:x,y, start index:2");
}

TEST_F(ConfigurationMgrTable, EmptyFileGivesNoTable) {
    for (const char* text : {"", "\n\n\n", "\r\n\r\n"}) {
        ConfigurationMgr fresh;
        // Takes the sink over from the fixture's log, which therefore stays empty here. Its
        // destructor clears the sink and doesn't restore the earlier one.
        LogCapture local;
        fresh.loadTable("t", text, "table/t.csv");
        EXPECT_TRUE(fresh.getTable("t").empty());
        ASSERT_EQ(local.lines.size(), 1u);
        EXPECT_EQ(local.lines[0], "table/t.csv: no header line; table \"t\" is not loaded");
    }
}

// A failed lookup can't be told from an empty cell, because both read as empty text.
TEST_F(ConfigurationMgrTable, UnknownTableRowOrColumnReadsEmpty) {
    load("id,v\n1,a\n");
    EXPECT_EQ(mgr.get("nope", "1", "v"), "");
    EXPECT_EQ(mgr.get("t", "9", "v"), "");
    EXPECT_EQ(mgr.get("t", "1", "nope"), "");
    EXPECT_TRUE(mgr.getTable("nope").empty());
}

// getString is a lookup by id in the table named "language", so that exact name and the column
// "content" are required.
TEST(ConfigurationMgrLanguage, GetStringReadsTheContentColumn) {
    ConfigurationMgr mgr;
    mgr.loadTable("language", "id,content\n1,Hello\n2,\"Hi, there\"\n", "table/language.csv");
    EXPECT_EQ(mgr.getString("2"), "Hi, there");
    EXPECT_EQ(mgr.getString("3"), "");
}

}  // namespace
