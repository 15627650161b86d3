#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/RefCounted.h"
#include "game/app/BattleType.h"
#include "game/data/NameLists.h"
#include "game/data/PlatformBridge.h"

namespace engine {
class KeyValueStore;
}

inline constexpr int MAX_PLAYER_LVL = 15;
inline constexpr int SKILL_COUNT = 10;
inline constexpr int TECH_COUNT = 3;
inline constexpr int PROP_COUNT = 3;
inline constexpr int MAX_TECH_LVL = 5;

// Experience from level i to level i + 1 ("levelUp" row i + 1); filled when the profile is made.
extern int EXP_UPGRADE_NEED[MAX_PLAYER_LVL];
// Diamonds per fragment of skill i + 1 and that skill's tier in the fragment draw ("skill" table).
extern int SKILL_DIA_COST[SKILL_COUNT];
// Bonus per talent level: attack factor, hit-point factor, energy limit.
extern const float TECH_ADD[TECH_COUNT];
// Profile experience of a multi battle for team rank 0, 1, 2.
extern const int EXP_GIVE[3];
// Indexed by skill id - 1 / prop id - 1. Constant-initialised, so usable from any static
// initialiser.
extern const char* const _SKILL_NAMES[SKILL_COUNT];
extern const char* const _SKILL_ICONS[SKILL_COUNT];
extern const char* const _PROP_ICONS[PROP_COUNT];

// The player profile and its progression rules. Every change is written through to the
// key-value store before the call returns; a change that belongs together (a level-up, an
// unlock, a talent raise) is committed as one, so a crash never keeps half of it. If the store
// refuses a write, the profile in memory stays as it was and the operation reports a refusal.
//
// The game uses the one instance of GetInstance(), which opens the shared store
// (engine::KeyValueStore::pinShared(): the host picks the file with setSharedPath() before the
// first GetInstance()). Tests build their own instances on a store of their own.
class AppCenter : public engine::RefCounted {
public:
    static AppCenter* GetInstance();

    // Loads the tables, seeds lrand48 from the clock (or the launch seed), reads the profile and
    // the name lists and sets up a first launch. The store must outlive the instance.
    explicit AppCenter(engine::KeyValueStore& store);

    // A seed that replaces the clock for the profiles made after this call (nullopt: the clock
    // again), so that a new player's drawn name follows a reproducible run's seed too.
    static void setLaunchSeed(std::optional<long> seed);

    engine::KeyValueStore& getStore() const { return store_; }

    // runTime += dt; the new runTime.
    float step(float dt);
    // ((year * 12) + month) * 30 + day of month, local time; the 31st shares the next 1st's number.
    static int getCurrentTimeDay();
    static int getTimeDay(int64_t unixSeconds);

    BATTLETYPE getBattleType() const { return battleType_; }
    void setBattleType(BATTLETYPE type) { battleType_ = type; }

    std::string getPlayerName() const { return playerName_; }
    void changePlayerName(const std::string& name);
    void initName() { names_.initName(); }
    void initNoNeedWord() { names_.initNoNeedWord(); }
    std::string getRandName() const { return names_.getRandName(); }
    bool isNameLegal(const std::string& name) const { return names_.isNameLegal(name); }
    const NameLists& getNameLists() const { return names_; }

    int getPlayerLvl() const { return playerLvl_; }
    int getPlayerExp() const { return playerExp_; }
    // At most one level per call; nothing at MAX_PLAYER_LVL or for a total beyond the int range.
    // Posts EVT_LEVEL_UP on a level.
    void addPlayerExp(int amount);

    int getDiamondCnt() const { return diamondCnt_; }
    // Refuses (EVT_DIAMOND_SHORT, false) when the count would fall below 0; else stores and
    // posts EVT_DIAMOND_CHANGED. Also refuses a total beyond the int range.
    bool addDiamondCnt(int delta);

    int getCurSkill() const { return curSkill_; }
    void setCurSkill(int id);
    bool isSkillUnLock(int id) const;
    int getSkillPiece(int id) const;
    // False for an unlocked skill (its fragments are not kept), for ids outside 1..10 and for a
    // total beyond the int range.
    bool addSkillPiece(int id, int count);
    // Buys `count` fragments of a locked skill for `cost` diamonds, both written as one: either
    // both change or neither. Refuses (EVT_DIAMOND_SHORT) when the diamonds do not cover it.
    bool buySkillPiece(int id, int count, int cost);
    // Unlocks and equips the skill when its "chip" fragments are owned; uses up all fragments.
    bool compoundSkill(int id);
    // A skill of the tier (SKILL_DIA_COST), drawn with lrand48; 0 when no skill has that tier.
    int getRandSkillPieceid(int tier) const;

    int getTechLvl(int id) const;
    int getLeftTech() const { return leftTech_; }
    // Spends one talent point; false at MAX_TECH_LVL or without points.
    bool addTechLvl(int id);

    int getIsMusic() const { return isMusic_; }
    int getIsSound() const { return isSound_; }
    void setIsMusic(int value);
    void setIsSound(int value);

    // Busy overlay on the running scene (tag LOADING_LAYER_TAG); each prompt adds one, each
    // dismiss removes one.
    static void promptLoadingUI();
    static void dissmissLoadingUI();

    // Advertising, social and analytics calls to the host (PlatformBridge).
    static void sendAdEvent(int code) { PlatformBridge::sendAdEvent(code); }
    static void sendFbEvent(int code) { PlatformBridge::sendFbEvent(code); }
    static void loadInterstitialAd() { PlatformBridge::loadInterstitialAd(); }
    static void showInterstitialAd() { PlatformBridge::showInterstitialAd(); }
    static void loadRewardVideoAd() { PlatformBridge::loadRewardVideoAd(); }
    static void showRewardVideoAd() { PlatformBridge::showRewardVideoAd(); }
    static void showAd(int kind) { PlatformBridge::showAd(kind); }
    static void reportEvent(const char* token, const char* first, const char* second) {
        PlatformBridge::reportEvent(token, first, second);
    }

    // Advertising state kept by the host callbacks; memory only.
    int pendingDiamonds = 0;
    uint8_t adShowing = 0;
    float runTime = 0;
    float lastInterstitialClose = 0;
    uint8_t interstitialReady = 0;
    uint8_t videoReady = 0;
    uint8_t videoFinished = 0;

private:
    void loadTables();
    void loadProfile();
    void setUpFirstLaunch();

    engine::KeyValueStore& store_;
    int isSound_ = 1;
    int isMusic_ = 1;
    NameLists names_;
    BATTLETYPE battleType_ = BATTLE_SINGLE;
    std::string playerName_;
    int playerLvl_ = 0;
    int diamondCnt_ = 0;
    int playerExp_ = 0;
    int curSkill_ = 1;
    int leftTech_ = 0;
};
