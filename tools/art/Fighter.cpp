#include "tools/art/Fighter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/battle/fighters/AnimationTables.h"
#include "tools/art/ArmatureFile.h"
#include "tools/art/Palette.h"
#include "tools/art/Sheet.h"

// The fighters: three armatures ("man" upper body, "man_down" legs, "man_all"
// whole body) built from a handful of cairo-drawn parts per drawn direction.
//
// Layout: every armature has a 160 x 160 box. Each animation places its
// direction's root bone on the feet, at anchor x box of its table entry, so
// that the node's anchor lands the feet on the fighter's position. Each drawn
// direction has its own bone set (so each can order its parts differently);
// an animation shows its set by giving the bones a display at frame 0, the
// other sets have no display and draw nothing.
//
// Body in points at scale 1, y up from the feet: hips at 26, torso centre 38,
// head centre 64 (radius 20), shoulders at 47. The drawn art faces left.

namespace art {

namespace {

using namespace palette;

constexpr float BOX = 160;
// The parts are drawn on a grid about 85 points tall; armatures show them
// this much larger so that a fighter is about 100 points tall at scale 1.
constexpr float BODY_SCALE = FIGHTER_SCALE;

// The game's animation tables: every animation is laid out so that its
// anchor (x, y) x box is the feet.
using Entry = AnimEntry;

// One drawn direction.
struct Dir {
    const char* suffix;
    int index;           // 0..4, the sheet of its frames
    float forward;       // rotation that points a hanging arm forward
    bool side;           // profile-like view: legs one behind the other
    float armX[2];       // shoulder x of the front and the back arm (from torso centre)
    float legX[2];       // hip x of the front and the back leg
    int armZ[2];         // drawing order of the two arms (torso is 3, head 6)
    float faceX, faceY;  // unit facing in world space, y squashed for depth
};

const Dir DIRS[5] = {
    {"1", 0, 135, true, {-15, 15}, {-5, 6}, {1, 4}, -0.7f, 0.35f},
    {"3", 1, 90, true, {-3, 5}, {-3, 3}, {4, 1}, -1.0f, 0.0f},
    {"5", 2, 45, true, {-15, 16}, {-6, 7}, {4, 1}, -0.7f, -0.35f},
    {"6", 3, 0, false, {-20, 20}, {-8, 8}, {4, 4}, 0.0f, -0.5f},
    {"12", 4, 180, false, {-20, 20}, {-8, 8}, {2, 2}, 0.0f, 0.5f},
};

const Dir& dirOf(const std::string& suffix) {
    for (const Dir& d : DIRS)
        if (suffix == d.suffix) return d;
    std::exit(1);
}

// Look variants: the three team colours, the hero (team 0 plus a gold star
// on the headband and gold knot tails) and a neutral look that names no team,
// shown by the plain armature names (which every fighter gets until the game
// picks a look).
struct Variant {
    const char* tag;
    Rgb shirt;
    bool hero;
};
constexpr int LOOKS = 5, NEUTRAL = 4;
const Variant VARIANTS[LOOKS] = {{"g0", GROUP[0], false},
                                 {"g1", GROUP[1], false},
                                 {"g2", GROUP[2], false},
                                 {"hero", GROUP[0], true},
                                 {"neutral", Rgb::bytes(196, 206, 226), false}};

// ---- drawing the parts (cairo space: y down) ----

void headband(Canvas& c, const Dir& d, const Variant& v, double cx, double cy) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    c.circle(cx, cy, 20);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - 22, cy - 11, 44, 7);
    c.fillShaded(v.shirt, 0);
    cairo_restore(cr);
    cairo_move_to(cr, cx - 19.5, cy - 11);
    cairo_line_to(cr, cx + 19.5, cy - 11);
    cairo_move_to(cr, cx - 19.8, cy - 4);
    cairo_line_to(cr, cx + 19.8, cy - 4);
    c.stroke(v.shirt.outline(), 1.5);
    Rgb tails = v.hero ? GOLD : v.shirt;
    std::string s = d.suffix;
    if (s != "6") {
        // Knot tails flutter behind the head (to the right when facing left).
        double kx = s == "12" ? cx + 4 : cx + 17;
        cairo_move_to(cr, kx, cy - 7);
        cairo_line_to(cr, kx + 9, cy + 2);
        cairo_line_to(cr, kx + 5, cy + 4);
        cairo_close_path(cr);
        cairo_move_to(cr, kx, cy - 7);
        cairo_line_to(cr, kx + 11, cy - 6);
        cairo_line_to(cr, kx + 9, cy - 2);
        cairo_close_path(cr);
        c.fillShaded(tails, 1.5);
    }
    if (v.hero && s != "12" && s != "1") {
        double sx = s == "6" ? cx : (s == "3" ? cx - 11 : cx - 6);
        c.star(sx, cy - 7.5, 6.5, 3, 5);
        c.fillShaded(GOLD, 1.5);
    }
}

