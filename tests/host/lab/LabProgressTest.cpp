// Progress of a lab run: a bar on a terminal, a line per tenth elsewhere.
#include "host/desktop/lab/LabProgress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What the progress wrote for `total` matches, one done per second.
std::string written(long total, bool terminal) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    {
        LabProgress progress(out, total, terminal);
        auto t = LabProgress::Clock::now();
        for (long i = 0; i < total; ++i) progress.matchDone(t += std::chrono::seconds(1));
        progress.finish();
    }
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
}

long count(const std::string& s, char c) {
    return long(std::count(s.begin(), s.end(), c));
}

TEST(LabProgressTest, WithoutATerminalOneLinePerTenth) {
    const long TOTALS[][2] = {{20, 10}, {1000, 10}, {3, 3}, {1, 1}, {15, 10}};
    for (const auto& [total, lines] : TOTALS) {
        SCOPED_TRACE(total);
        std::string s = written(total, false);
        EXPECT_EQ(count(s, '\n'), lines) << s;
        EXPECT_EQ(count(s, '\r'), 0);
        EXPECT_NE(s.find("100% (" + std::to_string(total) + "/"), std::string::npos) << s;
    }
}

TEST(LabProgressTest, OnATerminalOneBarRedrawnInPlace) {
    std::string s = written(10, true);
    EXPECT_EQ(count(s, '\n'), 1);
    EXPECT_GE(count(s, '\r'), 2);
    EXPECT_NE(s.find("[##############################] 10/10 matches"), std::string::npos) << s;
}

TEST(LabProgressTest, TextsShowRateAndTimeLeft) {
    EXPECT_EQ(LabProgress::barText(5, 20, 10),
              "[#######.......................] 5/20 matches, "
              "0.50 matches/s, 30s left");
    EXPECT_EQ(LabProgress::lineText(10, 20, 2),
              "lab: 50% (10/20 matches), 5.00 matches/s, 2s left");
    EXPECT_EQ(LabProgress::lineText(100, 4000, 10),
              "lab: 2% (100/4000 matches), 10.00 matches/s, "
              "6m30s left");
    EXPECT_EQ(LabProgress::lineText(1, 9000, 1),
              "lab: 0% (1/9000 matches), 1.00 matches/s, "
              "2h29m left");
}

}  // namespace
