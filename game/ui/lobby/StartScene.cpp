#include "game/ui/lobby/StartScene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/Widget.h"
#include "game/app/AppEvent.h"
#include "game/app/Listener.h"
#include "game/data/AppCenter.h"
#include "game/data/PlatformBridge.h"
#include "game/ui/battle/GameLoading.h"
#include "game/ui/battle/MidTip.h"
#include "game/ui/lobby/AwardPannel.h"
#include "game/ui/lobby/LoginScene.h"
#include "game/ui/lobby/PurchasePannel.h"
#include "game/ui/lobby/Rename.h"

namespace {

struct ListenedEvent {
    int id;
    void (StartScene::*handler)(EventArgs*);
};

// The five events the lobby listens to while it is on stage.
const ListenedEvent LISTENED[] = {
    {EVT_SKILL_BOUGHT, &StartScene::skillBuySuccess},
    {EVT_NAME_CHANGED, &StartScene::changeName},
    {EVT_DIAMOND_CHANGED, &StartScene::changeDiamond},
    {EVT_VIDEO_FINISHED, &StartScene::onFinishedVideo},
    {EVT_DIAMOND_AWARD, &StartScene::showDiamondAnim},
};

engine::KeyValueStore& store() {
    return AppCenter::GetInstance()->getStore();
}

std::string keyForDay(const char* format, int day) {
    char key[80];
    std::snprintf(key, sizeof key, format, day);
    return key;
}

engine::DigitLabel* digits(const std::string& text) {
    engine::DigitLabel* label = engine::DigitLabel::create(text, StartScene::DIGITS, 22, 40, '/');
    if (label) label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return label;
}

}  // namespace

// The day is part of the key, so a count starts from 0 on a new day without any reset. The three
// prefixes keep the counts apart: day 5 gives "rewarded_time_today_5" here.
std::string StartScene::rewardedKey(int day) {
    return keyForDay("rewarded_time_today_%d", day);
}
std::string StartScene::timedInterstitialKey(int day) {
    return keyForDay("today_show_inter_time_%d", day);
}
std::string StartScene::entryCountKey(int day) {
    return "first_show_interstitial_count_" + std::to_string(day);
}

StartScene* StartScene::create() {
    return initOrDiscard(new StartScene());
}

engine::Scene* StartScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    StartScene* layer = create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

// Covers a lobby destroyed without onExit; after a normal exit the slots are already null and
// nothing happens.
StartScene::~StartScene() {
    removeListeners();
}

bool StartScene::init() {
    if (!engine::Layer::init()) return false;
    // Qualified because StartScene::setName(), which takes no arguments, hides the base method
    // that sets the node's name.
    engine::Node::setName("lobby");
    if (!buildLayout()) return false;
    setUpBattlePage();
    initSkillCon();
    initTechCon();
    setUpTopBar();
    addDecorations();
    return true;
}

bool StartScene::buildLayout() {
    ui_ = engine::UiLayer::create();
    root_ = engine::LayoutReader::readFile(LAYOUT);
    if (!ui_ || !root_) return false;
    ui_->addWidget(root_);
    addChild(ui_);
    waterFront_ = root_->findWidget("water_front");
    waterBehind_ = root_->findWidget("water_behind");
    // The tabs are required; the water strips and the boat are not, and a layout without them
    // still loads.
    if (!tabs_.build(root_)) return false;
    if (engine::Widget* boat = root_->findWidget("lobby_bg_boat")) bob(boat, 15, 1.5f);
    return true;
}

void StartScene::bob(engine::Node* node, float dy, float seconds) {
    // The two moves cancel out, so the node returns to its starting point each cycle and does not
    // drift: 15 points in 1.5 s make a 3 s cycle.
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(seconds, engine::Vec2(0, dy)),
                                 engine::MoveBy::create(seconds, engine::Vec2(0, -dy)))));
}

void StartScene::onWidget(const char* name, void (StartScene::*handler)()) {
    engine::Widget* widget = root_->findWidget(name);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->setTouchEndHandler([this, handler](engine::Widget*) { (this->*handler)(); });
}

