#pragma once

#include <array>
#include <string>

#include "engine/scene/Layer.h"
#include "game/app/BattleType.h"
#include "game/ui/lobby/LobbyTabs.h"
#include "game/ui/lobby/SkillPage.h"
#include "game/ui/lobby/TalentPage.h"

namespace engine {
class DigitLabel;
class Scene;
class TextLabel;
class UiLayer;
class Widget;
}  // namespace engine
class EventArgs;
class Listener;

// The lobby: the top bar (name, level, diamonds), three stacked tab pages
// (battle, skills, talents) switched by the selector on the left and by
// vertical swipes, the free box that pays for watched rewarded videos, and the
// two interstitial rules. Built anew on every entry; its listeners live exactly
// while it is on stage.
class StartScene : public engine::Layer {
public:
    static constexpr const char* LAYOUT = "startScene_2/startScene.json";
    static constexpr const char* BACKGROUND = "startScene_2/lobby/lobby_bg.png";
    static constexpr const char* PARTICLE_BACK = "particle/particle_texture_3.plist";
    static constexpr const char* PARTICLE_FRONT = "particle/particle_texture_4.plist";
    static constexpr const char* MUSIC = "sound/bg.mp3";
    static constexpr const char* DIGITS = "shuzi.png";
    static constexpr const char* VIDEO_LOADING_TIP = "RewardedVideo is loading";
    static constexpr int TOUCH_PRIORITY = -10;
    // The tip layer is above every dialog (their Z_ORDERs lie between the front
    // particles and it), so a tip a dialog posts is seen over that dialog.
    static constexpr int TIP_Z_ORDER = 10;
    static constexpr int FREE_BOX_DAILY = 10;
    static constexpr int VIDEO_DIAMONDS = 10;
    static constexpr float VIDEO_AWARD_DELAY = 3.0f;
    static constexpr float INTERSTITIAL_GAP = 300;  // seconds of running time
    static constexpr int TIMED_INTERSTITIALS_DAILY = 10;
    static constexpr float FADE_SECONDS = 0.8f;

    static StartScene* create();
    static engine::Scene* scene();
    ~StartScene() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onKeyBack() override {}
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Buttons (on release).
    void singleBtnCall();
    void multiBtnCall();
    void freeBoxBtnCall();
    void renameBtn();
    void diamondBtn();
    void onClose();

    // Bus events.
    void changeDiamond(EventArgs* args);
    void changeName(EventArgs* args);
    void onFinishedVideo(EventArgs* args);
    void showDiamondAnim(EventArgs* args);
    void skillBuySuccess(EventArgs* args);

    void onStart(BATTLETYPE type);
    void midConChange(int index) { tabs_.midConChange(index); }
    int getChooseIndex() const { return tabs_.getChooseIndex(); }
    void setName();
    void setLevel();
    void setDiamond();
    void sendVideoAward();
    void judgeInterstitialAdTime();
    void judgeInterstitialAd();
    void waterRun();
    void clean(float dt);

    // The skill and talent pages.
    void initSkillCon();
    void initTechCon();

    engine::Widget* getRoot() const { return root_; }
    engine::UiLayer* getUi() const { return ui_; }
    const LobbyTabs& getTabs() const { return tabs_; }
    SkillPage& getSkillPage() { return skillPage_; }
    TalentPage& getTalentPage() { return talentPage_; }
    engine::TextLabel* getFreeBoxLabel() const { return freeBoxLabel_; }
    engine::DigitLabel* getDiamondLabel() const { return diamondLabel_; }
    engine::DigitLabel* getLevelLabel() const { return levelLabel_; }

    // Profile keys of the daily counters, for today's day number.
    static std::string rewardedKey(int day);
    static std::string timedInterstitialKey(int day);
    static std::string entryCountKey(int day);
    static constexpr const char* LAST_INTERSTITIAL_DAY = "last_show_interstitial_time";

protected:
    StartScene() = default;
    bool init() override;

private:
    bool buildLayout();
    void setUpBattlePage();
    void setUpTopBar();
    void addDecorations();
    void registerListeners();
    void removeListeners();
    void onWidget(const char* name, void (StartScene::*handler)());
    void setFreeBoxCount(int awarded);
    // Stores one of the day's counts; a failure is said once per visit, and
    // from then on no advertisement is asked for, as its daily limits cannot
    // be kept.
    bool saveDailyCount(const std::string& key, int value);
    // Adds what the host's answers left pending and shows the award dialog.
    void creditPendingDiamonds();
    bool isTap() const { return !tabs_.hasSwiped(); }
    static void bob(engine::Node* node, float dy, float seconds);

    engine::UiLayer* ui_ = nullptr;
    engine::Widget* root_ = nullptr;
    engine::Widget* waterFront_ = nullptr;
    engine::Widget* waterBehind_ = nullptr;
    engine::TextLabel* freeBoxLabel_ = nullptr;
    engine::DigitLabel* diamondLabel_ = nullptr;
    engine::DigitLabel* levelLabel_ = nullptr;
    std::array<Listener*, 5> listeners_{};
    LobbyTabs tabs_;
    SkillPage skillPage_;
    TalentPage talentPage_;
    bool enterTransitionPending_ = false;
    bool dailyCountsUnsaved_ = false;
};
