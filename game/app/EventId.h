#pragma once

// Ids of the bus events. Gaps are ids nobody posts; each id has at most one
// listening class. The payload keys are noted beside each id ("empty" = an
// empty EventArgs, "none" = a null payload).
enum EventId : int {
    EVT_MOVE_DIR = 0,            // "x", "y": touch pad unit direction, %f
    EVT_MOVE_STOP = 1,           // empty
    EVT_MID_TIP = 3,             // "tip": message text
    EVT_ATTACK = 6,              // empty
    EVT_SKILL1 = 7,              // empty
    EVT_SKILL2 = 8,              // empty
    EVT_SKILL3 = 9,              // empty
    EVT_LEARN_SKILL = 10,        // "skillid", "skillnum" (icon slot 0..4)
    EVT_SHOW_SKILL_SELECT = 11,  // "select0".."select2": skill id - 1, %d
    EVT_SKILL_SELECTED = 12,     // "skillid": skill id - 1, %d
    EVT_SKILL_ICON2 = 13,        // "skillid": 9 or 10
    EVT_SKILL_ICON3 = 14,        // "skillid": 0 = no prop, 1..3
    EVT_TIME_UPDATE = 15,        // "time": remaining match seconds, %f
    EVT_TIME_UP = 16,            // empty
    EVT_PLAYER_DIE = 17,         // empty
    EVT_PLAYER_RELIVE = 18,      // empty
    EVT_KILL_CNT = 19,           // "cnt", %d
    EVT_ASSIST_CNT = 20,         // "cnt"
    EVT_DEATH_CNT = 21,          // "cnt"
    EVT_LEVEL_UP = 22,           // empty
    EVT_DIAMOND_SHORT = 23,      // empty
    EVT_DIAMOND_CHANGED = 24,    // empty
    EVT_SKILL_BOUGHT = 25,       // "id": skill id, %d
    EVT_NAME_CHANGED = 26,       // empty
    EVT_VIDEO_FINISHED = 27,     // none
    EVT_DIAMOND_AWARD = 30,      // "diamondCount" from the video award; none from a purchase
};
