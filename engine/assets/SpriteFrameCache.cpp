/*
 * Loads sprite sheets from JSON and hands out their frames by name. addSpriteFramesWithFile()
 * finds and reads the sheet, addSpriteFramesWithData() parses it, fetches the texture from
 * TextureCache and stores one frame for each valid entry. Lookups go to frames_ first and then to
 * missing_, which keeps one empty placeholder for each unknown name asked for. Both maps own a
 * reference to their frames, so whatever takes an entry out must release it.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <rapidjson/document.h>

#include <cmath>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Keeps the slash, so a name can be appended directly: "ui/main.plist" gives "ui/", and
// "main.plist" gives "".
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Accepts numbers from 0 to 1e7 and leaves out untouched otherwise. The test is made on the
// double, before the conversion to float.
bool readCoordinate(const rapidjson::Value& entry, const char* key, float& out) {
    auto it = entry.FindMember(key);
    if (it == entry.MemberEnd() || !it->value.IsNumber()) return false;
    double v = it->value.GetDouble();
    if (!std::isfinite(v) || v < 0 || v > 1e7) return false;
    out = float(v);
    return true;
}

// Stops at the first bad field, so rect may be partly filled on failure and must then be dropped.
bool readRect(const rapidjson::Value& entry, Rect& rect) {
    return entry.IsObject() && readCoordinate(entry, "x", rect.origin.x) &&
           readCoordinate(entry, "y", rect.origin.y) &&
           readCoordinate(entry, "w", rect.size.width) &&
           readCoordinate(entry, "h", rect.size.height);
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet) {
    return addSpriteFramesWithFile(sheet, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet,
                                               const std::string& textureName) {
    // The sheet name alone is the key: asking again with another texture name returns true without
    // loading anything.
    if (isSheetLoaded(sheet)) return true;
    FileUtils& files = FileUtils::instance();
    if (!files.isFileExist(sheet)) {
        files.reportMissing("sprite sheet", sheet);
        return false;
    }
    std::string text = files.getStringFromFile(sheet);
    // An explicit texture name is the caller's full resource name.
    std::string baseDir = textureName.empty() ? directoryOf(sheet) : "";
    // Only a negative result is a failure. A sheet with an empty "frames" object returns 0 and
    // still counts as loaded.
    if (addSpriteFramesWithData(text, baseDir, textureName) < 0) {
        files.reportOnce("sprite sheet: \"" + sheet + "\" is not a valid sheet");
        return false;
    }
    sheets_.insert(sheet);
    return true;
}

int SpriteFrameCache::addSpriteFramesWithData(const std::string& json, const std::string& baseDir,
                                              const std::string& textureOverride) {
    rapidjson::Document doc;
    // Iterative parsing: nesting depth cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return -1;
    auto frames = doc.FindMember("frames");
    if (frames == doc.MemberEnd() || !frames->value.IsObject()) return -1;
    std::string textureName = textureOverride;
    if (textureName.empty()) {
        auto tex = doc.FindMember("texture");
        if (tex == doc.MemberEnd() || !tex->value.IsString() || tex->value.GetStringLength() == 0)
            return -1;
        textureName = baseDir + std::string(tex->value.GetString(), tex->value.GetStringLength());
    }
    // addImage() does not return null; for a missing image it gives an empty texture, so the
    // frames are still created with their rectangles.
    Texture* texture = TextureCache::instance().addImage(textureName);
    int added = 0;
    for (const auto& member : frames->value.GetObject()) {
        std::string name(member.name.GetString(), member.name.GetStringLength());
        Rect rect;
        if (!readRect(member.value, rect)) {
            FileUtils::instance().reportOnce("sprite sheet: frame \"" + name + "\" of \"" +
                                             textureName + "\" is malformed");
            continue;
        }
        addSpriteFrame(SpriteFrame::create(texture, rect), name);
        ++added;
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // For a new name, frames_[name] first creates a null slot, which then receives the frame.
    if (frame) assignRetained(frames_[name], frame);
}

// frames_ is searched before missing_, so a frame added after a failed lookup takes the place of
// the placeholder from then on.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    if (auto it = frames_.find(name); it != frames_.end()) return it->second;
    if (auto it = missing_.find(name); it != missing_.end()) return it->second;
    FileUtils::instance().reportMissing("sprite frame", name);
    SpriteFrame* empty = SpriteFrame::create(nullptr, Rect());
    // create() returns an autoreleased frame, so missing_ needs its own reference for the pointer
    // to stay valid.
    empty->retain();
    missing_.emplace(name, empty);
    return empty;
}

// The sheet stays marked as loaded, so adding it again by file does not bring this frame back;
// removeSpriteFrames() clears that mark.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* frame = it->second;
    frames_.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFrames() {
    // The maps are emptied before the first release, so they hold no pointer to a frame that is
    // being destroyed.
    auto frames = std::move(frames_);
    auto missing = std::move(missing_);
    frames_.clear();
    missing_.clear();
    sheets_.clear();
    for (auto& [name, frame] : frames) frame->release();
    for (auto& [name, frame] : missing) frame->release();
}

}  // namespace engine