void eye(Canvas& c, double x, double y) {
    c.ellipse(x, y, 2.8, 4);
    c.fillFlat(INK);
    c.circle(x - 0.8, y - 1.6, 1.1);
    c.fillFlat(WHITE);
}

// Head, 50 x 48, centre (25, 26).
void drawHead(Canvas& c, const Dir& d, const Variant& v) {
    cairo_t* cr = c.cr();
    const double cx = 25, cy = 26;
    std::string s = d.suffix;
    // Ears under the head outline.
    if (s == "6" || s == "12") {
        c.circle(cx - 20, cy + 2, 4.5);
        c.circle(cx + 20, cy + 2, 4.5);
        c.fillShaded(SKIN, 2);
    } else if (s == "3" || s == "5") {
        c.circle(cx + (s == "3" ? 4 : 13), cy + 2, 4.5);
        c.fillShaded(SKIN, 2);
    } else {
        c.circle(cx - 14, cy + 2, 4.5);
        c.fillShaded(SKIN, 2);
    }
    c.circle(cx, cy, 20);
    c.fillShaded(SKIN, 3);
    // Hair: a cap whose coverage grows as the face turns away.
    cairo_save(cr);
    c.circle(cx, cy, 20);
    cairo_clip(cr);
    if (s == "12") {
        c.circle(cx, cy - 2, 23);
    } else if (s == "1") {
        c.ellipse(cx + 5, cy - 3, 22, 22);
    } else if (s == "3") {
        c.ellipse(cx + 10, cy - 10, 20, 15);
    } else if (s == "5") {
        c.ellipse(cx + 5, cy - 12, 22, 13);
    } else {
        c.ellipse(cx, cy - 13, 22, 12);
    }
    c.fillShaded(HAIR, 0);
    cairo_restore(cr);
    c.circle(cx, cy, 20);
    c.stroke(SKIN.outline(), 3);
    // Face features.
    if (s == "6") {
        eye(c, cx - 7, cy + 3);
        eye(c, cx + 7, cy + 3);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + 9, 4, 0.2 * M_PI, 0.8 * M_PI);
        c.stroke(SKIN.outline(), 2);
    } else if (s == "5") {
        eye(c, cx - 11, cy + 3);
        eye(c, cx + 1, cy + 3);
        cairo_new_path(cr);
        cairo_arc(cr, cx - 6, cy + 10, 3.5, 0.2 * M_PI, 0.8 * M_PI);
        c.stroke(SKIN.outline(), 2);
    } else if (s == "3") {
        eye(c, cx - 12, cy + 2);
        // Nose bump on the left edge.
        c.circle(cx - 19.5, cy + 6, 3.5);
        c.fillShaded(SKIN, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 16, cy + 12);
        cairo_line_to(cr, cx - 11, cy + 12);
        c.stroke(SKIN.outline(), 2);
    }
    headband(c, d, v, cx, cy);
}

// Torso, 46 x 30, centre (23, 15): shirt in the team colour.
void drawTorso(Canvas& c, const Dir& d, const Variant& v) {
    std::string s = d.suffix;
    double w = s == "3" ? 28 : (d.side ? 38 : 42);
    double x = 23 - w / 2;
    c.roundRect(x, 2, w, 27, 10);
    c.fillShaded(v.shirt, 3);
    cairo_t* cr = c.cr();
    if (s == "6" || s == "5") {
        double nx = s == "6" ? 23 : 17;
        cairo_move_to(cr, nx - 6, 3);
        cairo_line_to(cr, nx, 10);
        cairo_line_to(cr, nx + 6, 3);
        cairo_close_path(cr);
        c.fillShaded(SKIN, 1.5);
    }
    if (s == "3") {
        cairo_move_to(cr, x + 5, 6);
        cairo_line_to(cr, x + 5, 24);
        c.stroke(v.shirt.lighter(0.4), 3, 0.7);
    }
    // Belt.
    c.roundRect(x + 1, 23, w - 2, 5, 2);
    c.fillShaded(Rgb::bytes(90, 64, 40), 1.5);
}

// Arm, 16 x 30: skin from the shoulder (8, 4) down to a red glove at (8, 22).
void drawArm(Canvas& c) {
    c.capsule(8, 5, 8, 18, 4.5);
    c.fillShaded(SKIN, 2.5);
    c.circle(8, 22, 7);
    c.fillShaded(GLOVE, 2.5);
    c.ellipse(6, 19.5, 3, 2);
    c.fillFlat(WHITE, 0.5);
}

// Leg, 16 x 30: trousers from the hip (8, 4), shoe at the bottom edge.
void drawLeg(Canvas& c, bool side) {
    c.capsule(8, 5, 8, 21, 5.5);
    c.fillShaded(TROUSERS, 2.5);
    if (side)
        c.ellipse(6, 25.5, 7.5, 4.5);
    else
        c.ellipse(8, 25.5, 6.5, 4.5);
    c.fillShaded(SHOE, 2.5);
}

