#pragma once

#include <map>
#include <string>

// Payload of bus events and fighter commands: string keys to string values.
// Numbers travel as text ("%d" / "%f") and are converted back on reading, so a
// reader sees exactly what a poster wrote, including the six-decimal rounding
// of floats. A missing key reads as "" / 0.
class EventArgs {
public:
    void setString(const std::string& key, const std::string& value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);

    bool has(const std::string& key) const;
    std::string getString(const std::string& key) const;
    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;

    void remove(const std::string& key);
    void clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    std::size_t size() const { return values_.size(); }
    const std::map<std::string, std::string>& values() const { return values_; }

    bool operator==(const EventArgs&) const = default;

private:
    std::map<std::string, std::string> values_;
};
