/*
 * Holds the player's saved progress and applies the rules that change it. The constructor loads
 * the tables, seeds the random generator and copies the stored values into members, after which
 * the plain getters answer from memory, while skill unlocks, fragments and talent levels are read
 * from the store at each call. A change is computed in locals, written to the store, and copied to
 * the members once the write succeeds; an event, where there is one, goes out last. The loading
 * overlay at the end works on the running scene and touches no profile data.
 */
#include "game/data/AppCenter.h"

#include <climits>
#include <cstdlib>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AppEvent.h"
#include "game/data/ConfigurationMgr.h"
#include "game/data/LoadingLayer.h"

// Both arrays hold zeros until loadTables runs in the constructor, so code that reads them needs
// an AppCenter to exist first.
int EXP_UPGRADE_NEED[MAX_PLAYER_LVL] = {};
int SKILL_DIA_COST[SKILL_COUNT] = {};
const float TECH_ADD[TECH_COUNT] = {0.04f, 0.05f, 5.0f};
const int EXP_GIVE[3] = {15, 10, 5};

const char* const _SKILL_NAMES[SKILL_COUNT] = {
    "Magnet",       "Tornado",    "Energy Drain", "Vortex Slash",  "Speed Boost",
    "Energy Boost", "Super Crit", "Lifesteal",    "Brutal Charge", "Shield",
};
const char* const _SKILL_ICONS[SKILL_COUNT] = {
    "game/skill_icon/skill_citie.png",         "game/skill_icon/skill_longjuanfeng.png",
    "game/skill_icon/skill_xiti.png",          "game/skill_icon/skill_btn_xuanfeng.png",
    "game/skill_icon/skill_jiasu.png",         "game/skill_icon/skill_tilishangxian.png",
    "game/skill_icon/skill_xuebao.png",        "game/skill_icon/skill_xixue.png",
    "game/skill_icon/skill_btn_chongfeng.png", "game/skill_icon/skill_btn_dun.png",
};
const char* const _PROP_ICONS[PROP_COUNT] = {
    "game/skill_icon/xue.png",
    "game/skill_icon/chuizi.png",
    "game/skill_icon/zhadan.png",
};

namespace {

// These strings name values in players' saved stores: after a rename the old value is no longer
// found and the default is read instead.
constexpr const char* KEY_MUSIC = "isMusic";
constexpr const char* KEY_SOUND = "isSound";
constexpr const char* KEY_NAME = "playerName";
constexpr const char* KEY_LVL = "playerLvl";
constexpr const char* KEY_EXP = "playerExp";
constexpr const char* KEY_DIAMONDS = "diamondCnt";
constexpr const char* KEY_CUR_SKILL = "curSkill";
constexpr const char* KEY_LEFT_TECH = "leftTech";
constexpr const char* KEY_FIRST_LOGIN = "first_login";
constexpr const char* DEFAULT_NAME = "xxx";
constexpr const char* FIRST_NAME_PREFIX = "886";
constexpr int FIRST_NAME_RANGE = 1000000;
constexpr int FRAGMENT_DRAW_RANGE = 20;

std::string unlockKey(int id) {
    return "skill_unlock_" + std::to_string(id);
}
std::string pieceKey(int id) {
    return "skill_piece_" + std::to_string(id);
}
std::string techKey(int id) {
    return "tech_lvl_" + std::to_string(id);
}

std::string cell(const char* table, int id, const char* column) {
    return ConfigurationMgr::GetInstance()->get(table, std::to_string(id).c_str(), column);
}

// A missing table, row or column gives an empty string from cell, which atoi turns into 0.
int intCell(const char* table, int id, const char* column) {
    return std::atoi(cell(table, id, column).c_str());
}

// The argument object lives on this stack frame, so a handler must not keep its address after
// DispatchEvent returns.
void post(int id) {
    EventArgs empty;
    AppEvent::GetInstance()->DispatchEvent(id, &empty);
}

// A function-local static is created at first use, so setLaunchSeed works even when called from
// another static initialiser.
std::optional<long>& launchSeed() {
    static std::optional<long> seed;
    return seed;
}

}  // namespace

AppCenter* AppCenter::GetInstance() {
    static AppCenter instance(engine::KeyValueStore::pinShared());
    return &instance;
}

// The order matters. The tables must be read before loadTables looks up cells, and the generator
// seeded before a first launch draws a name. loadProfile must precede setUpFirstLaunch, since it
// would otherwise put back the name it read from the store.
AppCenter::AppCenter(engine::KeyValueStore& store) : store_(store) {
    ConfigurationMgr::GetInstance()->readAllCSV();
    srand48(launchSeed() ? *launchSeed() : long(std::time(nullptr)));
    loadProfile();
    initName();
    initNoNeedWord();
    loadTables();
    if (store_.getInt(KEY_FIRST_LOGIN, 0) == 0) setUpFirstLaunch();
}

void AppCenter::setLaunchSeed(std::optional<long> seed) {
    launchSeed() = seed;
}

