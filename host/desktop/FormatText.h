#pragma once

#include <string>

// printf into a string, for the host's reports (lines of up to 511 bytes).
std::string formatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