// Shorts covering the hips, drawn at the bottom of the given frame so that
// the waistband sits at hip height whatever the frame's anchor.
void drawShorts(Canvas& c, const Dir& d, double left, double bottom) {
    std::string s = d.suffix;
    double w = s == "3" ? 24 : (d.side ? 30 : 32);
    double x = left + (32 - w) / 2;
    c.roundRect(x, bottom - 16, w, 14, 5);
    c.fillShaded(TROUSERS.darker(0.15), 2.5);
    if (!d.side) {
        cairo_move_to(c.cr(), left + 16, bottom - 9);
        cairo_line_to(c.cr(), left + 16, bottom - 3);
        c.stroke(TROUSERS.outline(), 2);
    }
}

void drawWhirl(Canvas& c) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 60, 30, 52 - i * 3, i * 2.1, i * 2.1 + 1.6);
        c.stroke(WHITE, 5 - i, 0.75);
    }
    cairo_save(cr);
    cairo_scale(cr, 1, 0.5);
    cairo_new_path(cr);
    cairo_arc(cr, 60, 60, 56, 0, 2 * M_PI);
    cairo_restore(cr);
    c.stroke(CYAN, 3, 0.5);
}

// ---- armature building ----

// Names of a part's frame in one armature ("{v}" stands for the look variant).
std::string frameName(const char* prefix, const char* part, const Dir* d, bool perVariant) {
    std::string n = std::string(prefix) + "_" + part;
    if (d) n += d->suffix;
    if (perVariant) n += "_{v}";
    return n + ".png";
}

std::string bone(const char* part, const Dir& d) {
    return std::string(part) + d.suffix;
}

Pose shown(const std::string& display) {
    Pose p;
    p.display = display;
    return p;
}

Pose rs(float rotation, float scaleY) {
    Pose p;
    p.rotation = rotation;
    p.scaleY = scaleY;
    return p;
}

// Root bone on the feet of the entry's anchor; it also scales the body from
// the drawing grid up to its size on the arena (about 100 points tall).
void placeRoot(Animation& a, const Dir& d, const Entry& e) {
    Pose p = pos(e.anchorX * BOX, e.anchorY * BOX);
    p.scaleX = BODY_SCALE;
    p.scaleY = BODY_SCALE;
    a.track(bone("root", d)).keys = {at(0, p)};
}

// Shows every bone of the set listed, from frame 0.
void showParts(Animation& a, const std::vector<std::pair<std::string, std::string>>& parts) {
    for (const auto& [b, frame] : parts) {
        Track& t = a.track(b);
        if (t.keys.empty() || t.keys.front().frame != 0)
            t.keys.insert(t.keys.begin(), at(0, shown(frame)));
        else
            t.keys.front().pose.display = frame;
    }
}

// Arm rotation sign: positive rotation swings the hanging arm to the left.
float outward(int arm, const Dir& d) {
    if (d.side) return 0;
    return arm == 0 ? 8.0f : -8.0f;
}

struct BodyParts {
    std::vector<std::pair<std::string, std::string>> shown;
};

// Upper-body bone set: root -> torso -> head, armF, armB.
void addUpperBones(Armature& a, const Dir& d, const char* prefix, float torsoY) {
    a.bones.push_back({bone("torso", d), bone("root", d), 3, "", 0.5f, 0.5f, 0, torsoY});
    a.bones.push_back({bone("head", d), bone("torso", d), 6, "", 0.5f, 22 / 48.0f, 0, 26});
    for (int i = 0; i < 2; ++i) {
        const char* name = i == 0 ? "armF" : "armB";
        Bone b{bone(name, d), bone("torso", d), d.armZ[i], "", 0.5f, 26 / 30.0f, d.armX[i], 9};
        b.rotation = outward(i, d);
        a.bones.push_back(b);
    }
    (void)prefix;
}

std::vector<std::pair<std::string, std::string>> upperParts(const Dir& d, const char* prefix) {
    return {{bone("torso", d), frameName(prefix, "torso", &d, true)},
            {bone("head", d), frameName(prefix, "head", &d, true)},
            {bone("armF", d), frameName(prefix, "arm", nullptr, false)},
            {bone("armB", d), frameName(prefix, "arm", nullptr, false)}};
}

void addLegBones(Armature& a, const Dir& d, const std::string& parent, float hipY) {
    for (int i = 0; i < 2; ++i) {
        const char* name = i == 0 ? "legF" : "legB";
        a.bones.push_back(
            {bone(name, d), parent, i == 0 ? 1 : 0, "", 0.5f, 26 / 30.0f, d.legX[i], hipY});
    }
}

std::vector<std::pair<std::string, std::string>> legParts(const Dir& d, const char* prefix) {
    std::string leg = std::string(prefix) + (d.side ? "_leg_side.png" : "_leg_front.png");
    return {{bone("legF", d), leg}, {bone("legB", d), leg}};
}

// ---- motions (keyframes on top of the default pose) ----

