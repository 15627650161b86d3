#pragma once

#include <functional>
#include <string>

namespace engine {

// The platform log: printf-style, one line per call, to stderr by default.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines by installing a sink; nullptr restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