void StartScene::setUpBattlePage() {
    onWidget("singleBtn", &StartScene::singleBtnCall);
    onWidget("multiBtn", &StartScene::multiBtnCall);
    onWidget("freeBoxBtn", &StartScene::freeBoxBtnCall);
    engine::Widget* freeBox = root_->findWidget("freeBoxBtn");
    freeBoxLabel_ = engine::TextLabel::create(
        "", "Arial", 32, engine::Size(), engine::TextHAlign::Center, engine::TextVAlign::Center);
    if (!freeBox || !freeBoxLabel_) return;
    freeBoxLabel_->setColor(engine::Color3B{0, 0, 0});
    // The label is a sibling of the box, not its child, so it gets the box's position plus an
    // offset, and further down the same bob as the box to move with it.
    freeBoxLabel_->setPosition(freeBox->getPosition() + engine::Vec2(50, 40));
    freeBox->getParent()->addChild(freeBoxLabel_, 1);
    setFreeBoxCount(store().getInt(rewardedKey(AppCenter::getCurrentTimeDay()), 0));
    bob(freeBox, 10, 0.7f);
    bob(freeBoxLabel_, 10, 0.7f);
}

void StartScene::setFreeBoxCount(int awarded) {
    char text[16];
    std::snprintf(text, sizeof text, "x%d", std::max(0, FREE_BOX_DAILY - awarded));
    if (freeBoxLabel_) freeBoxLabel_->setString(text);
}

void StartScene::initSkillCon() {
    skillPage_.initSkillCon(root_->findWidget("skillCon"), this, [this] { return isTap(); });
}

void StartScene::initTechCon() {
    talentPage_.initTechCon(root_->findWidget("techCon"), [this] { return isTap(); });
}

void StartScene::setUpTopBar() {
    setName();
    onWidget("nameBtn", &StartScene::renameBtn);
    onWidget("diamondBtn", &StartScene::diamondBtn);
    onWidget("closeBtn", &StartScene::onClose);
    levelLabel_ = digits("0");
    diamondLabel_ = digits("0");
    engine::Widget* levelCon = root_->findWidget("levelCon");
    engine::Widget* diamondCon = root_->findWidget("diamondCon");
    if (levelLabel_ && levelCon) {
        // The labels are children of this layer and not of the layout, so a point inside the
        // container is converted to world coordinates first.
        levelLabel_->setPosition(levelCon->convertToWorldSpace(engine::Vec2(125, 18)));
        addChild(levelLabel_, 2);
    }
    if (diamondLabel_ && diamondCon) {
        diamondLabel_->setPosition(diamondCon->convertToWorldSpace(engine::Vec2(100, 18)));
        addChild(diamondLabel_, 2);
    }
    setLevel();
    setDiamond();
}

void StartScene::addDecorations() {
    if (engine::Sprite* background = engine::Sprite::create(BACKGROUND)) {
        background->setPosition(480, 270);
        addChild(background, -1);
    }
    const std::pair<const char*, int> particles[] = {{PARTICLE_BACK, -1}, {PARTICLE_FRONT, 5}};
    for (const auto& [file, z] : particles) {
        if (engine::ParticleSystem* system = engine::ParticleSystem::create(file)) {
            system->setPosition(900, 500);
            addChild(system, z);
        }
    }
    if (MidTip* tip = MidTip::create()) addChild(tip, TIP_Z_ORDER);
}

void StartScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    setKeypadEnabled(true);
    scheduleOnce([this](float dt) { clean(dt); }, LoginScene::CLEAN_DELAY, "clean");
    // Has to precede the credit of pending diamonds below: an event raised by it would otherwise
    // reach no listener.
    registerListeners();
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    if (AppCenter::GetInstance()->getIsMusic())
        engine::AudioEngine::instance().playBackgroundMusic(MUSIC, true);
    enterTransitionPending_ = true;
    // A purchase answered while the lobby was away (during a battle) is credited now.
    creditPendingDiamonds();
}

void StartScene::onExit() {
    engine::Layer::onExit();
    unscheduleUpdate();
    removeListeners();
}

void StartScene::registerListeners() {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i]) listeners_[i] = new Listener(this, LISTENED[i].handler);
        AppEvent::GetInstance()->AddEventListener(LISTENED[i].id, listeners_[i]);
    }
}

