#pragma once

#include <array>

// One playable animation: its name in the armature data and the anchor that
// keeps the body on the fighter's position whatever the frame size of the art.
struct AnimEntry {
    const char* name;
    float anchorX;
    float anchorY;
};

// Directional entries come in groups of five, one per drawn suffix in the
// order 1, 3, 5, 6, 12 (see SUFFIX_OF_DIR).

// Lower body, armature "man_down".
inline constexpr std::array<AnimEntry, 10> MAN_DOWN = {{
    {"daiji_down1", 0.53f, 0.25f},
    {"daiji_down3", 0.44f, 0.25f},
    {"daiji_down5", 0.38f, 0.22f},
    {"daiji_down6", 0.5f, 0.2f},
    {"daiji_down12", 0.5f, 0.24f},
    {"walk_down1", 0.52f, 0.23f},
    {"walk_down3", 0.44f, 0.25f},
    {"walk_down5", 0.38f, 0.22f},
    {"walk_down6", 0.5f, 0.2f},
    {"walk_down12", 0.5f, 0.22f},
}};

// Upper body, armature "man". Entries 20 to 24 are not played.
inline constexpr std::array<AnimEntry, 25> MAN_UP = {{
    {"daiji_up1", 0.48f, -0.04f},     {"daiji_up3", 0.495f, -0.06f},
    {"daiji_up5", 0.47f, -0.04f},     {"daiji_up6", 0.49f, -0.04f},
    {"daiji_up12", 0.52f, -0.02f},    {"walk_up1", 0.27f, 0.02f},
    {"walk_up3", 0.29f, 0.0f},        {"walk_up5", 0.25f, 0.01f},
    {"walk_up6", 0.33f, 0.04f},       {"walk_up12", 0.33f, 0.0f},
    {"attck_first1", 0.29f, -0.14f},  {"attck_first3", 0.3f, -0.11f},
    {"attck_first5", 0.24f, -0.11f},  {"attck_first6", 0.29f, -0.09f},
    {"attck_first12", 0.35f, -0.08f}, {"attck_second1", 0.26f, -0.15f},
    {"attck_second3", 0.3f, -0.08f},  {"attck_second5", 0.11f, -0.3f},
    {"attck_second6", 0.34f, -0.19f}, {"attck_second12", 0.31f, -0.02f},
    {"rdx_1", 0.3f, 0.02f},           {"rdx_3", 0.32f, 0.02f},
    {"rdx_5", 0.27f, -0.04f},         {"rdx_6", 0.33f, 0.01f},
    {"rdx_12", 0.34f, 0.02f},
}};

// Whole body, armature "man_all".
inline constexpr std::array<AnimEntry, 26> MAN_ALL = {{
    {"attck_last1", 0.55f, 0.15f},  {"attck_last3", 0.59f, 0.15f},  {"attck_last5", 0.48f, 0.01f},
    {"attck_last6", 0.615f, 0.11f}, {"attck_last12", 0.58f, 0.24f}, {"xuanzhuan", 0.69f, 0.38f},
    {"fangun1", 0.65f, 0.32f},      {"fangun3", 0.64f, 0.32f},      {"fangun5", 0.62f, 0.31f},
    {"fangun6", 0.66f, 0.3f},       {"fangun12", 0.6f, 0.32f},      {"shouji1", 0.62f, 0.25f},
    {"shouji3", 0.68f, 0.26f},      {"shouji5", 0.72f, 0.28f},      {"shouji6", 0.74f, 0.28f},
    {"shouji12", 0.63f, 0.24f},     {"chongfeng1", 0.58f, 0.3f},    {"chongfeng3", 0.64f, 0.32f},
    {"chongfeng5", 0.71f, 0.3f},    {"chongfeng6", 0.7f, 0.38f},    {"chongfeng12", 0.6f, 0.25f},
    {"die1", 0.62f, 0.42f},         {"die3", 0.6f, 0.4f},           {"die5", 0.65f, 0.33f},
    {"die6", 0.69f, 0.31f},         {"die12", 0.67f, 0.34f},
}};

// Effect armatures, armature "effect".
inline constexpr std::array<AnimEntry, 4> MAN_EFFECT = {{
    {"tx_jiaxue", 0.42f, 0.28f},  // healing
    {"tx_dun", 0.5f, 0.3f},       // parry shield
    {"shengji", 0.45f, 0.4f},     // in-match level-up
    {"eat", 0.43f, 0.5f},         // pickup attraction
}};

// Kill announcements over the hero, armature "UI_effect", by ANNOUNCE_*.
inline constexpr std::array<const char*, 4> UI_EFFECT = {"yixue", "sansha", "wusha", "diaoda"};

enum Announcement : int {
    ANNOUNCE_FIRST_BLOOD = 0,  // the first kill of the match
    ANNOUNCE_STREAK_3 = 1,
    ANNOUNCE_STREAK_5 = 2,
    ANNOUNCE_STREAK_6_UP = 3,  // the sixth kill and every further one
};

// First index of each group of five.
enum AnimGroup : int {
    DOWN_IDLE = 0,
    DOWN_WALK = 5,
    UP_IDLE = 0,
    UP_WALK = 5,
    UP_PUNCH1 = 10,
    UP_PUNCH2 = 15,
    ALL_PUNCH3 = 0,
    ALL_SPIN = 5,  // single entry, no direction
    ALL_ROLL = 6,
    ALL_KNOCK_BACK = 11,
    ALL_FLY_KICK = 16,
    ALL_DIE = 21,
};

enum EffectEntry : int {
    EFFECT_HEAL = 0,
    EFFECT_PARRY = 1,
    EFFECT_LEVEL_UP = 2,
    EFFECT_EAT = 3,
};

// Direction index 1 to 8 -> offset of its suffix inside a group of five; eight
// directions drawn with five sets of art (suffixes 12 1 3 5 6 5 3 1), the left
// half mirrored. Index 0 (no direction) has no art.
inline constexpr std::array<int, 9> SUFFIX_OF_DIR = {-1, 4, 0, 1, 2, 3, 2, 1, 0};

// The offset for d, or -1 when d is not a direction 1 to 8.
constexpr int suffixOfDir(int d) {
    return d >= 1 && d <= 8 ? SUFFIX_OF_DIR[static_cast<std::size_t>(d)] : -1;
}
