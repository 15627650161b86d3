/*
 * Builds armature descriptions in memory and writes them out as one JSON text. Callers fetch bones
 * and tracks by name and fill the tracks with keys made from small partial poses. Writing then
 * walks sheets, armatures, bones and animations in their stored order through a single shared
 * writer. Bone values equal to their defaults and pose values that are not set are left out, so
 * whatever reads the file has to supply them.
 */
#include "tools/art/ArmatureFile.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace art {

// Finds or creates: a second call for the same bone returns the same track, so keys can be added
// in several steps. New tracks go at the end, and that order is kept in the output.
Track& Animation::track(const std::string& bone) {
    for (Track& t : tracks)
        if (t.bone == bone) return t;
    tracks.push_back({bone, {}});
    return tracks.back();
}

// An unknown name ends the program with status 1, so callers need no check of the result. Use
// hasBone() first where a bone may be absent.
Bone& Armature::bone(const std::string& boneName) {
    for (Bone& b : bones)
        if (b.name == boneName) return b;
    std::fprintf(stderr, "artgen: armature %s has no bone %s\n", name.c_str(), boneName.c_str());
    std::exit(1);
}

bool Armature::hasBone(const std::string& boneName) const {
    for (const Bone& b : bones)
        if (b.name == boneName) return true;
    return false;
}

Key at(int frame, Pose pose) {
    return {frame, std::move(pose)};
}

// Sets only the position, so the key says nothing about rotation, scale or opacity.
Pose pos(float x, float y) {
    Pose p;
    p.x = x;
    p.y = y;
    return p;
}

Pose rot(float degrees) {
    Pose p;
    p.rotation = degrees;
    return p;
}

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Two decimals are plenty for points and degrees and keep the files stable.
void number(Writer& w, const char* key, float v) {
    w.Key(key);
    // 3.456 becomes 345.6, then 346, then 3.46. 3.004 becomes 3 and is written as an integer,
    // without a decimal point.
    double r = std::round(double(v) * 100.0) / 100.0;
    if (r == 0) r = 0;  // no "-0"
    if (r == std::floor(r))
        w.Int(int(r));
    else
        w.Double(r);
}

// Tests whether a value is set, not what it is, so an explicit x of 0 is still written.
void writePose(Writer& w, const Pose& p) {
    if (p.display) {
        w.Key("display");
        w.String(p.display->c_str());
    }
    if (p.x) number(w, "x", *p.x);
    if (p.y) number(w, "y", *p.y);
    if (p.rotation) number(w, "rotation", *p.rotation);
    if (p.scaleX) number(w, "scaleX", *p.scaleX);
    if (p.scaleY) number(w, "scaleY", *p.scaleY);
    if (p.opacity) number(w, "opacity", *p.opacity);
}

void writeArmature(Writer& w, const Armature& a) {
    w.StartObject();
    w.Key("name");
    w.String(a.name.c_str());
    // The width alone decides: at zero or below, the height is dropped too.
    if (a.boxWidth > 0) {
        w.Key("box");
        w.StartObject();
        number(w, "width", a.boxWidth);
        number(w, "height", a.boxHeight);
        w.EndObject();
    }
    w.Key("bones");
    w.StartArray();
    for (const Bone& b : a.bones) {
        w.StartObject();
        w.Key("name");
        w.String(b.name.c_str());
        if (!b.parent.empty()) {
            w.Key("parent");
            w.String(b.parent.c_str());
        }
        w.Key("z");
        w.Int(b.z);
        if (!b.display.empty()) {
            w.Key("display");
            w.String(b.display.c_str());
        }
        number(w, "anchorX", b.anchorX);
        number(w, "anchorY", b.anchorY);
        number(w, "x", b.x);
        number(w, "y", b.y);
        // From here on a field is written only when it differs from its default: rotation 0, both
        // scales 1, opacity 255.
        if (b.rotation != 0) number(w, "rotation", b.rotation);
        if (b.scaleX != 1) number(w, "scaleX", b.scaleX);
        if (b.scaleY != 1) number(w, "scaleY", b.scaleY);
        if (b.opacity != 255) number(w, "opacity", b.opacity);
        w.EndObject();
    }
    w.EndArray();
    w.Key("animations");
    w.StartArray();
    for (const Animation& an : a.animations) {
        w.StartObject();
        w.Key("name");
        w.String(an.name.c_str());
        w.Key("frames");
        w.Int(an.frames);
        w.Key("loop");
        w.Bool(an.loop);
        w.Key("blend");
        w.Int(an.blend);
        w.Key("bones");
        w.StartObject();
        // Bone names become the keys of a JSON object, so each may occur once per animation;
        // track() sees to that.
        for (const Track& t : an.tracks) {
            w.Key(t.bone.c_str());
            w.StartArray();
            for (const Key& k : t.keys) {
                w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
                w.StartObject();
                w.Key("frame");
                w.Int(k.frame);
                writePose(w, k.pose);
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

}  // namespace

void ArmatureFile::write(Output& out) const {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.SetIndent(' ', 1);
    w.StartObject();
    w.Key("frameRate");
    w.Int(30);
    w.Key("sheets");
    w.StartArray();
    for (const std::string& s : sheets) {
        w.StartObject();
        w.Key("plist");
        // A sheet is stored as a base name: "hero" yields "hero.plist" and "hero.png".
        w.String((s + ".plist").c_str());
        w.Key("png");
        w.String((s + ".png").c_str());
        w.EndObject();
    }
    w.EndArray();
    w.Key("armatures");
    w.StartArray();
    for (const Armature& a : armatures) writeArmature(w, a);
    w.EndArray();
    w.EndObject();
    // The extension is added here, so path must come without it. Output receives the finished text
    // in one call.
    out.write(path + ".ExportJson", std::string(buf.GetString()) + "\n");
}

}  // namespace art
