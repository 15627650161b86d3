// The lab's result lines: written and read back, refused when malformed, and a
// cut last line dropped, never taken for a result.
#include "host/desktop/lab/LabResultFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempDir.h"

namespace {

LabResult sample(long seed = 7) {
    LabResult r;
    r.battle = "multi";
    r.build = HeroBuild{3, {0, 1, 5}};
    r.seed = seed;
    r.place = 2;
    r.teamPlace = 1;
    r.weight = 412;
    r.kills = 3;
    r.assists = 1;
    r.deaths = 2;
    r.learned = {3, 5, 10};
    r.frames = 12071;
    r.worldHash = 0x2e9a136758e4b3c8ULL;
    return r;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LabResultFileTest, ALineReadsBackAsTheSameResult) {
    const std::string line = LabResultFile::line(sample());
    EXPECT_EQ(line,
              "{\"seed\":7,\"battle\":\"multi\",\"build\":{\"skill\":3,\"talents\":[0,1,5]},"
              "\"place\":2,\"teamPlace\":1,\"weight\":412,\"kills\":3,\"assists\":1,\"deaths\":2,"
              "\"learned\":[3,5,10],\"frames\":12071,\"worldHash\":\"2e9a136758e4b3c8\"}\n");
    LabResult back;
    std::string why;
    ASSERT_TRUE(LabResultFile::parseLine(line.substr(0, line.size() - 1), back, why)) << why;
    EXPECT_EQ(back, sample());
}

TEST(LabResultFileTest, MalformedLinesAreRefusedWithTheReason) {
    const std::string good = LabResultFile::line(sample());
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good.substr(0, good.size() - 1);
        std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        std::string line;
        const char* reason;
    };
    const Case CASES[] = {
        {"", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {with("{\"seed\":7,", "{"), "keys"},
        {with("{\"seed\":7,", "{\"seed\":7,\"extra\":1,"), "keys"},
        {with("\"frames\":12071", "\"seed\":8"), "frames"},  // a key twice, one missing
        {with("\"seed\":7", "\"seed\":-1"), "seed"},
        {with("\"seed\":7", "\"seed\":2147483648"), "seed"},
        {with("\"multi\"", "\"team\""), "battle"},
        {with("\"skill\":3", "\"skill\":11"), "build"},
        {with("[0,1,5]", "[0,1,6]"), "build"},
        {with("[0,1,5]", "[0,1]"), "build"},
        {with("\"place\":2", "\"place\":10"), "place"},
        {with("\"teamPlace\":1", "\"teamPlace\":0"), "teamPlace"},
        {with("\"kills\":3", "\"kills\":-3"), "kills"},
        {with("\"weight\":412", "\"weight\":4.5"), "weight"},
        {with("[3,5,10]", "[5,3]"), "learned"},
        {with("[3,5,10]", "[3,3]"), "learned"},
        {with("[3,5,10]", "[0]"), "learned"},
        {with("\"frames\":12071", "\"frames\":-1"), "frames"},
        {with("2e9a136758e4b3c8", "2e9a136758e4b3c"), "worldHash"},
        {with("2e9a136758e4b3c8", "2E9A136758E4B3C8"), "worldHash"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.line);
        LabResult r;
        std::string why;
        EXPECT_FALSE(LabResultFile::parseLine(c.line, r, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(LabResultFileTest, ACutLastLineIsDroppedAndABadWholeLineIsAnError) {
    const std::string a = LabResultFile::line(sample(1)), b = LabResultFile::line(sample(2));
    struct Case {
        std::string text;
        bool ok;
        std::size_t results;
        bool cut;
        const char* error;
    };
    const Case CASES[] = {
        {"", true, 0, false, ""},
        {a + b, true, 2, false, ""},
        {a + b.substr(0, 40), true, 1, true, ""},
        {a + b.substr(0, b.size() - 1), true, 1, true, ""},  // whole but for its newline
        {a + "{\"seed\":1}\n" + b, false, 0, false, "line 2: "},
        {a + "\n" + b, false, 0, false, "line 2: "},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.text);
        LabResultFile::Contents contents;
        std::string error;
        EXPECT_EQ(LabResultFile::parseText(c.text, contents, error), c.ok);
        if (!c.ok) {
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            continue;
        }
        EXPECT_EQ(contents.results.size(), c.results);
        EXPECT_EQ(contents.cutLastLine, c.cut);
    }
}

TEST(LabResultFileTest, OpeningForAppendCutsOffACutLastLine) {
    testutil::TempDir dir;
    const std::string path = dir.file("run.jsonl");
    const std::string a = LabResultFile::line(sample(1)), b = LabResultFile::line(sample(2));
    std::ofstream(path, std::ios::binary) << a << b.substr(0, 33);
    LabResultFile file;
    bool cut = false;
    std::string error;
    ASSERT_TRUE(file.open(path, cut, error)) << error;
    EXPECT_TRUE(cut);
    ASSERT_TRUE(file.append(sample(2), error)) << error;
    file.close();
    EXPECT_EQ(readAll(path), a + b);

    ASSERT_TRUE(file.open(path, cut, error)) << error;
    EXPECT_FALSE(cut);
    file.close();
    EXPECT_EQ(readAll(path), a + b);
}

TEST(LabResultFileTest, AFileThatCannotBeWrittenIsSaidSo) {
    testutil::TempDir dir;
    LabResultFile file;
    bool cut = false;
    std::string error;
    EXPECT_FALSE(file.open(dir.file("no/such/folder/run.jsonl"), cut, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_FALSE(LabResultFile::rewrite(dir.file("no/such/folder/run.jsonl"), {sample()}, error));
}

}  // namespace
