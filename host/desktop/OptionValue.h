#pragma once

#include <string>
#include <string_view>

// Helpers the command-line parsers share: each keeps a table of flags with a
// `name`, an `expected` value description (null for switches) and an `apply`.

// Whether text is a whole number in min..max (strtol's reading of it); puts it in out.
bool toLong(const char* text, long min, long max, long& out);

// Takes the value of the flag at argv[i], if it has one (moving i past it), and
// applies it to options. Returns the one-line error, or "" when it was taken.
template <class Options, class Flag>
std::string takeOption(const Flag& flag, int argc, const char* const* argv, int& i,
                       Options& options) {
    std::string_view arg = argv[i];
    const char* value = nullptr;
    if (flag.expected) {
        if (i + 1 >= argc) return std::string(arg) + " needs a value (" + flag.expected + ")";
        value = argv[++i];
    }
    if (!flag.apply(options, value))
        return "bad value '" + std::string(value) + "' for " + std::string(arg) + " (expected " +
               flag.expected + ")";
    return {};
}
