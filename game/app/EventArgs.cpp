/*
 * Stores each value as text in a single map. Setters format and overwrite, so the last write to a
 * key wins; getters search with find(), which never adds a missing key.
 */
#include "game/app/EventArgs.h"

#include <cstdio>
#include <cstdlib>

void EventArgs::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void EventArgs::setInt(const std::string& key, int value) {
    // The longest int, -2147483648, takes 11 characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    values_[key] = text;
}

void EventArgs::setFloat(const std::string& key, float value) {
    // Large magnitudes need up to 39 digits before the point.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    values_[key] = text;
}

bool EventArgs::has(const std::string& key) const {
    return values_.count(key) != 0;
}

std::string EventArgs::getString(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

int EventArgs::getInt(const std::string& key) const {
    auto it = values_.find(key);
    // Parsing stops at the first character that is not part of a whole number: 2.75 stored by
    // setFloat as "2.750000" reads back as 2.
    return it == values_.end() ? 0 : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

float EventArgs::getFloat(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0.0f : std::strtof(it->second.c_str(), nullptr);
}

void EventArgs::remove(const std::string& key) {
    values_.erase(key);
}
