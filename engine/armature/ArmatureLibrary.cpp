/*
 * Keeps parsed armature files in a map by key, each with a use count, a registration number and
 * its armatures. Both ways of adding a file first try to raise the count of an existing entry and
 * parse only when there is none. Lookups by armature name scan all the entries and pick the one
 * with the highest registration number.
 */
#include "engine/armature/ArmatureLibrary.h"

#include "engine/armature/ArmatureReader.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Keeps the trailing slash so that a sheet name can be appended: "a/b.json" gives "a/", and a bare
// file name gives "".
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
}  // namespace

ArmatureLibrary& ArmatureLibrary::instance() {
    static ArmatureLibrary library;
    return library;
}

bool ArmatureLibrary::addSheet(const std::string& plist, const std::string& png) {
    return SpriteFrameCache::instance().addSpriteFramesWithFile(plist, png);
}

bool ArmatureLibrary::addArmatureFile(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) {
        // Only the count changes: the entry keeps its original order and content, so adding a file
        // again does not move its armatures ahead of later files.
        ++it->second.count;
        return true;
    }
    FileUtils& files = FileUtils::instance();
    if (!files.isFileExist(path)) {
        files.reportMissing("armature file", path);
        return false;
    }
    return registerParsed(path, files.getStringFromFile(path), directoryOf(path));
}

bool ArmatureLibrary::addArmatureFileFromData(const std::string& key, const std::string& json,
                                              const std::string& baseDir) {
    auto it = files_.find(key);
    if (it != files_.end()) {
        ++it->second.count;
        return true;
    }
    return registerParsed(key, json, baseDir);
}

bool ArmatureLibrary::registerParsed(const std::string& key, const std::string& json,
                                     const std::string& baseDir) {
    // Counted before reading, so text that fails to parse counts too.
    ++parses_;
    ArmatureFileData data;
    std::string error;
    if (!ArmatureReader::read(json, baseDir, data, error)) {
        FileUtils::instance().reportOnce("armature file \"" + key + "\": " + error);
        return false;
    }
    for (const SheetRef& sheet : data.sheets) {
        bool loaded =
            sheet.png.empty()
                ? SpriteFrameCache::instance().addSpriteFramesWithFile(sheet.plist)
                : SpriteFrameCache::instance().addSpriteFramesWithFile(sheet.plist, sheet.png);
        if (!loaded)
            log("armature file \"%s\": sheet \"%s\" not loaded", key.c_str(), sheet.plist.c_str());
    }
    Entry entry;
    entry.count = 1;
    entry.order = nextOrder_++;
    entry.frameRate = data.frameRate;
    // Each armature gets its own shared pointer, so a holder of one keeps just that armature alive
    // after the entry is erased.
    for (ArmatureData& a : data.armatures)
        entry.armatures.push_back(std::make_shared<const ArmatureData>(std::move(a)));
    files_.emplace(key, std::move(entry));
    return true;
}

void ArmatureLibrary::removeArmatureFile(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) return;
    if (--it->second.count <= 0) files_.erase(it);
}

int ArmatureLibrary::registrationCount(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? 0 : it->second.count;
}

// The map is sorted by key, not by age, hence the comparison of order. Within one file the first
// armature of that name wins, since an equal order does not replace it. index is written only when
// an entry is found.
const ArmatureLibrary::Entry* ArmatureLibrary::entryDefining(const std::string& name,
                                                             std::size_t& index) const {
    const Entry* best = nullptr;
    for (const auto& [key, entry] : files_) {
        for (std::size_t i = 0; i < entry.armatures.size(); ++i) {
            if (entry.armatures[i]->name != name) continue;
            if (!best || entry.order > best->order) {
                best = &entry;
                index = i;
            }
        }
    }
    return best;
}

std::shared_ptr<const ArmatureData> ArmatureLibrary::findArmature(const std::string& name) const {
    std::size_t index = 0;
    const Entry* entry = entryDefining(name, index);
    return entry ? entry->armatures[index] : nullptr;
}

float ArmatureLibrary::frameRate(const std::string& name) const {
    std::size_t index = 0;
    const Entry* entry = entryDefining(name, index);
    return entry ? entry->frameRate : 30.0f;
}

void ArmatureLibrary::clear() {
    // nextOrder_ and parses_ are kept, so both go on rising across a clear.
    files_.clear();
}

}  // namespace engine