void StartScene::removeListeners() {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i]) continue;
        // Unregistered before the delete, so AppEvent does not keep a pointer to a freed listener.
        // Clearing the slot makes a second call harmless and lets a later onEnter create a new
        // one.
        AppEvent::GetInstance()->RemoveEventListener(LISTENED[i].id, listeners_[i]);
        delete listeners_[i];
        listeners_[i] = nullptr;
    }
}

void StartScene::update(float dt) {
    // The entry interstitial waits for the end of the fade that brought the lobby in.
    if (enterTransitionPending_ && !engine::Director::instance().isInTransition()) {
        enterTransitionPending_ = false;
        judgeInterstitialAd();
    }
    waterRun();
    judgeInterstitialAdTime();
    AppCenter::GetInstance()->step(dt);
}

void StartScene::waterRun() {
    const std::pair<engine::Widget*, int> strips[] = {{waterFront_, 10}, {waterBehind_, 5}};
    for (const auto& [strip, step] : strips) {
        if (!strip) continue;
        int x = static_cast<int>(strip->getPosition().x);
        // The step is per frame, not per second. From 0 the front strip runs -10, -20 and on to
        // -960, the first value below -959, and the next frame puts it back to 0. Both steps
        // divide 960, so both strips turn at the same point, the rear one moving at half the
        // speed.
        strip->setPosition(static_cast<float>(x < -959 ? 0 : x - step), strip->getPosition().y);
    }
}

bool StartScene::onTouchBegan(engine::Touch* touch) {
    tabs_.touchBegan(touch);
    return true;
}

void StartScene::onTouchMoved(engine::Touch* touch) {
    tabs_.touchMoved(touch);
}

void StartScene::onTouchEnded(engine::Touch* touch) {
    tabs_.touchEnded(touch);
}

void StartScene::singleBtnCall() {
    if (isTap()) onStart(BATTLE_SINGLE);
}

void StartScene::multiBtnCall() {
    if (isTap()) onStart(BATTLE_MULTI);
}

void StartScene::onStart(BATTLETYPE type) {
    engine::Director& director = engine::Director::instance();
    if (director.isInTransition()) return;
    // Stored before the loading scene is made, so that anything reading the battle type from there
    // on finds the new one.
    AppCenter::GetInstance()->setBattleType(type);
    AppCenter::reportEvent(PlatformBridge::battleStartToken(), type == BATTLE_SINGLE ? "1" : "2",
                           nullptr);
    if (engine::Scene* loading = GameLoading::scene()) director.replaceScene(loading);
}

// Shows the video if one is ready; otherwise tells the player and asks for one, so that a later
// tap can work. No diamonds are given here: they follow from onFinishedVideo.
void StartScene::freeBoxBtnCall() {
    if (!isTap()) return;
    AppCenter* profile = AppCenter::GetInstance();
    if (profile->videoReady) {
        AppCenter::promptLoadingUI();
        AppCenter::showAd(3);
        return;
    }
    EventArgs args;
    args.setString("tip", VIDEO_LOADING_TIP);
    AppEvent::GetInstance()->DispatchEvent(EVT_MID_TIP, &args);
    AppCenter::loadRewardVideoAd();
}

void StartScene::onFinishedVideo(EventArgs*) {
    scheduleOnce([this](float) { sendVideoAward(); }, VIDEO_AWARD_DELAY, "videoAward");
}

void StartScene::sendVideoAward() {
    AppCenter::dissmissLoadingUI();
    AppCenter* profile = AppCenter::GetInstance();
    std::string key = rewardedKey(AppCenter::getCurrentTimeDay());
    int n = store().getInt(key, 0);
    if (n > FREE_BOX_DAILY - 1) {
        AppCenter::dissmissLoadingUI();
        return;
    }
    if (profile->pendingDiamonds > INT_MAX - VIDEO_DIAMONDS) {
        AppCenter::dissmissLoadingUI();
        return;
    }
    profile->pendingDiamonds += VIDEO_DIAMONDS;
    EventArgs args;
    args.setString("diamondCount", std::to_string(VIDEO_DIAMONDS));
    AppEvent::GetInstance()->DispatchEvent(EVT_DIAMOND_AWARD, &args);
    saveDailyCount(key, n + 1);
    setFreeBoxCount(n + 1);
}