// The second argument is the value for a key not stored yet. Skill 1 as the default equipped skill
// agrees with setUpFirstLaunch, which unlocks skill 1.
void AppCenter::loadProfile() {
    isMusic_ = store_.getInt(KEY_MUSIC, 1);
    isSound_ = store_.getInt(KEY_SOUND, 1);
    playerName_ = store_.getString(KEY_NAME, DEFAULT_NAME);
    playerLvl_ = store_.getInt(KEY_LVL, 0);
    diamondCnt_ = store_.getInt(KEY_DIAMONDS, 0);
    playerExp_ = store_.getInt(KEY_EXP, 0);
    curSkill_ = store_.getInt(KEY_CUR_SKILL, 1);
    leftTech_ = store_.getInt(KEY_LEFT_TECH, 0);
}

// Table ids start at 1 and array indexes at 0, hence id - 1 in both loops.
void AppCenter::loadTables() {
    for (int id = 1; id <= SKILL_COUNT; ++id) {
        SKILL_DIA_COST[id - 1] = intCell("skill", id, "consumeDiamond");
    }
    for (int id = 1; id <= MAX_PLAYER_LVL; ++id) {
        EXP_UPGRADE_NEED[id - 1] = intCell("levelUp", id, "needEXP");
    }
}

// The number is not padded: a draw of 42 gives "88642". The first-login flag is in the same commit
// as the name and the unlock, so a refused write leaves it unset and the next launch tries again.
void AppCenter::setUpFirstLaunch() {
    std::string name = FIRST_NAME_PREFIX + std::to_string(lrand48() % FIRST_NAME_RANGE);
    if (store_.setAll({{KEY_NAME, name}, {unlockKey(1), 1}, {KEY_FIRST_LOGIN, 1}})) {
        playerName_ = name;
    }
}

float AppCenter::step(float dt) {
    runTime += dt;
    return runTime;
}

// tm_year counts from 1900 and tm_mon from 0. For 5 March 2024 this is (2024 * 12 + 3) * 30 + 5 =
// 728735. Use the result to tell days apart, not to count them: from 28 February to 1 March it
// grows by 3 even in a year without a leap day.
int AppCenter::getTimeDay(int64_t unixSeconds) {
    std::time_t when = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&when, &local);
    return ((local.tm_year + 1900) * 12 + (local.tm_mon + 1)) * 30 + local.tm_mday;
}

int AppCenter::getCurrentTimeDay() {
    return getTimeDay(std::time(nullptr));
}

void AppCenter::changePlayerName(const std::string& name) {
    if (!store_.setString(KEY_NAME, name)) return;
    playerName_ = name;
    post(EVT_NAME_CHANGED);
}

void AppCenter::addPlayerExp(int amount) {
    // This is also the bounds check for EXP_UPGRADE_NEED below, whose valid indexes are 0 to 14.
    if (playerLvl_ < 0 || playerLvl_ >= MAX_PLAYER_LVL) return;
    // Widened before adding, because overflow of a signed int is undefined behaviour.
    long long total = static_cast<long long>(playerExp_) + amount;
    if (total > INT_MAX || total < INT_MIN) {
        engine::log("profile: %d + %d experience is beyond the counter's range; refused",
                    playerExp_, amount);
        return;
    }
    int exp = static_cast<int>(total);
    int need = EXP_UPGRADE_NEED[playerLvl_];
    if (exp < need) {
        if (store_.setInt(KEY_EXP, exp)) playerExp_ = exp;
        return;
    }
    // Experience beyond the need carries over: with 90 owned, 30 gained and a need of 100, level 0
    // becomes level 1 with 20. If the rest already covers the next level, that level waits for the
    // next call.
    exp -= need;
    int lvl = playerLvl_ + 1;
    int tech = leftTech_ + 1;
    if (!store_.setAll({{KEY_EXP, exp}, {KEY_LVL, lvl}, {KEY_LEFT_TECH, tech}})) return;
    playerExp_ = exp;
    playerLvl_ = lvl;
    leftTech_ = tech;
    // Posted after the members are updated, so a listener that calls the getters sees the new
    // level and talent point.
    post(EVT_LEVEL_UP);
}

bool AppCenter::addDiamondCnt(int delta) {
    long long total = static_cast<long long>(diamondCnt_) + delta;
    // A negative delta spends: 30 owned and a delta of -50 give -20, so nothing is stored and the
    // caller gets false.
    if (total < 0) {
        post(EVT_DIAMOND_SHORT);
        return false;
    }
    if (total > INT_MAX) {
        engine::log("profile: %d + %d diamonds is beyond the counter's range; refused", diamondCnt_,
                    delta);
        return false;
    }
    if (!store_.setInt(KEY_DIAMONDS, static_cast<int>(total))) return false;
    diamondCnt_ = static_cast<int>(total);
    post(EVT_DIAMOND_CHANGED);
    return true;
}