void idleUpper(Animation& a, const Dir& d) {
    a.frames = 30;
    a.loop = true;
    a.track(bone("torso", d)).keys = {at(0, pos(0, 38)), at(15, pos(0, 37)), at(29, pos(0, 38))};
    a.track(bone("head", d)).keys = {at(0, pos(0, 26)), at(15, pos(0, 25.5f)), at(29, pos(0, 26))};
    float f = d.side ? d.forward * 0.3f : 0;
    for (int i = 0; i < 2; ++i) {
        float base = f + outward(i, d);
        a.track(bone(i == 0 ? "armF" : "armB", d)).keys = {
            at(0, rot(base)), at(15, rot(base + (i ? -4 : 4))), at(29, rot(base))};
    }
}

void walkUpper(Animation& a, const Dir& d) {
    a.frames = 26;
    a.loop = true;
    a.track(bone("torso", d)).keys = {at(0, pos(0, 38)), at(6, pos(0, 39.5f)), at(13, pos(0, 38)),
                                      at(19, pos(0, 39.5f)), at(25, pos(0, 38))};
    for (int i = 0; i < 2; ++i) {
        float sign = i == 0 ? 1.0f : -1.0f;
        float base = outward(i, d) + (d.side ? d.forward * 0.15f : 0);
        float swing = d.side ? 30.0f : 10.0f;
        Track& t = a.track(bone(i == 0 ? "armF" : "armB", d));
        if (d.side) {
            t.keys = {at(0, rot(base + sign * swing)), at(13, rot(base - sign * swing)),
                      at(25, rot(base + sign * swing))};
        } else {
            // Seen from the front or back an arm swinging forward looks shorter.
            t.keys = {at(0, rs(base + sign * 4, 1 + sign * 0.12f)),
                      at(13, rs(base - sign * 4, 1 - sign * 0.12f)),
                      at(25, rs(base + sign * 4, 1 + sign * 0.12f))};
        }
    }
}

// One punch with arm 0 (front) or 1 (back); hit at frame 12.
void punchUpper(Animation& a, const Dir& d, int arm, int frames) {
    a.frames = frames;
    a.loop = false;
    std::string s = d.suffix;
    float rest = outward(arm, d) + (d.side ? d.forward * 0.3f : 0);
    float hit;
    float reach = 1.3f;
    if (s == "6")
        hit = arm == 0 ? -42.0f : 42.0f;  // fist comes at the viewer, across the chest
    else if (s == "12")
        hit = arm == 0 ? 160.0f : 200.0f;
    else
        hit = d.forward;
    float wind = d.side ? rest - 25 : rest;
    Track& t = a.track(bone(arm == 0 ? "armF" : "armB", d));
    t.keys = {at(0, rs(rest, 1)), at(7, rs(wind, 0.9f)), at(11, rs(hit, reach)),
              at(15, rs(hit, reach)), at(frames - 1, rs(rest, 1))};
    float lx = d.faceX * 3, ly = 38 + d.faceY * 2;
    Pose lean = pos(lx, ly);
    lean.rotation = d.side ? -6.0f * (d.faceX < 0 ? 1 : -1) : 0;
    Pose still = pos(0, 38);
    still.rotation = 0;
    a.track(bone("torso", d)).keys = {at(0, still), at(11, lean), at(15, lean),
                                      at(frames - 1, still)};
}

void cheerUpper(Animation& a, const Dir& d) {
    a.frames = 30;
    a.loop = true;
    for (int i = 0; i < 2; ++i) {
        float up = i == 0 ? 160.0f : 200.0f;
        a.track(bone(i == 0 ? "armF" : "armB", d)).keys = {
            at(0, rot(up)), at(15, rot(up + (i ? 12 : -12))), at(29, rot(up))};
    }
    a.track(bone("torso", d)).keys = {at(0, pos(0, 38)), at(15, pos(0, 41)), at(29, pos(0, 38))};
}

void idleLower(Animation& a, const Dir& d) {
    a.frames = 30;
    a.loop = true;
    a.track(bone("legF", d)).keys = {at(0, rot(0))};
    a.track(bone("legB", d)).keys = {at(0, rot(0))};
}

void walkLower(Animation& a, const Dir& d) {
    a.frames = 26;
    a.loop = true;
    for (int i = 0; i < 2; ++i) {
        float sign = i == 0 ? 1.0f : -1.0f;
        Track& t = a.track(bone(i == 0 ? "legF" : "legB", d));
        if (d.side) {
            float k = d.forward == 90 ? 28.0f : 20.0f;
            t.keys = {at(0, rot(sign * k)), at(13, rot(-sign * k)), at(25, rot(sign * k))};
        } else {
            // Front and back: the lifted leg draws up (shorter, its hip a
            // little higher), one leg per step.
            auto step = [&](bool lifted, float turn) {
                Pose p = rs(lifted ? turn : 0, lifted ? 0.68f : 1);
                p.x = d.legX[i];
                p.y = lifted ? 28.0f : 26.0f;
                return p;
            };
            t.keys = {at(0, step(false, 0)), at(6, step(i == 0, sign * 4)), at(13, step(false, 0)),
                      at(19, step(i == 1, -sign * 4)), at(25, step(false, 0))};
        }
    }
}

