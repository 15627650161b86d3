/*
 * Parses an armature JSON file into ArmatureFileData, keeping what is well formed. read() fails
 * only for faults of the document as a whole; further down, Reader logs a malformed entry, drops
 * it and goes on. Bones are read before animations, because tracks refer to them by index.
 * ArmatureNode and ArmaturePlayer use the result without checking it again, so the guarantees made
 * here on parent order and keyframes must hold.
 */
#include "engine/armature/ArmatureReader.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

constexpr int MAX_FRAMES = 100000;
constexpr double MAX_COORDINATE = 1e6;

// The pointer is borrowed from the document. `object` must be a JSON object, which FindMember()
// asserts, so callers test IsObject() first.
const Json* member(const Json& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Absent: keeps `out`, true. Present: must be a finite number within the limit.
bool readNumber(const Json& object, const char* key, float& out, double limit = MAX_COORDINATE) {
    const Json* v = member(object, key);
    if (!v) return true;
    if (!v->IsNumber()) return false;
    double d = v->GetDouble();
    // The limit itself is allowed. `out` is written only after the checks, so a refused value
    // leaves it as it was.
    if (!std::isfinite(d) || std::fabs(d) > limit) return false;
    out = float(d);
    return true;
}

// Both ends of the range are allowed. IsInt() refuses 3.0 as well as numbers beyond 32 bits.
bool readInt(const Json& object, const char* key, int& out, int lo, int hi) {
    const Json* v = member(object, key);
    if (!v) return true;
    if (!v->IsInt()) return false;
    int i = v->GetInt();
    if (i < lo || i > hi) return false;
    out = i;
    return true;
}

bool readBool(const Json& object, const char* key, bool& out) {
    const Json* v = member(object, key);
    if (!v) return true;
    if (!v->IsBool()) return false;
    out = v->GetBool();
    return true;
}

bool readString(const Json& object, const char* key, std::string& out) {
    const Json* v = member(object, key);
    if (!v) return true;
    if (!v->IsString()) return false;
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool readRequiredName(const Json& object, std::string& out) {
    const Json* v = member(object, "name");
    if (!v || !v->IsString() || v->GetStringLength() == 0) return false;
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

// The pose fields shared by bones and keyframes; absent ones keep `pose`.
bool readPose(const Json& object, BonePose& pose) {
    // Stops at the first bad field and may leave `pose` half written; both callers drop the entry
    // then.
    bool ok =
        readNumber(object, "x", pose.x) && readNumber(object, "y", pose.y) &&
        readNumber(object, "rotation", pose.rotation) &&
        readNumber(object, "scaleX", pose.scaleX) && readNumber(object, "scaleY", pose.scaleY) &&
        readNumber(object, "opacity", pose.opacity) && readString(object, "display", pose.display);
    // An opacity outside the range is corrected, not refused: 300 becomes 255.
    pose.opacity = std::clamp(pose.opacity, 0.0f, 255.0f);
    return ok;
}

// Sheets, armatures, bones, animations and tracks are each built in a local object and appended
// only once their checks have passed, so a dropped entry leaves nothing behind in the output.
class Reader {
public:
    explicit Reader(const std::string& baseDir) : baseDir_(baseDir) {}

    void readSheets(const Json& sheets, ArmatureFileData& out) {
        for (const Json& s : sheets.GetArray()) {
            SheetRef ref;
            std::string plist, png;
            if (!s.IsObject() || !readString(s, "plist", plist) || plist.empty() ||
                !readString(s, "png", png)) {
                log("armature: skipped a malformed sheet entry");
                continue;
            }
            // The directory is joined as it stands, so it has to bring its own trailing slash:
            // "art/" and "a.plist" give "art/a.plist".
            ref.plist = baseDir_ + plist;
            ref.png = png.empty() ? "" : baseDir_ + png;
            out.sheets.push_back(std::move(ref));
        }
    }

    void readArmature(const Json& a, ArmatureFileData& out) {
        ArmatureData data;
        if (!a.IsObject() || !readRequiredName(a, data.name)) {
            log("armature: skipped an armature without a name");
            return;
        }
        for (const ArmatureData& seen : out.armatures)
            if (seen.name == data.name) {
                log("armature: skipped a second armature \"%s\"", data.name.c_str());
                return;
            }
        // readBox() has logged the reason already. Unlike a bad bone, a bad box costs the whole
        // armature.
        if (!readBox(a, data)) return;
        if (const Json* bones = member(a, "bones"); bones && bones->IsArray())
            for (const Json& b : bones->GetArray()) readBone(b, data);
        if (const Json* anims = member(a, "animations"); anims && anims->IsArray())
            for (const Json& an : anims->GetArray()) readAnimation(an, data);
        out.armatures.push_back(std::move(data));
    }

private:
    bool readBox(const Json& a, ArmatureData& data) {
        const Json* box = member(a, "box");
        if (!box) return true;
        // readNumber() accepts an absent key, so presence is tested on its own. A width or height
        // of 0 is allowed.
        if (!box->IsObject() || !member(*box, "width") || !member(*box, "height") ||
            !readNumber(*box, "width", data.boxWidth) ||
            !readNumber(*box, "height", data.boxHeight) || data.boxWidth < 0 ||
            data.boxHeight < 0) {
            log("armature \"%s\": skipped, malformed box", data.name.c_str());
            return false;
        }
        data.hasBox = true;
        return true;
    }

    void readBone(const Json& b, ArmatureData& data) {
        BoneData bone;
        if (!b.IsObject() || !readRequiredName(b, bone.name)) {
            log("armature \"%s\": skipped a bone without a name", data.name.c_str());
            return;
        }
        const char* armature = data.name.c_str();
        if (data.findBone(bone.name) >= 0) {
            log("armature \"%s\": skipped a second bone \"%s\"", armature, bone.name.c_str());
            return;
        }
        std::string parent;
        if (!readString(b, "parent", parent) || !readInt(b, "z", bone.z, -1000000, 1000000) ||
            !readNumber(b, "anchorX", bone.anchorX) || !readNumber(b, "anchorY", bone.anchorY) ||
            !readPose(b, bone.pose)) {
            log("armature \"%s\": skipped bone \"%s\", malformed field", armature,
                bone.name.c_str());
            return;
        }
        if (!parent.empty()) {
            // Only stored bones can be found, so a parent has a lower index and no cycle can
            // arise. Dropping a bone therefore also drops the bones below it, each with its own
            // log line.
            bone.parent = data.findBone(parent);
            if (bone.parent < 0) {
                log("armature \"%s\": skipped bone \"%s\", parent \"%s\" is not an earlier bone",
                    armature, bone.name.c_str(), parent.c_str());
                return;
            }
        }
        data.bones.push_back(std::move(bone));
    }

    void readAnimation(const Json& an, ArmatureData& data) {
        AnimationData anim;
        const char* armature = data.name.c_str();
        if (!an.IsObject() || !readRequiredName(an, anim.name)) {
            log("armature \"%s\": skipped an animation without a name", armature);
            return;
        }
        if (data.findAnimation(anim.name) >= 0) {
            log("armature \"%s\": skipped a second animation \"%s\"", armature, anim.name.c_str());
            return;
        }
        anim.frameCount = 0;
        // The length is required and at least 1, so frame 0 exists in every stored animation; loop
        // and blend keep their defaults when absent.
        if (!member(an, "frames") || !readInt(an, "frames", anim.frameCount, 1, MAX_FRAMES) ||
            !readBool(an, "loop", anim.loop) ||
            !readInt(an, "blend", anim.blendFrames, 0, MAX_FRAMES)) {
            log("armature \"%s\": skipped animation \"%s\", malformed frames, loop or blend",
                armature, anim.name.c_str());
            return;
        }
        // Read after the length, which bounds the keyframes. An animation without tracks is kept
        // and leaves the bones at their default poses.
        if (const Json* tracks = member(an, "bones"); tracks && tracks->IsObject())
            for (auto it = tracks->MemberBegin(); it != tracks->MemberEnd(); ++it)
                readTrack(std::string(it->name.GetString(), it->name.GetStringLength()), it->value,
                          data, anim);
        data.animations.push_back(std::move(anim));
    }

    void readTrack(const std::string& boneName, const Json& keys, const ArmatureData& data,
                   AnimationData& anim) {
        const char* where = anim.name.c_str();
        BoneTrack track;
        track.bone = data.findBone(boneName);
        if (track.bone < 0 || !keys.IsArray()) {
            log("animation \"%s\": skipped the track of \"%s\", unknown bone or not an array",
                where, boneName.c_str());
            return;
        }
        // RapidJSON keeps repeated keys of an object, so one bone can turn up twice; the first
        // track that kept a keyframe wins.
        for (const BoneTrack& seen : anim.tracks) {
            if (seen.bone != track.bone) continue;
            log("animation \"%s\": skipped a second track of \"%s\"", where, boneName.c_str());
            return;
        }
        const BoneData& bone = data.bones[std::size_t(track.bone)];
        for (const Json& k : keys.GetArray()) {
            Keyframe key;
            // Absent fields fall back to the bone's default pose, not to the keyframe before: with
            // x 10 on the bone, a key giving only rotation has x 10.
            key.pose = bone.pose;
            key.pose.display.clear();
            key.frame = -1;
            // With 10 frames, keys may sit on 0 to 9.
            if (!k.IsObject() || !member(k, "frame") ||
                !readInt(k, "frame", key.frame, 0, anim.frameCount - 1) || !readPose(k, key.pose)) {
                log("animation \"%s\": skipped a keyframe of \"%s\", malformed or out of range",
                    where, boneName.c_str());
                continue;
            }
            // Tells an absent display, which keeps the one shown before, from an empty one, which
            // hides the bone.
            key.hasDisplay = member(k, "display") != nullptr;
            bool duplicate = std::any_of(track.keyframes.begin(), track.keyframes.end(),
                                         [&](const Keyframe& o) { return o.frame == key.frame; });
            // The first key in file order wins. With each frame present once, the unstable sort
            // below has just one possible result.
            if (duplicate) {
                log("animation \"%s\": skipped a second keyframe %d of \"%s\"", where, key.frame,
                    boneName.c_str());
                continue;
            }
            track.keyframes.push_back(std::move(key));
        }
        // poseOfTrack() walks the keys by ascending frame, while the file may list them in any
        // order.
        std::sort(track.keyframes.begin(), track.keyframes.end(),
                  [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
        // poseOfTrack() takes the first or last key without testing for an empty list, so an empty
        // track must not be stored.
        if (!track.keyframes.empty()) anim.tracks.push_back(std::move(track));
    }

    std::string baseDir_;
};

}  // namespace

// A linear search, -1 when nothing matches. The index is also the bone's place in the player's
// poses.
int ArmatureData::findBone(const std::string& bone) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return int(i);
    return -1;
}

int ArmatureData::findAnimation(const std::string& animation) const {
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == animation) return int(i);
    return -1;
}

// `error` is set only when false comes back. `out` is reset first, so nothing of an earlier read
// remains in it.
bool ArmatureReader::read(const std::string& json, const std::string& baseDir,
                          ArmatureFileData& out, std::string& error) {
    out = ArmatureFileData();
    rapidjson::Document doc;
    // Iterative parsing: nesting depth cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    const Json* armatures = member(doc, "armatures");
    if (!armatures || !armatures->IsArray()) {
        error = "no \"armatures\" array";
        return false;
    }
    // An absent rate keeps the default; one that is 0, negative or above 1000 fails the whole
    // file.
    if (!readNumber(doc, "frameRate", out.frameRate, 1000) || out.frameRate <= 0) {
        error = "\"frameRate\" is not a positive number";
        return false;
    }
    Reader reader(baseDir);
    if (const Json* sheets = member(doc, "sheets"); sheets && sheets->IsArray())
        reader.readSheets(*sheets, out);
    for (const Json& a : armatures->GetArray()) reader.readArmature(a, out);
    return true;
}

}  // namespace engine
