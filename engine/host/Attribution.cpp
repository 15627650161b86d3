/*
 * Records the attribution calls made on one shared object, along with the state they lead to.
 * start() must succeed before events are kept, while pause and resume calls are logged and counted
 * even before that.
 */
#include "engine/host/Attribution.h"

#include "engine/base/Log.h"

namespace engine {

Attribution& Attribution::instance() {
    static Attribution service;
    return service;
}

bool Attribution::start(const AttributionConfig& config) {
    if (!enabled_) return false;
    calls_.push_back("configure");
    appToken_ = config.appToken;
    environment_ = config.environment;
    calls_.push_back("logLevel");
    logLevel_ = config.logLevel;
    // Checked after the configuration is stored, so a refused start still leaves "configure" and
    // "logLevel" in calls_.
    if (appToken_.empty() || environment_.empty()) {
        log("attribution: not started, missing app token or environment");
        return false;
    }
    calls_.push_back("start");
    started_ = true;
    paused_ = false;
    ++startCount_;
    if (logLevel_ == AttributionLogLevel::Verbose)
        log("attribution: started (environment %s)", environment_.c_str());
    return true;
}

void Attribution::onPause() {
    if (!enabled_) return;
    calls_.push_back("pause");
    ++pauseCount_;
    // Only a started service can become paused.
    if (started_) paused_ = true;
}

void Attribution::onResume() {
    if (!enabled_) return;
    calls_.push_back("resume");
    ++resumeCount_;
    paused_ = false;
}

void Attribution::trackEvent(const AttributionEvent& event) {
    if (!enabled_ || !started_) return;
    calls_.push_back("track");
    tracked_.push_back(event);
}

// Assigning a fresh object keeps references from instance() valid.
void Attribution::reset() {
    *this = Attribution();
}

}  // namespace engine