// Whole body: root -> body (centre of mass) -> hip -> legs, shorts, torso...
void addWholeBones(Armature& a, const Dir& d) {
    a.bones.push_back({bone("body", d), bone("root", d), 0, "", 0.5f, 0.5f, 0, 40});
    a.bones.push_back({bone("hip", d), bone("body", d), 0, "", 0.5f, 0.5f, 0, -14});
    addLegBones(a, d, bone("hip", d), 0);
    a.bones.push_back({bone("shorts", d), bone("hip", d), 2, "", 0.5f, 0.5f, 0, 0});
    a.bones.push_back({bone("torso", d), bone("hip", d), 3, "", 0.5f, 0.5f, 0, 12});
    a.bones.push_back({bone("head", d), bone("torso", d), 6, "", 0.5f, 22 / 48.0f, 0, 26});
    for (int i = 0; i < 2; ++i) {
        Bone b{bone(i == 0 ? "armF" : "armB", d),
               bone("torso", d),
               d.armZ[i],
               "",
               0.5f,
               26 / 30.0f,
               d.armX[i],
               9};
        b.rotation = outward(i, d);
        a.bones.push_back(b);
    }
}

std::vector<std::pair<std::string, std::string>> wholeParts(const Dir& d) {
    auto parts = upperParts(d, "all");
    auto legs = legParts(d, "all");
    parts.insert(parts.end(), legs.begin(), legs.end());
    parts.push_back({bone("shorts", d), frameName("all", "shorts", &d, false)});
    return parts;
}

Pose bodyAt(float x, float y, float rotation, float scaleX = 1, float scaleY = 1) {
    Pose p = pos(x, 40 + y);
    p.rotation = rotation;
    p.scaleX = scaleX;
    p.scaleY = scaleY;
    return p;
}

// Lean sign: a forward lean of a left-facing body turns it counter-clockwise.
float leanSign(const Dir& d) {
    return d.faceX < 0 ? -1.0f : (d.faceX > 0 ? 1.0f : 0.0f);
}

void lastPunch(Animation& a, const Dir& d) {
    a.frames = 20;
    float fx = d.faceX * 9, fy = d.faceY * 6;
    a.track(bone("body", d)).keys = {
        at(0, bodyAt(0, 0, 0)), at(6, bodyAt(-fx * 0.3f, -3, 6 * -leanSign(d))),
        at(12, bodyAt(fx, fy + 4, 12 * leanSign(d))), at(16, bodyAt(fx, fy + 3, 12 * leanSign(d))),
        at(19, bodyAt(0, 0, 0))};
    std::string s = d.suffix;
    for (int i = 0; i < 2; ++i) {
        float rest = outward(i, d);
        float hit = s == "6"
                        ? (i == 0 ? -20.0f : 20.0f)
                        : (s == "12" ? (i == 0 ? 165.0f : 195.0f) : d.forward + (i ? 15 : -10));
        a.track(bone(i == 0 ? "armF" : "armB", d)).keys = {
            at(0, rs(rest, 1)), at(6, rs(rest - 30 * leanSign(d), 0.9f)),
            at(12 + i, rs(hit, 1.35f)), at(16, rs(hit, 1.3f)), at(19, rs(rest, 1))};
    }
    if (d.side) {
        a.track(bone("legF", d)).keys = {at(0, rot(0)), at(12, rot(22)), at(19, rot(0))};
        a.track(bone("legB", d)).keys = {at(0, rot(0)), at(12, rot(-18)), at(19, rot(0))};
    }
}

void spin(Animation& a, const Dir& d) {
    a.frames = 12;
    a.loop = true;
    a.track(bone("body", d)).keys = {at(0, bodyAt(0, 0, 0, 1)), at(6, bodyAt(0, 2, 0, -1)),
                                     at(11, bodyAt(0, 0, 0, 0.8f))};
    a.track(bone("armF", d)).keys = {at(0, rs(95, 1.2f))};
    a.track(bone("armB", d)).keys = {at(0, rs(-95, 1.2f))};
    Pose w0 = shown("all_whirl.png");
    w0.rotation = 0;
    Pose w1;
    w1.rotation = 330;
    a.track("whirl").keys = {at(0, w0), at(11, w1)};
}

