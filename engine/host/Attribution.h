#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

inline constexpr const char* ATTRIBUTION_ENVIRONMENT_PRODUCTION = "production";
inline constexpr const char* ATTRIBUTION_ENVIRONMENT_SANDBOX = "sandbox";

struct AttributionConfig {
    std::string appToken;
    std::string environment;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;

    AttributionConfig(std::string token, std::string env)
        : appToken(std::move(token)), environment(std::move(env)) {}
    void setLogLevel(AttributionLogLevel level) { logLevel = level; }
};

struct AttributionEvent {
    std::string eventToken;
    std::map<std::string, std::string> partnerParameters;
};

// Stand-in for the install-attribution service: keeps what it was told in
// memory so it can be inspected, sends nothing anywhere. The game must work
// the same when the service is absent; disabling it turns every call into a
// no-op that records nothing.
//
// The app token is kept for inspection but never written to the log.
class Attribution {
public:
    static Attribution& instance();

    // Returns false (and stays stopped) for an empty token or environment.
    bool start(const AttributionConfig& config);
    void onPause();
    void onResume();
    void trackEvent(const AttributionEvent& event);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isStarted() const { return started_; }
    bool isPaused() const { return paused_; }
    const std::string& appToken() const { return appToken_; }
    const std::string& environment() const { return environment_; }
    AttributionLogLevel logLevel() const { return logLevel_; }
    int startCount() const { return startCount_; }
    int pauseCount() const { return pauseCount_; }
    int resumeCount() const { return resumeCount_; }
    // Every accepted call in order: "configure", "logLevel", "start", "pause",
    // "resume", "track".
    const std::vector<std::string>& calls() const { return calls_; }
    const std::vector<AttributionEvent>& trackedEvents() const { return tracked_; }

    // Tests: forget everything and become enabled again.
    void reset();

private:
    Attribution() = default;

    bool enabled_ = true;
    bool started_ = false;
    bool paused_ = false;
    std::string appToken_;
    std::string environment_;
    AttributionLogLevel logLevel_ = AttributionLogLevel::Info;
    int startCount_ = 0;
    int pauseCount_ = 0;
    int resumeCount_ = 0;
    std::vector<std::string> calls_;
    std::vector<AttributionEvent> tracked_;
};

}  // namespace engine
