#include "host/desktop/InputTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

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

}  // namespace
