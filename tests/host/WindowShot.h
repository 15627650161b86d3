#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A picture of an X window as the X server shows it, taken with xwd and read
// from its dump format (TrueColor, 24 or 32 bits per pixel). Used by the
// end-to-end tests to check what a player would see.
struct WindowShot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // row by row from the top, 3 bytes a pixel

    struct Colour {
        int r = 0, g = 0, b = 0;
    };

    // Captures `window` on `display`; false (with `error` set) when it fails.
    static bool take(const std::map<std::string, std::string>& env, const std::string& window,
                     const std::string& file, WindowShot& shot, std::string& error);
    // Parses an xwd dump.
    static bool parse(const std::vector<uint8_t>& data, WindowShot& shot, std::string& error);

    Colour at(int x, int y) const;
    // The mean colour of a rectangle in window pixels (y down).
    Colour mean(int x, int y, int w, int h) const;
    // How many distinct colours (quantised to 4 bits a channel) the rectangle holds.
    int variety(int x, int y, int w, int h) const;
    // Mean absolute difference per channel against another shot of the same size.
    double difference(const WindowShot& other, int x, int y, int w, int h) const;
};