bool AppCenter::buySkillPiece(int id, int count, int cost) {
    // A cost of 0 is allowed, but a count of 0 is not. Unlocked skills are refused because
    // compoundSkill has already used up their fragments.
    if (count <= 0 || cost < 0 || id < 1 || id > SKILL_COUNT || isSkillUnLock(id)) return false;
    if (cost > diamondCnt_) {
        post(EVT_DIAMOND_SHORT);
        return false;
    }
    long long pieces = static_cast<long long>(getSkillPiece(id)) + count;
    if (pieces > INT_MAX) return false;
    // Cannot overflow or fall below 0, as cost is known to lie between 0 and diamondCnt_ here.
    int diamonds = diamondCnt_ - cost;
    if (!store_.setAll({{pieceKey(id), static_cast<int>(pieces)}, {KEY_DIAMONDS, diamonds}}))
        return false;
    diamondCnt_ = diamonds;
    post(EVT_DIAMOND_CHANGED);
    return true;
}

void AppCenter::setCurSkill(int id) {
    if (store_.setInt(KEY_CUR_SKILL, id)) curSkill_ = id;
}

bool AppCenter::isSkillUnLock(int id) const {
    return store_.getInt(unlockKey(id), 0) != 0;
}

int AppCenter::getSkillPiece(int id) const {
    return store_.getInt(pieceKey(id), 0);
}

bool AppCenter::addSkillPiece(int id, int count) {
    if (id < 1 || id > SKILL_COUNT || isSkillUnLock(id)) return false;
    long long total = static_cast<long long>(getSkillPiece(id)) + count;
    if (total > INT_MAX || total < INT_MIN) {
        engine::log("profile: %d + %d fragments of skill %d is beyond the counter's range; refused",
                    getSkillPiece(id), count, id);
        return false;
    }
    return store_.setInt(pieceKey(id), static_cast<int>(total));
}

// Turns fragments into an unlocked skill. Owning more than the "chip" number gains nothing: with
// 12 owned and 10 needed, the count still goes to 0. Clearing, unlocking and equipping are one
// commit, and curSkill_ follows once it succeeds.
bool AppCenter::compoundSkill(int id) {
    std::string chip = cell("skill", id, "chip");
    // No row for the id: refusing beats unlocking for free.
    if (chip.empty()) return false;
    if (getSkillPiece(id) < std::atoi(chip.c_str())) return false;
    if (!store_.setAll({{pieceKey(id), 0}, {unlockKey(id), 1}, {KEY_CUR_SKILL, id}})) return false;
    curSkill_ = id;
    return true;
}

// Draws n from 1 to 20 and walks the ids in rounds, counting those of the tier until the n-th. If
// ids 2, 5 and 7 match and n is 8, two full rounds use up 6 and the second match of the third
// round, id 5, is returned. The odds are slightly uneven: of the 20 draws, ids 2 and 5 get seven
// each and id 7 gets six.
int AppCenter::getRandSkillPieceid(int tier) const {
    int inTier = 0;
    for (int cost : SKILL_DIA_COST) inTier += cost == tier ? 1 : 0;
    // Without a match the endless loop below would never return.
    if (inTier == 0) return 0;
    long n = lrand48() % FRAGMENT_DRAW_RANGE + 1;
    for (long seen = 0;;) {
        for (int id = 1; id <= SKILL_COUNT; ++id) {
            if (SKILL_DIA_COST[id - 1] == tier && ++seen == n) return id;
        }
    }
}

int AppCenter::getTechLvl(int id) const {
    return store_.getInt(techKey(id), 0);
}

// Spends a point that addPlayerExp granted on a level-up. The raised level and the reduced point
// count are committed together, so a refused write costs no point.
bool AppCenter::addTechLvl(int id) {
    int lvl = getTechLvl(id);
    if (lvl >= MAX_TECH_LVL || leftTech_ <= 0) return false;
    if (!store_.setAll({{techKey(id), lvl + 1}, {KEY_LEFT_TECH, leftTech_ - 1}})) return false;
    --leftTech_;
    return true;
}

void AppCenter::setIsMusic(int value) {
    if (store_.setInt(KEY_MUSIC, value)) isMusic_ = value;
}

void AppCenter::setIsSound(int value) {
    if (store_.setInt(KEY_SOUND, value)) isSound_ = value;
}

// Host callbacks may ask for the overlay before any scene runs; there is nothing to cover then.
void AppCenter::promptLoadingUI() {
    LoadingLayer::loadAnimationFrames();
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) {
        engine::log("profile: no running scene for the loading overlay");
        return;
    }
    LoadingLayer* layer = LoadingLayer::createLayer();
    if (layer) scene->addChild(layer, LoadingLayer::Z_ORDER, LoadingLayer::TAG);
}

void AppCenter::dissmissLoadingUI() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    // The search covers the scene running now, so an overlay added to a scene that has since been
    // replaced is not found here.
    if (engine::Node* layer = scene->getChildByTag(LoadingLayer::TAG)) scene->removeChild(layer);
}
