#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/Output.h"

namespace art {

// Collects named frames and packs them into one atlas in our sprite-sheet
// format (engine/assets/SpriteFrameCache.h): "<path>.png" plus "<path>.plist".
// Packing is by rows, tallest frames first, ties by name, so the layout only
// depends on the frames themselves.
class Sheet {
public:
    explicit Sheet(std::string path) : path_(std::move(path)) {}

    // Returns the canvas to draw the frame on.
    Canvas& add(const std::string& frameName, int width, int height);
    bool has(const std::string& frameName) const;
    const Canvas& frame(const std::string& frameName) const;
    // Packs and writes both files; returns the atlas width used.
    void write(Output& out) const;
    const std::string& path() const { return path_; }

private:
    struct Entry {
        std::string name;
        std::unique_ptr<Canvas> canvas;
    };
    std::string path_;  // without extension, relative to the resource root
    std::vector<Entry> frames_;
};

}  // namespace art