bool StartScene::saveDailyCount(const std::string& key, int value) {
    if (store().setInt(key, value)) return true;
    if (!dailyCountsUnsaved_)
        engine::log(
            "lobby: the profile cannot keep today's counts (%s); no advertisement is asked "
            "for until the lobby is entered again",
            key.c_str());
    dailyCountsUnsaved_ = true;
    return false;
}

void StartScene::showDiamondAnim(EventArgs*) {
    AppCenter::dissmissLoadingUI();
    creditPendingDiamonds();
}

void StartScene::creditPendingDiamonds() {
    AppCenter* profile = AppCenter::GetInstance();
    int amount = profile->pendingDiamonds;
    // Credited first: the dialog only shows diamonds that were really added.
    if (amount <= 0 || !profile->addDiamondCnt(amount)) return;
    // Cleared only after a successful credit: a refused amount stays pending and is tried again at
    // the next award event or the next entry. A dialog that cannot be made costs the player
    // nothing.
    profile->pendingDiamonds = 0;
    if (AwardPannel* award = AwardPannel::create(1, amount)) addChild(award, AwardPannel::Z_ORDER);
}

void StartScene::judgeInterstitialAdTime() {
    AppCenter* profile = AppCenter::GetInstance();
    int today = AppCenter::getCurrentTimeDay();
    std::string key = timedInterstitialKey(today);
    int c = store().getInt(key, 0);
    if (dailyCountsUnsaved_ || profile->adShowing ||
        profile->runTime - profile->lastInterstitialClose <= INTERSTITIAL_GAP ||
        c > TIMED_INTERSTITIALS_DAILY - 1)
        return;
    if (store().getInt(LAST_INTERSTITIAL_DAY, 0) < today &&
        !saveDailyCount(LAST_INTERSTITIAL_DAY, today))
        return;
    if (saveDailyCount(key, c + 1)) AppCenter::showAd(2);
}

void StartScene::judgeInterstitialAd() {
    AppCenter* profile = AppCenter::GetInstance();
    int today = AppCenter::getCurrentTimeDay();
    std::string key = entryCountKey(today);
    int b = store().getInt(key, 0);
    if (!saveDailyCount(key, b + 1) || profile->adShowing ||
        store().getInt(LAST_INTERSTITIAL_DAY, 0) == today || b + 1 <= 2)
        return;
    if (saveDailyCount(LAST_INTERSTITIAL_DAY, today)) AppCenter::showAd(2);
}

void StartScene::setName() {
    auto* name = dynamic_cast<engine::TextWidget*>(root_->findWidget("name"));
    if (name) name->setText(AppCenter::GetInstance()->getPlayerName());
}

void StartScene::setLevel() {
    if (levelLabel_)
        levelLabel_->setString(std::to_string(AppCenter::GetInstance()->getPlayerLvl()));
}

void StartScene::setDiamond() {
    if (diamondLabel_)
        diamondLabel_->setString(std::to_string(AppCenter::GetInstance()->getDiamondCnt()));
}

// The event only signals a change; the value is read afresh from the profile, so the arguments are
// not needed.
void StartScene::changeDiamond(EventArgs*) {
    setDiamond();
}

void StartScene::changeName(EventArgs*) {
    setName();
}

void StartScene::skillBuySuccess(EventArgs* args) {
    if (args) skillPage_.skillBuySuccess(args->getInt("id"));
}

void StartScene::renameBtn() {
    if (Rename* dialog = Rename::create()) addChild(dialog, Rename::Z_ORDER);
}

void StartScene::diamondBtn() {
    if (PurchasePannel* shop = PurchasePannel::create()) addChild(shop, PurchasePannel::Z_ORDER);
}

void StartScene::onClose() {
    engine::Director& director = engine::Director::instance();
    // Keeps a second press from building another title scene while the fade runs.
    if (director.isInTransition()) return;
    if (engine::Scene* title = LoginScene::scene()) director.replaceScene(title, FADE_SECONDS);
}

void StartScene::clean(float) {
    engine::TextureCache::instance().removeUnusedTextures();
}
