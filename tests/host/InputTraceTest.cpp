#include "host/desktop/InputTrace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/app/AppEvent.h"
#include "tests/support/TempDir.h"

namespace {

// A trace that cannot be written says so once, not on every line and not never.
TEST(InputTraceTest, AFailingWriteIsLoggedOnce) {
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    InputTrace* trace = InputTrace::open("/dev/full");
    ASSERT_NE(trace, nullptr);
    trace->note("first %d", 1);
    trace->note("second %d", 2);
    trace->release();
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("input trace: writing the trace failed"), std::string::npos)
        << lines[0];
}

// Game events arrive as lines, in the order posted, and count as noted lines.
TEST(InputTraceTest, EventsOnTheBusBecomeLines) {
    testutil::TempDir dir;
    const std::string path = dir.file("trace.txt");
    InputTrace* trace = InputTrace::open(path);
    ASSERT_NE(trace, nullptr);
    EventArgs tip;
    tip.setString("tip", "Insufficient Diamonds");
    AppEvent::GetInstance()->DispatchEvent(EVT_MID_TIP, &tip);
    EventArgs none;
    AppEvent::GetInstance()->DispatchEvent(EVT_ATTACK, &none);
    EXPECT_EQ(trace->lines(), 2u);
    trace->release();
    std::ifstream in(path);
    std::vector<std::string> written;
    for (std::string line; std::getline(in, line);) written.push_back(line);
    EXPECT_EQ(written, (std::vector<std::string>{"tip Insufficient Diamonds", "pad attack"}));
}

}  // namespace
