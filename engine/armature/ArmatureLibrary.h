#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// The armature data manager: armature files registered by resource name,
// their armatures found by armature name. Files are read with ArmatureReader
// (the format is documented there).
//
// Registration is counted: the first addArmatureFile() of a name reads the
// file, loads the sheets it lists into the sprite-frame cache and keeps its
// armatures; later ones only count, and cost no file access. Each
// removeArmatureFile() takes one count back; the last forgets the file's
// armatures (nodes already built keep their own copy of the data alive).
// Sprite frames stay in the sprite-frame cache, which owns them.
//
// An armature name defined by two files resolves to the file registered
// last while both are registered.
class ArmatureLibrary {
public:
    static ArmatureLibrary& instance();

    // Loads a sprite sheet (our sheet format) with an explicit texture, as
    // screens do before registering the armature file that uses it. False
    // (one log line) when the sheet is missing or malformed.
    bool addSheet(const std::string& plist, const std::string& png);

    // False (one log line) when the file is missing or not an armature
    // file; nothing is counted then. A sheet of the file that fails to load
    // is logged and does not fail the registration.
    bool addArmatureFile(const std::string& path);
    // Registers parsed text under `key` as if it were a file's content;
    // `baseDir` prefixes the sheet names. For generated data and tests.
    bool addArmatureFileFromData(const std::string& key, const std::string& json,
                                 const std::string& baseDir = "");
    void removeArmatureFile(const std::string& path);
    int registrationCount(const std::string& path) const;

    // Null when no registered file defines the armature.
    std::shared_ptr<const ArmatureData> findArmature(const std::string& name) const;
    // The frame rate of the file defining `name` (30 when unknown).
    float frameRate(const std::string& name) const;

    // Number of documents parsed since start: what a second registration
    // must not increase.
    std::size_t parseCount() const { return parses_; }
    // Forgets every file regardless of counts.
    void clear();

private:
    struct Entry {
        int count = 0;
        uint64_t order = 0;
        float frameRate = 30;
        std::vector<std::shared_ptr<const ArmatureData>> armatures;
    };

    ArmatureLibrary() = default;
    bool registerParsed(const std::string& key, const std::string& json,
                        const std::string& baseDir);
    const Entry* entryDefining(const std::string& name, std::size_t& index) const;

    std::map<std::string, Entry> files_;
    uint64_t nextOrder_ = 0;
    std::size_t parses_ = 0;
};

}  // namespace engine