void roll(Animation& a, const Dir& d) {
    a.frames = 9;
    float turn = d.faceX > 0 ? 360.0f : -360.0f;
    a.track(bone("body", d)).keys = {
        at(0, bodyAt(0, 0, 0)), at(2, bodyAt(0, -14, turn * 0.25f, 0.85f, 0.85f)),
        at(6, bodyAt(0, -14, turn * 0.75f, 0.85f, 0.85f)), at(8, bodyAt(0, 0, turn))};
    for (int i = 0; i < 2; ++i)
        a.track(bone(i == 0 ? "armF" : "armB", d)).keys = {at(0, rot(outward(i, d))),
                                                           at(2, rot(d.forward * 0.5f + 30)),
                                                           at(8, rot(outward(i, d)))};
    a.track(bone("legF", d)).keys = {at(0, rs(0, 1)), at(2, rs(30 * leanSign(d), 0.7f)),
                                     at(8, rs(0, 1))};
}

void knockBack(Animation& a, const Dir& d) {
    a.frames = 10;
    float back = d.side ? 18 * -leanSign(d) : 0;
    float squash = d.side ? 1 : 0.92f;
    a.track(bone("body", d)).keys = {at(0, bodyAt(0, 0, 0)),
                                     at(3, bodyAt(-d.faceX * 4, 2, back, 1, squash)),
                                     at(9, bodyAt(-d.faceX * 3, 0, back * 0.7f, 1, squash))};
    a.track(bone("head", d)).keys = {at(0, rot(0)), at(3, rot(back * 0.6f + (d.side ? 0 : 8)))};
    for (int i = 0; i < 2; ++i) {
        float up = d.side ? d.forward + 40 + 20 * i : (i == 0 ? 60.0f : -60.0f);
        a.track(bone(i == 0 ? "armF" : "armB", d)).keys = {at(0, rot(outward(i, d))),
                                                           at(3, rot(up))};
    }
}

void flyKick(Animation& a, const Dir& d) {
    a.frames = 15;
    float lean = d.side ? 25 * leanSign(d) : 0;
    a.track(bone("body", d)).keys = {at(0, bodyAt(0, 0, 0)), at(4, bodyAt(d.faceX * 6, 14, lean)),
                                     at(11, bodyAt(d.faceX * 10, 12, lean)),
                                     at(14, bodyAt(d.faceX * 8, 5, lean * 0.5f))};
    std::string s = d.suffix;
    Pose kick = d.side ? rs(d.forward - 5, 1.15f) : (s == "6" ? rs(-12, 1.3f) : rs(0, 0.7f));
    a.track(bone("legF", d)).keys = {at(0, rs(0, 1)), at(4, kick), at(14, kick)};
    a.track(bone("legB", d)).keys = {at(0, rs(0, 1)),
                                     at(4, rs(d.side ? -35 * -leanSign(d) : 8, 0.75f))};
    for (int i = 0; i < 2; ++i)
        a.track(bone(i == 0 ? "armF" : "armB", d)).keys = {
            at(0, rot(outward(i, d))),
            at(4, rot(d.side ? -60 * -leanSign(d) - 20 * i : (i ? -70.0f : 70.0f)))};
}

void die(Animation& a, const Dir& d) {
    a.frames = 24;
    if (d.side) {
        // Falls backwards: the head swings away from the facing.
        float fall = 92 * -leanSign(d);
        float off = -d.faceX * 14;
        a.track(bone("body", d)).keys = {
            at(0, bodyAt(0, 0, 0)), at(4, bodyAt(off * 0.3f, 2, fall * 0.3f)),
            at(10, bodyAt(off, -27, fall)), at(13, bodyAt(off, -23, fall)),
            at(16, bodyAt(off, -27, fall))};
    } else {
        // Seen from the front or back a fall shows as the body going flat.
        a.track(bone("body", d)).keys = {
            at(0, bodyAt(0, 0, 0)), at(10, bodyAt(0, -22, 0, 1.05f, 0.5f)),
            at(13, bodyAt(0, -19, 0, 1.05f, 0.55f)), at(16, bodyAt(0, -22, 0, 1.05f, 0.5f))};
    }
    for (int i = 0; i < 2; ++i)
        a.track(bone(i == 0 ? "armF" : "armB", d)).keys = {
            at(0, rot(outward(i, d))),
            at(10, rot(d.side ? d.forward + 110 : (i ? -110.0f : 110.0f)))};
    a.track(bone("head", d)).keys = {at(0, rot(0)), at(10, rot(d.side ? 10 * -leanSign(d) : 0))};
}

// ---- variants and files ----

// Copies an armature with "{v}" in every display replaced by the variant tag.
Armature variantOf(const Armature& base, const std::string& name, const std::string& tag) {
    Armature a = base;
    a.name = name;
    auto fix = [&](std::string& s) {
        size_t p = s.find("{v}");
        if (p != std::string::npos) s.replace(p, 3, tag);
    };
    for (Bone& b : a.bones) fix(b.display);
    for (Animation& an : a.animations)
        for (Track& t : an.tracks)
            for (Key& k : t.keys)
                if (k.pose.display) fix(*k.pose.display);
    return a;
}

void addVariants(ArmatureFile& file, const Armature& base, const char* name) {
    file.armatures.push_back(variantOf(base, name, VARIANTS[NEUTRAL].tag));
    for (int v = 0; v < NEUTRAL; ++v) {
        std::string n = std::string(name) + "_" + VARIANTS[v].tag;
        file.armatures.push_back(variantOf(base, n, VARIANTS[v].tag));
    }
}

