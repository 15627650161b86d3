#include "host/desktop/OptionValue.h"

#include <cerrno>
#include <cstdlib>

bool toLong(const char* text, long min, long max, long& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}
