#include "game/ui/battle/GameScene.h"

#include <cstdio>

#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/scene/TextLabel.h"
#include "game/app/AppEvent.h"
#include "game/app/RotateCache.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/Player.h"
#include "game/data/AppCenter.h"
#include "game/ui/battle/BattleWidgets.h"
#include "game/ui/battle/OverPanel.h"
#include "game/ui/battle/RelivePanel.h"
#include "game/ui/battle/SkillSelect.h"
#include "game/ui/battle/TimeOverPanel.h"
#include "game/ui/battle/TouchPad.h"

namespace {

constexpr const char* QUESTION_ICON = "ui/wenhao.png";
constexpr const char* DIGIT_ATLAS = "shuzi.png";
constexpr int DIGIT_WIDTH = 22;
constexpr int DIGIT_HEIGHT = 40;
constexpr char DIGIT_FIRST = '/';
constexpr const char* BOARD_FONT = "Arial";
// Rows take their group's colour, which on the navy board (the purple above
// all) reads only with an outline that sets it apart.
constexpr float BOARD_OUTLINE = 2;
constexpr const char* BATTLE_MUSIC = "sound/battle_bg.mp3";
constexpr engine::Color3B CLOCK_RED = {255, 0, 0};
// The hero's index among arena->fighters; fillBoard() uses it to find the row that is repeated at
// the bottom.
constexpr int HERO_INDEX = 0;

engine::DigitLabel* digits(const char* text) {
    return engine::DigitLabel::create(text, DIGIT_ATLAS, DIGIT_WIDTH, DIGIT_HEIGHT, DIGIT_FIRST);
}

engine::Sprite* sprite(const char* image, engine::Vec2 position,
                       engine::Vec2 anchor = engine::Vec2(0.5f, 0.5f)) {
    engine::Sprite* s = engine::Sprite::create(image);
    s->setAnchorPoint(anchor);
    s->setPosition(position);
    return s;
}

engine::TextLabel* boardLabel(const char* text, float size, engine::Vec2 position) {
    engine::TextLabel* label = engine::TextLabel::create(text, BOARD_FONT, size);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(position);
    return label;
}

void showNumber(engine::TextLabel* label, int value) {
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

// A skill icon index (skill id - 1) the tables have, else null with a log line.
const char* skillIcon(int index, const char* what) {
    // Skill ids count from 1: id 1 arrives as index 0, and id 0 as -1, which is refused. The log
    // adds the 1 back to show the id as it was sent.
    if (index >= 0 && index < SKILL_COUNT) return _SKILL_ICONS[index];
    engine::log("battle screen: %s names skill %d, which does not exist; ignored", what, index + 1);
    return nullptr;
}

}  // namespace

GameScene* GameScene::create() {
    return initOrDiscard(new GameScene());
}

engine::Scene* GameScene::scene() {
    engine::Scene* s = engine::Scene::create();
    GameScene* layer = create();
    if (layer) s->addChild(layer);
    return s;
}

GameScene::~GameScene() {
    // Covers a screen destroyed without onExit(). After onExit() the slots are null and this does
    // nothing.
    removeListeners();
    // Null if init() gave up for want of an arena, before addBoard() ran.
    if (boardTarget) boardTarget->release();
}

bool GameScene::init() {
    setName("battle");
    engine::Size visible = BattleWidgets::visible();
    arena = GameLayer::create();
    if (!arena) return false;
    addChild(arena);
    addLeaderPointer(visible);
    touchPad = TouchPad::create();
    touchPad->setMoveFollow(true);
    touchPad->setTouchSize(1.25f);
    touchPad->setPosition(25, 25);
    addChild(touchPad);
    addButtons(visible);
    addCounters(visible);
    addLearnedSlots(visible);
    addClock(visible);
    addBoard(visible);
    // -1 is no fighter's index, so the first ranking that has a row takes its top fighter as a new
    // leader.
    leaderIndex = -1;
    // Null arguments leave the clock at its "06:00" but fill and render the board and place the
    // pointer, so the display is complete before the first time event.
    timeUpdateEvt(nullptr);
    return true;
}

void GameScene::addLeaderPointer(engine::Size visible) {
    leaderPointer = sprite("ui/damowang.png", engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(leaderPointer);
    // The anchor lies 0.95 of the arrow's height below its lower edge, so the rotation set in
    // placeLeaderPointer() swings the arrow round the point (30, 36) of its parent instead of
    // turning it on the spot.
    leaderArrow = sprite("ui/jiantou.png", engine::Vec2(30, 36), engine::Vec2(0.5f, -0.95f));
    leaderArrow->setScale(0.85f);
    leaderPointer->addChild(leaderArrow);
}

void GameScene::addButtons(engine::Size visible) {
    float w = visible.width, h = visible.height;
    // Wraps a member function as a button callback. Both this and f are captured by value, because
    // the callback is used long after addButtons() has returned.
    auto handler = [this](void (GameScene::*f)(engine::ControlButton*)) {
        return [this, f](engine::ControlButton* sender) { (this->*f)(sender); };
    };
    struct Entry {
        const char* image;
        engine::Vec2 position;
        void (GameScene::*handler)(engine::ControlButton*);
    };
    // The order fixes the button numbers that getButton() promises: entry 0 becomes the attack
    // button, and entries 1 to 3 the skills, whose icons are hung on buttons[i + 1] below.
    const Entry entries[4] = {
        {"ui/btn_attack.png", {w - 70, 70}, &GameScene::onAttack},
        {"ui/anniu.png", {w - 60, 230}, &GameScene::onSkill1},
        {"ui/anniu.png", {w - 170, 170}, &GameScene::onSkill2},
        {"ui/anniu.png", {w - 230, 60}, &GameScene::onSkill3},
    };
    for (int i = 0; i < 4; ++i) {
        buttons[i] = BattleWidgets::button(entries[i].image, entries[i].position,
                                           handler(entries[i].handler));
        addChild(buttons[i]);
    }
    skill1Icon = engine::Sprite::create("ui/shoe.png");
    skill2Icon = engine::Sprite::create(QUESTION_ICON);
    skill3Icon = engine::Sprite::create(QUESTION_ICON);
    engine::Sprite* icons[3] = {skill1Icon, skill2Icon, skill3Icon};
    for (int i = 0; i < 3; ++i) {
        // The icon is a child of the button's background, so this position is counted within the
        // background and holds wherever the button stands.
        icons[i]->setPosition(40, 40);
        buttons[i + 1]->getBackgroundSprite()->addChild(icons[i]);
    }
    buttons[4] = BattleWidgets::button("ui/set.png", {35, h - 25}, handler(&GameScene::onOver));
    addChild(buttons[4]);
}

void GameScene::addCounters(engine::Size visible) {
    float h = visible.height;
    // The counts are anchored at their left edge, so a longer number grows to the right, away from
    // its own icon: "10" starts at x = 135 just as "0" does.
    const engine::Vec2 top(0.5f, 1), left(0, 1);
    recordBackground = sprite("ui/record.png", {210, h}, top);
    addChild(recordBackground);
    addChild(sprite("ui/rentou.png", {115, h - 23}));
    killLabel = digits("0");
    assistLabel = digits("0");
    deathLabel = digits("0");
    killLabel->setAnchorPoint(left);
    killLabel->setPosition(135, h);
    addChild(killLabel);
    addChild(sprite("ui/zhugong.png", {187, h - 5}, top));
    assistLabel->setAnchorPoint(left);
    assistLabel->setPosition(207, h);
    addChild(assistLabel);
    addChild(sprite("ui/siwang.png", {265, h - 2}, top));
    deathLabel->setAnchorPoint(left);
    deathLabel->setPosition(290, h);
    addChild(deathLabel);
}

void GameScene::addLearnedSlots(engine::Size visible) {
    // The five slot frames share one batch; the icons above them change texture.
    engine::SpriteBatch* slots = engine::SpriteBatch::create("ui/anniu.png");
    addChild(slots);
    for (int k = 0; k < LEARNED_SLOTS; ++k) {
        // A width of 800 puts the five slots at x = 340, 380, 420, 460 and 500.
        engine::Vec2 at(visible.width / 2 - 60 + 40 * k, 60);
        engine::Sprite* frame = engine::Sprite::createWithTexture(slots->getTexture());
        frame->setScale(0.5f);
        frame->setPosition(at);
        slots->addChild(frame);
        learnedIcons[k] = sprite(QUESTION_ICON, at);
        learnedIcons[k]->setScale(0.6f);
        addChild(learnedIcons[k]);
    }
}

void GameScene::addClock(engine::Size visible) {
    engine::Vec2 at(visible.width / 2, visible.height);
    clockBackground = sprite("ui/time.png", at, engine::Vec2(0.5f, 1));
    addChild(clockBackground);
    clockLabel = digits("06:00");
    clockLabel->setScale(0.8f);
    clockLabel->setAnchorPoint(engine::Vec2(0.5f, 1));
    clockLabel->setPosition(at);
    addChild(clockLabel);
}

void GameScene::addBoard(engine::Size visible) {
    // Two sprites are made from one image. boardSource carries the labels and is shown only while
    // renderBoard() draws it into the target; boardView is the one the player sees. Anchor and
    // position zero put the source's lower left corner at the target's origin.
    boardSource = sprite("ui/paihangbang.png", {0, 0}, engine::Vec2(0, 0));
    boardSource->setVisible(false);
    addChild(boardSource);
    boardView = sprite("ui/paihangbang.png", {visible.width - 93, visible.height - 100});
    // Render targets store their pixels upside down.
    boardView->setScaleY(-1);
    addChild(boardView);
    for (int i = 0; i < BOARD_ROWS; ++i) {
        // Row 0 is at 167 and row 8 at 39. Row 9 would come to 23, but is moved to 16 after the
        // loop.
        float y = 167 - 16 * i;
        rankNames[i] = boardLabel("ABC", 12, {35, y});
        rankScores[i] = boardLabel("0", 12, {135, y});
        boardSource->addChild(rankNames[i]);
        boardSource->addChild(rankScores[i]);
    }
    // The last row always repeats the hero's, set apart at the bottom.
    rankNames[BOARD_ROWS - 1]->setPosition(35, 16);
    rankScores[BOARD_ROWS - 1]->setPosition(135, 16);
    heroRankLabel = boardLabel("1", 14, {13, 16});
    boardSource->addChild(heroRankLabel);
    boardTarget = engine::RenderTarget::create(BOARD_WIDTH, BOARD_HEIGHT);
    // The target is not added to any node, so this reference is what keeps it alive until the
    // destructor releases it.
    boardTarget->retain();
}

engine::Sprite* GameScene::getSkillIcon(int button) const {
    switch (button) {
        case 1:
            return skill1Icon;
        case 2:
            return skill2Icon;
        case 3:
            return skill3Icon;
        default:
            return nullptr;
    }
}

// --- lifecycle ---------------------------------------------------------------

std::array<GameScene::ListenerSlot, 10> GameScene::listenerSlots() {
    // Adding and removing both walk this table, so they use the same id and listener. Each slot
    // points at the member itself, which lets the loops fill and clear it. A new event needs a
    // member, a row here and a larger array size; a size beyond the rows would leave null slots
    // that both loops dereference.
    return {{
        {EVT_LEARN_SKILL, &learnSkillListener, &GameScene::learnSkillEvt},
        {EVT_SHOW_SKILL_SELECT, &showSkillSelectListener, &GameScene::showSkillSelectEvt},
        {EVT_SKILL_ICON2, &skillIcon2Listener, &GameScene::skillIcon2Evt},
        {EVT_SKILL_ICON3, &skillIcon3Listener, &GameScene::skillIcon3Evt},
        {EVT_TIME_UPDATE, &timeUpdateListener, &GameScene::timeUpdateEvt},
        {EVT_TIME_UP, &timeUpListener, &GameScene::timeUpEvt},
        {EVT_PLAYER_DIE, &playerDieListener, &GameScene::playerDieEvt},
        {EVT_KILL_CNT, &killCntListener, &GameScene::killCntEvt},
        {EVT_ASSIST_CNT, &assistCntListener, &GameScene::assistCntEvt},
        {EVT_DEATH_CNT, &deathCntListener, &GameScene::deathCntEvt},
    }};
}

void GameScene::addListeners() {
    for (const ListenerSlot& e : listenerSlots()) {
        // onExit() deletes the listeners and clears the slots, so a screen that is entered again
        // gets new ones here.
        if (!*e.slot) *e.slot = new Listener(this, e.handler);
        AppEvent::GetInstance()->AddEventListener(e.id, *e.slot);
    }
}

void GameScene::removeListeners() {
    for (const ListenerSlot& e : listenerSlots()) {
        if (!*e.slot) continue;
        // Taken off the bus before the delete, or the bus would be left with a pointer to freed
        // memory.
        AppEvent::GetInstance()->RemoveEventListener(e.id, *e.slot);
        delete *e.slot;
        *e.slot = nullptr;
    }
}

void GameScene::onEnter() {
    // Before the children enter: the hero's first EVT_LEARN_SKILL is posted
    // while the arena enters.
    addListeners();
    engine::Layer::onEnter();
    scheduleUpdate();
    setKeypadEnabled(true);
    // The delay is longer than the 0.3 s fade from the loading screen, so textures that only that
    // screen used can be dropped as well.
    scheduleOnce([](float) { engine::TextureCache::instance().removeUnusedTextures(); },
                 TEXTURE_CLEANUP_DELAY, "textureCleanup");
    engine::AudioEngine::instance().playBackgroundMusic(BATTLE_MUSIC, true);
}

void GameScene::onExit() {
    // The reverse of onEnter(): the base class goes first, so the listeners are still registered
    // while the children exit.
    engine::Layer::onExit();
    unscheduleUpdate();
    removeListeners();
}

void GameScene::update(float dt) {
    // This screen drives AppCenter, from scheduleUpdate() in onEnter() until onExit().
    AppCenter::GetInstance()->step(dt);
}

// --- buttons -----------------------------------------------------------------

namespace {
void post(int id) {
    // The arguments live on this stack frame, so a receiver may use them only during the dispatch.
    EventArgs empty;
    AppEvent::GetInstance()->DispatchEvent(id, &empty);
}
}  // namespace

void GameScene::onAttack(engine::ControlButton*) {
    post(EVT_ATTACK);
}
void GameScene::onSkill1(engine::ControlButton*) {
    post(EVT_SKILL1);
}
void GameScene::onSkill2(engine::ControlButton*) {
    post(EVT_SKILL2);
}
void GameScene::onSkill3(engine::ControlButton*) {
    post(EVT_SKILL3);
}
void GameScene::onOver(engine::ControlButton*) {
    // Nothing here pauses the match, so time can run out with this panel open; timeUpEvt() then
    // closes it.
    addChild(OverPanel::create());
}

// --- events ------------------------------------------------------------------

void GameScene::setIcon(engine::Sprite* icon, const char* image) {
    engine::Texture* texture = engine::TextureCache::instance().addImage(image);
    icon->setTexture(texture);
    // The new image may differ in size from the old one, whose rectangle would crop it or reach
    // past its edge.
    icon->setTextureRect(
        engine::Rect(0, 0, texture->contentSize().width, texture->contentSize().height));
}

void GameScene::learnSkillEvt(EventArgs* args) {
    if (!args) return;
    int slot = args->getInt("skillnum");
    // Slots count from 0 but skill ids from 1. The skill is looked up before the slot is checked,
    // so an event that is wrong in both leaves two log lines.
    const char* image = skillIcon(args->getInt("skillid") - 1, "EVT_LEARN_SKILL");
    if (slot < 0 || slot >= LEARNED_SLOTS) {
        engine::log("battle screen: EVT_LEARN_SKILL names slot %d of %d; ignored", slot,
                    LEARNED_SLOTS);
        return;
    }
    if (image) setIcon(learnedIcons[slot], image);
}

void GameScene::skillIcon2Evt(EventArgs* args) {
    if (!args) return;
    // An unknown id leaves the icon as it was.
    if (const char* image = skillIcon(args->getInt("skillid") - 1, "EVT_SKILL_ICON2"))
        setIcon(skill2Icon, image);
}

void GameScene::skillIcon3Evt(EventArgs* args) {
    if (!args) return;
    // In this event "skillid" carries a prop number: 0 empties the button, and 1 to PROP_COUNT
    // read _PROP_ICONS from index 0 on.
    int prop = args->getInt("skillid");
    if (prop == 0) {
        setIcon(skill3Icon, QUESTION_ICON);
    } else if (prop >= 1 && prop <= PROP_COUNT) {
        setIcon(skill3Icon, _PROP_ICONS[prop - 1]);
    } else {
        engine::log("battle screen: EVT_SKILL_ICON3 names prop %d, which does not exist; ignored",
                    prop);
    }
}

void GameScene::showSkillSelectEvt(EventArgs* args) {
    if (!args) return;
    std::vector<int> ids = {args->getInt("select0"), args->getInt("select1"),
                            args->getInt("select2")};
    SkillSelect* panel = SkillSelect::create();
    // An offer with no valid skill would leave buttons nobody can use.
    if (panel->setSkills(ids) > 0) addChild(panel);
}

void GameScene::playerDieEvt(EventArgs*) {
    addChild(RelivePanel::create());
}

void GameScene::killCntEvt(EventArgs* args) {
    if (args) killLabel->setString(args->getString("cnt"));
}
void GameScene::assistCntEvt(EventArgs* args) {
    if (args) assistLabel->setString(args->getString("cnt"));
}
void GameScene::deathCntEvt(EventArgs* args) {
    if (args) deathLabel->setString(args->getString("cnt"));
}

void GameScene::showClock(int secs) {
    char text[16];
    // 125 seconds give "02:05".
    std::snprintf(text, sizeof text, "%02d:%02d", secs / 60, secs % 60);
    clockLabel->setString(text);
    // A latch: nothing sets clockRed back, so once 30 seconds are reached the clock stays red even
    // if a later event brings a higher time.
    if (secs <= CLOCK_RED_SECONDS) clockRed = true;
    if (clockRed) clockLabel->setColor(CLOCK_RED);
}

void GameScene::timeUpdateEvt(EventArgs* args) {
    if (args) showClock(int(args->getFloat("time")));
    // The arena's standings move the leader; the board shows the same ranking.
    fillBoard(Standings::update(*arena, leaderIndex));
    placeLeaderPointer();
    renderBoard();
}

void GameScene::fillBoard(const std::vector<RankData>& order) {
    for (int r = 0; r < int(order.size()) && r < BOARD_ROWS - 1; ++r) {
        const RankData& row = order[r];
        engine::Color3B color = GROUP_COLORS[(unsigned(row.group)) % 3];
        std::vector<int> targets = {r};
        if (row.index == HERO_INDEX) {
            targets.push_back(BOARD_ROWS - 1);
            showNumber(heroRankLabel, r + 1);
        }
        for (int t : targets) {
            rankNames[t]->setString(row.name);
            showNumber(rankScores[t], row.score);
            for (engine::TextLabel* label : {rankNames[t], rankScores[t]}) {
                label->setColor(color);
                label->setOutline(engine::TextLabel::outlineFor(color), BOARD_OUTLINE);
            }
        }
    }
}

engine::Vec2 GameScene::leaderPointerPosition(engine::Vec2 d, engine::Size visible) {
    float w = visible.width, h = visible.height;
    // On an 800 by 600 screen d = (0, 1) gives t = 60, y = 60 + 162 = 222 and x = 336, so the
    // point (336, 522); d = (0, -1) gives (336, 78). The 162 pushes the pointer away from the
    // middle height. A level direction has t = 0 and takes the lower branch: d = (1, 0) gives
    // (600, 138).
    float t = float(double(h * d.y) * 0.5 * 0.2);
    float y = t > 0 ? float(t + 0.54 * h / 2) : float(t - 0.54 * h / 2);
    float x = float(0.84 * w / 2 + float(double(d.x * w) * 0.5 * 0.66));
    return engine::Vec2(x, h / 2 + y);
}

void GameScene::placeLeaderPointer() {
    const PlayerBase* leader = arena->leader;
    const PlayerBase* hero = arena->hero;
    // Hidden while there is nobody to point at, while the hero leads, which would leave no
    // direction to show, and while the leader weighs less than 350; at exactly 350 it appears.
    if (!leader || !hero || leader == hero || leader->weight < LEADER_POINTER_WEIGHT) {
        leaderPointer->setVisible(false);
        return;
    }
    RotateCache* math = RotateCache::GetInstance();
    engine::Vec2 d = math->DirNormalize(leader->getPosition() - hero->getPosition());
    float a = math->ToAngle(d);
    leaderPointer->setPosition(leaderPointerPosition(d, BattleWidgets::visible()));
    // An angle of 90 leaves the arrow unturned, 0 turns it by 90 and 180 by -90.
    leaderArrow->setRotation(90 - a);
    leaderPointer->setVisible(true);
}

void GameScene::renderBoard() {
    // The source has to be visible to be drawn into the target, and is hidden again at once so
    // that it does not appear on the screen itself.
    boardSource->setVisible(true);
    boardTarget->renderNode(boardSource);
    boardSource->setVisible(false);
    engine::Texture* texture = boardTarget->getTexture();
    // boardView was created from the board image, so it needs the target's texture and also a
    // rectangle of that texture's size.
    boardView->setTexture(texture);
    boardView->setTextureRect(
        engine::Rect(0, 0, texture->contentSize().width, texture->contentSize().height));
}

void GameScene::closeMatchPanels() {
    // The panels are collected first and removed afterwards, because removing a child changes the
    // list the loop is walking.
    std::vector<engine::Node*> open;
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<RelivePanel*>(child) || dynamic_cast<SkillSelect*>(child) ||
            dynamic_cast<OverPanel*>(child))
            open.push_back(child);
    }
    for (engine::Node* panel : open) panel->removeFromParent();
}

void GameScene::timeUpEvt(EventArgs*) {
    // The match is over: a revive, a skill choice or a quit confirmation left open would
    // show under the result and take touches meant for it.
    closeMatchPanels();
    std::array<int, 3> places = Standings::groupPlaces(Standings::groupSums(*arena));
    TimeOverPanel* panel = TimeOverPanel::create();
    addChild(panel);
    panel->setRanking(places[unsigned(arena->hero->getGroup()) % 3]);
}
