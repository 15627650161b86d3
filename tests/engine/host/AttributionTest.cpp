/*
 * Checks the attribution service's start conditions, its record of calls and its pause state. The
 * service is a singleton, so the fixture resets it before and after each test, and a log sink
 * collects its output for the check that the token does not appear there.
 */
#include "engine/host/Attribution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

using engine::Attribution;
using engine::AttributionConfig;

class AttributionTest : public ::testing::Test {
protected:
    void SetUp() override {
        service.reset();
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        engine::setLogSink(nullptr);
        service.reset();
    }
    Attribution& service = Attribution::instance();
    std::vector<std::string> logLines;
};

TEST_F(AttributionTest, RecordsTheLifecycleAndKeepsTheTokenOutOfTheLog) {
    AttributionConfig config("tok3n-secret", engine::ATTRIBUTION_ENVIRONMENT_PRODUCTION);
    config.setLogLevel(engine::AttributionLogLevel::Verbose);
    ASSERT_TRUE(service.start(config));
    service.onPause();
    EXPECT_TRUE(service.isPaused());
    service.onResume();
    EXPECT_FALSE(service.isPaused());
    service.trackEvent({"abc123", {{"level", "3"}}});

    // The level set on the config shows up as a call of its own, between configure and start.
    EXPECT_EQ(service.calls(), (std::vector<std::string>{"configure", "logLevel", "start", "pause",
                                                         "resume", "track"}));
    EXPECT_EQ(service.appToken(), "tok3n-secret");
    ASSERT_EQ(service.trackedEvents().size(), 1u);
    EXPECT_EQ(service.trackedEvents()[0].partnerParameters.at("level"), "3");
    ASSERT_FALSE(logLines.empty()) << "verbose start says so";
    // Searching for the first part alone also catches a shortened token. The check above keeps
    // this loop from passing on an empty log.
    for (const std::string& line : logLines) EXPECT_EQ(line.find("tok3n"), std::string::npos);
}

TEST_F(AttributionTest, StartFailsWithoutTokenAndTracksNothing) {
    EXPECT_FALSE(service.start(AttributionConfig("", "production")));
    EXPECT_FALSE(service.isStarted());
    service.trackEvent({"abc123", {}});
    EXPECT_TRUE(service.trackedEvents().empty());
    service.onPause();
    EXPECT_FALSE(service.isPaused()) << "nothing to pause before a start";
}

TEST_F(AttributionTest, DisabledServiceRecordsNothing) {
    service.setEnabled(false);
    // The token is not empty here, so only the disabled state can make the start fail.
    EXPECT_FALSE(service.start(AttributionConfig("t", "production")));
    service.onPause();
    service.onResume();
    EXPECT_TRUE(service.calls().empty());
    EXPECT_EQ(service.pauseCount(), 0);
    // reset also restores the enabled state, so a disabled service does not leak into the next
    // test.
    service.reset();
    EXPECT_TRUE(service.isEnabled());
}

}  // namespace