void drawPartSheets(std::vector<Sheet>& sheets, const char* prefix, int torsoSheetA,
                    int torsoSheetB) {
    for (const Dir& d : DIRS) {
        for (int v = 0; v < LOOKS; ++v) {
            std::string tag = VARIANTS[v].tag;
            std::string head = frameName(prefix, "head", &d, true);
            head.replace(head.find("{v}"), 3, tag);
            drawHead(sheets[d.index].add(head, 50, 48), d, VARIANTS[v]);
            std::string torso = frameName(prefix, "torso", &d, true);
            torso.replace(torso.find("{v}"), 3, tag);
            drawTorso(sheets[v < 2 ? torsoSheetA : torsoSheetB].add(torso, 46, 30), d, VARIANTS[v]);
        }
    }
}

void writeUpper(Output& out) {
    std::vector<Sheet> sheets;
    for (int i = 0; i < 8; ++i) sheets.emplace_back("animate/man/man" + std::to_string(i));
    drawPartSheets(sheets, "man", 5, 6);
    drawArm(sheets[7].add("man_arm.png", 16, 30));
    for (const Sheet& s : sheets) s.write(out);

    Armature a{"man", BOX, BOX, {}, {}};
    for (const Dir& d : DIRS) {
        a.bones.push_back({bone("root", d), "", 0, "", 0.5f, 0.5f, 0, 0});
        addUpperBones(a, d, "man", 38);
    }
    for (const Entry& e : MAN_UP) {
        std::string n = e.name;
        std::string suffix = n.substr(n.find_last_not_of("0123456789") + 1);
        const Dir& d = dirOf(suffix);
        Animation an;
        an.name = n;
        placeRoot(an, d, e);
        if (n.rfind("daiji_", 0) == 0)
            idleUpper(an, d);
        else if (n.rfind("walk_", 0) == 0)
            walkUpper(an, d);
        else if (n.rfind("attck_first", 0) == 0)
            punchUpper(an, d, 0, 21);
        else if (n.rfind("attck_second", 0) == 0)
            punchUpper(an, d, 1, 19);
        else
            cheerUpper(an, d);
        showParts(an, upperParts(d, "man"));
        a.animations.push_back(an);
    }
    ArmatureFile file{"animate/man/man", {}, {}};
    for (int i = 0; i < 8; ++i) file.sheets.push_back("man" + std::to_string(i));
    addVariants(file, a, "man");
    file.write(out);
}

void writeLower(Output& out) {
    Sheet sheet("animate/man_down/man_down0");
    drawLeg(sheet.add("down_leg_front.png", 16, 30), false);
    drawLeg(sheet.add("down_leg_side.png", 16, 30), true);
    sheet.write(out);

    Armature a{"man_down", BOX, BOX, {}, {}};
    for (const Dir& d : DIRS) {
        a.bones.push_back({bone("root", d), "", 0, "", 0.5f, 0.5f, 0, 0});
        addLegBones(a, d, bone("root", d), 26);
    }
    for (const Entry& e : MAN_DOWN) {
        std::string n = e.name;
        const Dir& d = dirOf(n.substr(n.find_last_not_of("0123456789") + 1));
        Animation an;
        an.name = n;
        placeRoot(an, d, e);
        if (n.rfind("walk_", 0) == 0)
            walkLower(an, d);
        else
            idleLower(an, d);
        showParts(an, legParts(d, "down"));
        a.animations.push_back(an);
    }
    ArmatureFile file{"animate/man_down/man_down", {"man_down0"}, {}};
    // The legs look the same in every team; the looks exist so that every
    // body armature can be picked by the same name pattern.
    addVariants(file, a, "man_down");
    file.write(out);
}

