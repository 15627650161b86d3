/*
 * Turns the fighters' animation name tables into one JSON text, which the constructor registers
 * with the ArmatureLibrary singleton and the destructor takes out again. The names are flattened
 * to strings first, then written as one JSON object per armature. Every object uses the same KEY,
 * so two of them should not be alive together.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureLibrary.h"
#include "game/battle/fighters/AnimationTables.h"

// Small in-memory armature data holding every animation the fighters play:
// one bone each, walks of WALK_FRAMES looping frames, everything else
// MOVE_FRAMES frames without loop. Register in SetUp, release in TearDown.
// Each tag of `looks` adds "man<tag>", "man_down<tag>" and "man_all<tag>"
// with the same animations.
class FighterArmatures {
public:
    static constexpr int WALK_FRAMES = 40;
    static constexpr int MOVE_FRAMES = 20;
    static constexpr const char* KEY = "test/fighter_armatures.ExportJson";

    explicit FighterArmatures(const std::vector<std::string>& looks = {}) {
        std::string json = "{\"armatures\": [";
        std::vector<std::string> tags = looks;
        // The empty tag goes first so that the plain "man" trio exists even without looks; {"_g0"}
        // gives "man" and then "man_g0".
        tags.insert(tags.begin(), "");
        for (const std::string& tag : tags) {
            json += armature("man" + tag, names(MAN_UP)) + ",";
            json += armature("man_down" + tag, names(MAN_DOWN)) + ",";
            json += armature("man_all" + tag, names(MAN_ALL)) + ",";
        }
        json += armature("effect", names(MAN_EFFECT)) + ",";
        // The last armature takes no comma, as JSON allows none before the closing bracket.
        json += armature("UI_effect", names(UI_EFFECT));
        json += "]}";
        registered_ = engine::ArmatureLibrary::instance().addArmatureFileFromData(KEY, json);
    }
    ~FighterArmatures() {
        // After a failed registration the library is left alone.
        if (registered_) engine::ArmatureLibrary::instance().removeArmatureFile(KEY);
    }
    // A copy would remove KEY while the first object still relies on it.
    FighterArmatures(const FighterArmatures&) = delete;
    FighterArmatures& operator=(const FighterArmatures&) = delete;

    bool registered() const { return registered_; }

private:
    template <class Table>
    static std::vector<std::string> names(const Table& table) {
        std::vector<std::string> out;
        for (const auto& e : table) out.emplace_back(nameOf(e));
        return out;
    }

    static const char* nameOf(const AnimEntry& e) { return e.name; }
    static const char* nameOf(const char* name) { return name; }

    static std::string armature(const std::string& name, const std::vector<std::string>& anims) {
        std::string json =
            "{\"name\": \"" + name + "\", \"bones\": [{\"name\": \"body\"}], \"animations\": [";
        for (std::size_t i = 0; i < anims.size(); ++i) {
            // rfind from position 0 can match only at the start, so this is a prefix test:
            // "walk_up3" loops.
            bool walk = anims[i].rfind("walk_", 0) == 0;
            json += (i ? ", " : "") + std::string("{\"name\": \"") + anims[i] +
                    "\", \"frames\": " + std::to_string(walk ? WALK_FRAMES : MOVE_FRAMES) +
                    ", \"loop\": " + (walk ? "true" : "false") + "}";
        }
        return json + "]}";
    }

    bool registered_ = false;
};
