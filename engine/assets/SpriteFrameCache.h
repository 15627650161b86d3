#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SpriteFrame;

// Sprite frames by name, loaded from sheet files.
//
// Sheet format (files keep the ".plist" extension the game names, but the
// content is JSON):
//
//   {
//     "texture": "sheet.png",
//     "frames": {
//       "name.png": {"x": 0, "y": 0, "w": 32, "h": 48},
//       ...
//     }
//   }
//
// "texture" is relative to the sheet file's directory. x, y, w, h are the
// frame's rectangle in image pixels, origin top-left, w and h not negative.
// Entries with missing or malformed fields are skipped with a log line; a
// later sheet redefining a name replaces the frame. Frames carry their
// rectangles even when the texture is missing (then empty, size 0 x 0).
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();
    ~SpriteFrameCache();

    // Loads a sheet once; returns false (one log line) when the file is
    // missing or is not a sheet.
    bool addSpriteFramesWithFile(const std::string& sheet);
    // Same with the texture name given by the caller instead of the sheet's.
    bool addSpriteFramesWithFile(const std::string& sheet, const std::string& textureName);
    // Parses sheet text; `baseDir` (may be "", else ends in '/') prefixes the
    // texture name. `textureOverride` replaces it when not empty. Returns the
    // number of frames added, or -1 when the text is not a sheet.
    int addSpriteFramesWithData(const std::string& json, const std::string& baseDir,
                                const std::string& textureOverride = "");
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSheetLoaded(const std::string& sheet) const { return sheets_.count(sheet) != 0; }

    // Never null: an unknown name logs one line (once per name) and yields an
    // empty frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, SpriteFrame*> frames_;   // retained
    std::unordered_map<std::string, SpriteFrame*> missing_;  // retained empty frames
    std::unordered_set<std::string> sheets_;
};

}  // namespace engine