void writeWhole(Output& out) {
    std::vector<Sheet> sheets;
    for (int i = 0; i < 7; ++i) sheets.emplace_back("animate/man_all/man_all" + std::to_string(i));
    drawPartSheets(sheets, "all", 5, 6);
    drawArm(sheets[5].add("all_arm.png", 16, 30));
    drawLeg(sheets[5].add("all_leg_front.png", 16, 30), false);
    drawLeg(sheets[5].add("all_leg_side.png", 16, 30), true);
    for (const Dir& d : DIRS) {
        Canvas& c = sheets[6].add(frameName("all", "shorts", &d, false), 32, 16);
        drawShorts(c, d, 0, 16);
    }
    drawWhirl(sheets[6].add("all_whirl.png", 120, 60));
    for (const Sheet& s : sheets) s.write(out);

    Armature a{"man_all", BOX, BOX, {}, {}};
    for (const Dir& d : DIRS) {
        a.bones.push_back({bone("root", d), "", 0, "", 0.5f, 0.5f, 0, 0});
        addWholeBones(a, d);
    }
    // The spin's light ring belongs to the front set, above everything.
    a.bones.push_back({"whirl", bone("body", DIRS[3]), 9, "", 0.5f, 0.5f, 0, -8});
    for (const Entry& e : MAN_ALL) {
        std::string n = e.name;
        bool isSpin = n == "xuanzhuan";
        const Dir& d = isSpin ? DIRS[3] : dirOf(n.substr(n.find_last_not_of("0123456789") + 1));
        Animation an;
        an.name = n;
        placeRoot(an, d, e);
        if (isSpin)
            spin(an, d);
        else if (n.rfind("attck_last", 0) == 0)
            lastPunch(an, d);
        else if (n.rfind("fangun", 0) == 0)
            roll(an, d);
        else if (n.rfind("shouji", 0) == 0)
            knockBack(an, d);
        else if (n.rfind("chongfeng", 0) == 0)
            flyKick(an, d);
        else
            die(an, d);
        showParts(an, wholeParts(d));
        a.animations.push_back(an);
    }
    ArmatureFile file{"animate/man_all/man_all", {}, {}};
    for (int i = 0; i < 7; ++i) file.sheets.push_back("man_all" + std::to_string(i));
    addVariants(file, a, "man_all");
    file.write(out);
}

// The five direction frames drawn with the lower body: the shorts, placed in
// each frame so that the waistband sits at hip height for the frame's anchor.
void writeDirectionFrames(Output& out) {
    const struct {
        const char* suffix;
        float ax, ay;
    } FRAMES[] = {{"1", 0.52f, -0.28f},
                  {"3", 0.41f, -0.3f},
                  {"5", 0.34f, -0.26f},
                  {"6", 0.51f, -0.29f},
                  {"12", 0.51f, -0.21f}};
    constexpr int W = 56, H = 46;
    Sheet sheet("game/nbk");
    for (const auto& f : FRAMES) {
        const Dir& d = dirOf(f.suffix);
        Canvas& c = sheet.add(std::string("nbk") + f.suffix + ".png", W, H);
        // The frame's anchor point is the feet: world (x, y) above the feet is
        // cairo (ax W + x, H (1 - ay) - y) with ay below 0. The shorts span
        // x -16..16, y 18..34 on the drawing grid, shown BODY_SCALE larger.
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, f.ax * W - 16 * BODY_SCALE, H * (1 - f.ay) - 34 * BODY_SCALE);
        cairo_scale(cr, BODY_SCALE, BODY_SCALE);
        drawShorts(c, d, 0, 16);
        cairo_restore(cr);
    }
    sheet.write(out);
}

// Pastes `part` so that its point (ax, ay) (fractions, y up) sits at (x, y)
// in cairo space, rotated clockwise by `degrees` and scaled.
void blit(Canvas& dst, const Canvas& part, double x, double y, double ax, double ay, double degrees,
          double scale, double scaleY = 1) {
    cairo_t* cr = dst.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * M_PI / 180);
    cairo_scale(cr, scale, scale * scaleY);
    cairo_set_source_surface(cr, part.surface(), -ax * part.width(), -(1 - ay) * part.height());
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void drawMascot(Canvas& c, double footX, double footY, double scale, int variant,
                const std::string& suffix, double armRaise) {
    const Dir& d = dirOf(suffix);
    const Variant& v = VARIANTS[variant];
    Canvas head(50, 48), torso(46, 30), arm(16, 30), leg(16, 30), shorts(32, 16);
    drawHead(head, d, v);
    drawTorso(torso, d, v);
    drawArm(arm);
    drawLeg(leg, d.side);
    drawShorts(shorts, d, 0, 16);
    auto X = [&](double wx) { return footX + wx * scale; };
    auto Y = [&](double wy) { return footY - wy * scale; };
    struct Part {
        int z;
        const Canvas* img;
        double wx, wy, ax, ay, rot;
    };
    std::vector<Part> parts = {
        {1, &leg, d.legX[0], 26, 0.5, 26 / 30.0, 0},
        {0, &leg, d.legX[1], 26, 0.5, 26 / 30.0, 0},
        {2, &shorts, 0, 26, 0.5, 0.5, 0},
        {3, &torso, 0, 38, 0.5, 0.5, 0},
        {6, &head, 0, 64, 0.5, 22 / 48.0, 0},
        {d.armZ[0], &arm, d.armX[0], 47, 0.5, 26 / 30.0, outward(0, d) + armRaise},
        {d.armZ[1], &arm, d.armX[1], 47, 0.5, 26 / 30.0, outward(1, d) - armRaise},
    };
    for (int z = 0; z <= 6; ++z)
        for (const Part& p : parts)
            if (p.z == z) blit(c, *p.img, X(p.wx), Y(p.wy), p.ax, p.ay, p.rot, scale);
}

void writeFighters(Output& out) {
    writeUpper(out);
    writeLower(out);
    writeWhole(out);
    writeDirectionFrames(out);
}

}  // namespace art
