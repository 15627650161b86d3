#include "host/desktop/BattleSession.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

#include "engine/base/Log.h"

#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AppEvent.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/arena/WorldHash.h"
#include "game/battle/fighters/HeroAutopilot.h"
#include "game/battle/fighters/Player.h"
#include "game/data/AppCenter.h"
#include "game/ui/battle/GameScene.h"
#include "game/ui/battle/KeyboardPadAdapter.h"
#include "game/ui/battle/RelivePanel.h"
#include "game/ui/battle/SkillSelect.h"
#include "game/ui/battle/TimeOverPanel.h"

namespace {

using Event = InputScript::Event;
using Kind = InputScript::Kind;

// A recording stores the index into this table, not the action, so changing the order would change
// what existing recordings do.
constexpr engine::PadAction BUTTON_ACTIONS[4] = {engine::PAD_ATTACK, engine::PAD_SKILL1,
                                                 engine::PAD_SKILL2, engine::PAD_SKILL3};
// What the autopilot (and a panel button pressed without a touch) may post; recorded as posts.
constexpr int PILOT_EVENTS[] = {EVT_MOVE_DIR, EVT_MOVE_STOP, EVT_ATTACK,        EVT_SKILL1,
                                EVT_SKILL2,   EVT_SKILL3,    EVT_PLAYER_RELIVE, EVT_SKILL_SELECTED};

// Profile keys of the store, as the profile reads them.
constexpr const char* KEY_NAME = "playerName";
constexpr const char* KEY_CUR_SKILL = "curSkill";
constexpr const char* KEY_FIRST_LOGIN = "first_login";

// dynamic_cast<T*>(node), with the answer kept per dynamic type: the session looks
// for its panels among the screen's children every frame, and a dynamic_cast that
// fails walks the node's whole class tree.
template <class T>
T* as(engine::Node* node) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*node);
    for (const auto& [t, is] : known)
        if (t == type) return is ? static_cast<T*>(node) : nullptr;
    T* cast = dynamic_cast<T*>(node);
    known.emplace_back(type, cast != nullptr);
    return cast;
}

template <class T>
T* childOf(const engine::Node* parent) {
    // The newest first: that is the one on top.
    const auto& children = parent->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (T* t = as<T>(*it)) return t;
    return nullptr;
}

struct Panels {
    TimeOverPanel* result = nullptr;
    RelivePanel* revive = nullptr;
    SkillSelect* choice = nullptr;
};

// The top-most panel of each kind on the battle screen. Looked for again only
// when the screen's children, or their dynamic types, are not those of the last
// look: the session asks every frame, and they seldom change.
const Panels& panelsOn(const engine::Node* screen) {
    using Seen = std::vector<std::pair<const engine::Node*, const std::type_info*>>;
    static Seen seen, now;
    static Panels panels;
    now.clear();
    for (const engine::Node* child : screen->getChildren())
        now.emplace_back(child, &typeid(*child));
    if (now == seen) return panels;
    seen.swap(now);
    panels = Panels{childOf<TimeOverPanel>(screen), childOf<RelivePanel>(screen),
                    childOf<SkillSelect>(screen)};
    return panels;
}

engine::Vec2 centreOf(const engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

}  // namespace

// Hears the autopilot's posts on the bus while it is thinking, so that they
// can be recorded as they were posted.
class BattleSession::BusTap {
public:
    explicit BusTap(BattleSession& owner) {
        for (int id : PILOT_EVENTS) {
            // Each sink is allocated on its own because the bus is given a pointer to its
            // listener; the address must stay the same when the vector grows.
            sinks_.push_back(std::make_unique<Sink>(owner, id));
            AppEvent::GetInstance()->AddEventListener(id, &sinks_.back()->listener);
        }
    }
    // The listeners must leave the bus before the sinks are freed, or the bus would be left with
    // dangling pointers.
    ~BusTap() {
        for (auto& sink : sinks_)
            AppEvent::GetInstance()->RemoveEventListener(sink->id, &sink->listener);
    }
    bool capturing = false;

private:
    struct Sink : engine::RefCounted {
        Sink(BattleSession& o, int i) : owner(o), id(i), listener(this, &Sink::postEvt) {}
        void postEvt(EventArgs* args) {
            // Posts count only while capturing is on. Those set off by a touch or pad call are
            // left out, since that input is already recorded and a replay would otherwise cause
            // them twice.
            if (!owner.busTap_ || !owner.busTap_->capturing) return;
            Event e;
            e.frame = owner.frame();
            e.kind = Kind::POST;
            e.eventId = id;
            // The payload is kept as key and value pairs, from which applyReplay rebuilds the
            // arguments; a post without arguments gets an empty payload.
            if (args)
                for (const auto& [k, v] : args->values()) e.payload.emplace_back(k, v);
            owner.record(e);
        }
        BattleSession& owner;
        int id;
        Listener listener;
    };
    std::vector<std::unique_ptr<Sink>> sinks_;
};

// Matching against a recording needs the tap even when no file is written, because the posts have
// to reach produced_.
BattleSession::BattleSession(Settings settings) : settings_(std::move(settings)) {
    if (settings_.driver == Driver::AUTOPILOT && settings_.replay)
        busTap_ = std::make_unique<BusTap>(*this);
}

// The tap goes first, while the session its sinks refer to is still whole. A file still open here
// is closed without an end line; only finishRecording writes that.
BattleSession::~BattleSession() {
    busTap_.reset();
    pilot_.reset();
    if (recordFile_) std::fclose(recordFile_);
}

uint64_t BattleSession::frame() const {
    return engine::Director::instance().getTotalFrames();
}

InputScript::Profile BattleSession::currentProfile() {
    AppCenter* p = AppCenter::GetInstance();
    InputScript::Profile profile;
    profile.name = p->getPlayerName();
    profile.skill = p->getCurSkill();
    // Tech levels are numbered from 1 in the profile and from 0 in the array, so tech[0] holds
    // level 1; seedProfileStore makes the same shift with its keys.
    for (int i = 0; i < 3; ++i) profile.tech[i] = p->getTechLvl(i + 1);
    for (int id = 1; id <= SKILL_COUNT; ++id)
        if (p->isSkillUnLock(id)) profile.unlocked.push_back(id);
    return profile;
}

bool BattleSession::seedProfileStore(const InputScript::Profile& profile) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // The writes are chained, so after the first one that fails no more are tried and the result
    // is false.
    bool ok = store.setString(KEY_NAME, profile.name) &&
              store.setInt(KEY_CUR_SKILL, profile.skill) && store.setInt(KEY_FIRST_LOGIN, 1);
    for (int i = 0; i < 3; ++i)
        ok = ok && store.setInt("tech_lvl_" + std::to_string(i + 1), profile.tech[i]);
    for (int id : profile.unlocked)
        ok = ok && store.setInt("skill_unlock_" + std::to_string(id), 1);
    return ok;
}

// --- recording -----------------------------------------------------------------

bool BattleSession::startRecording(const std::string& path, std::string& error) {
    // Opening with "w" empties an existing file at once, before anything is recorded.
    recordFile_ = std::fopen(path.c_str(), "w");
    if (!recordFile_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    recordPath_ = path;
    InputScript header;
    header.seed = settings_.seed;
    header.battle = settings_.battle;
    header.driver = settings_.driver == Driver::AUTOPILOT ? "autopilot" : "player";
    // The profile is taken at the moment of this call, so recording has to start before the match
    // changes any of these values; a replay starts from them.
    header.profile = currentProfile();
    std::string text = header.headerText();
    // A failed write is only remembered here and in record(); play goes on, and finishRecording
    // reports it.
    if (std::fputs(text.c_str(), recordFile_) < 0) recordFailed_ = true;
    busTap_ = std::make_unique<BusTap>(*this);
    return true;
}

void BattleSession::record(const Event& e) {
    // An autopilot run checked against a script also keeps its events in memory for
    // matchesRecording, whether or not a file is being written.
    if (settings_.driver == Driver::AUTOPILOT && settings_.replay) produced_.push_back(e);
    if (!recordFile_) return;
    std::string line = InputScript::eventLine(e);
    if (std::fputs(line.c_str(), recordFile_) < 0) recordFailed_ = true;
}

bool BattleSession::finishRecording(std::string& error) {
    if (!recordFile_) return true;
    std::string end = InputScript::endLine(frame(), lastHash());
    if (std::fputs(end.c_str(), recordFile_) < 0) recordFailed_ = true;
    if (std::fflush(recordFile_) != 0) recordFailed_ = true;
    if (std::fclose(recordFile_) != 0) recordFailed_ = true;
    recordFile_ = nullptr;
    busTap_.reset();
    if (recordFailed_) error = "writing " + recordPath_ + " failed; the recording is incomplete";
    return !recordFailed_;
}

// Needs settings_.replay to be set. Events are compared as the text lines they are written as, so
// values that print alike count as equal. The loop runs to the longer list: with three recorded
// events and two produced, index 2 reports that the autopilot stopped too early.
bool BattleSession::matchesRecording(std::string& why) const {
    const std::vector<Event>& recorded = settings_.replay->events;
    for (std::size_t i = 0; i < recorded.size() || i < produced_.size(); ++i) {
        if (i < recorded.size() && i < produced_.size() &&
            InputScript::eventLine(recorded[i]) == InputScript::eventLine(produced_[i]))
            continue;
        if (i >= recorded.size()) {
            why = "the autopilot went on after the recording's last event (at frame " +
                  std::to_string(produced_[i].frame) + ")";
        } else {
            why = "line " + std::to_string(recorded[i].line) + ": the autopilot " +
                  (i < produced_.size()
                       ? "did otherwise at frame " + std::to_string(produced_[i].frame)
                       : std::string("stopped before this event"));
        }
        return false;
    }
    return true;
}

// --- frames --------------------------------------------------------------------

GameScene* BattleSession::runningBattle() const {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return as<GameScene>(scene->getChildren().front());
}

// Runs once for each new battle screen. The autopilot is built on that arena's hero, so a new
// screen needs a new one.
void BattleSession::meetBattle(GameScene* screen) {
    battle_ = screen;
    sawBattle_ = true;
    if (settings_.driver == Driver::AUTOPILOT)
        pilot_ = std::make_unique<HeroAutopilot>(screen->getArena()->hero);
}

bool BattleSession::beforeFrame() {
    if (over_) return false;
    // A battle whose result is shown but which is never left still ends.
    if (hasResult_ && frame() > resultFrame_ + RESULT_LINGER_FRAMES) over_ = true;
    GameScene* screen = runningBattle();
    if (screen && screen != battle_) meetBattle(screen);
    // sawBattle_ keeps the screens before the battle from ending the session, and the transition
    // check keeps a scene change from being taken for the battle having been left.
    if (sawBattle_ && !screen && !engine::Director::instance().isInTransition()) over_ = true;
    // Applies to an autopilot run with a recording to match as well, so both runs cover the same
    // number of frames.
    if (settings_.replay && frame() >= settings_.replay->endFrame) over_ = true;
    if (over_) return false;
    if (settings_.driver == Driver::REPLAY) applyReplay();
    if (settings_.driver == Driver::AUTOPILOT && screen) {
        // Panels are answered before the autopilot thinks, which fixes the order of events
        // recorded within one frame.
        answerPanels(screen);
        drivePilot(screen);
    }
    return true;
}

void BattleSession::afterFrame() {
    GameScene* screen = runningBattle();
    if (!screen) return;
    const GameLayer& arena = *screen->getArena();
    // While the battle runs its hash is taken when asked for (lastHash()); only a frame
    // that may be its last needs one kept, as the arena is gone once the scene is left.
    if (engine::Director::instance().isSceneSwitchAhead()) lastHash_ = WorldHash::of(arena);
    printProgress(screen);
    if (!hasResult_ && panelsOn(screen).result) collectResult(screen);
    // Leaving: keep what the last frame of the battle looked like.
    if (engine::Director::instance().isInTransition()) lastSeen_ = BattleReport::of(arena);
}

void BattleSession::applyReplay() {
    const auto& events = settings_.replay->events;
    // Events must be in frame order. With events at frames 10, 10 and 12, frame 10 applies the
    // first two in file order, frame 11 none and frame 12 the third. An event whose frame has
    // already passed is applied at the next chance.
    while (replayNext_ < events.size() && events[replayNext_].frame <= frame()) {
        const Event& e = events[replayNext_++];
        switch (e.kind) {
            case Kind::TOUCH:
                // Goes straight to giveTouch because touch() ignores input while replaying.
                giveTouch(e.phase, e.point);
                break;
            case Kind::PAD_DIR:
                KeyboardPadAdapter::postDirection(e.point);
                break;
            case Kind::PAD_STOP:
                KeyboardPadAdapter::postStop();
                break;
            case Kind::PAD_BUTTON:
                // The button number is used as an index unchecked, so it must be within 0..3.
                KeyboardPadAdapter::postButton(BUTTON_ACTIONS[e.button]);
                break;
            case Kind::POST: {
                EventArgs args;
                for (const auto& [k, v] : e.payload) args.setString(k, v);
                AppEvent::GetInstance()->DispatchEvent(e.eventId, &args);
                break;
            }
        }
    }
}

void BattleSession::drivePilot(GameScene* screen) {
    const GameLayer* arena = screen->getArena();
    // A dead hero waits for the revive panel's button, which answerPanels presses.
    if (!pilot_ || !arena->hero->alive || arena->isPause()) return;
    // Capturing is on only around the autopilot's own step, so posts made by the rest of the game
    // are not taken for its input.
    if (busTap_) busTap_->capturing = true;
    // The step is a constant, not measured time, so the speed of the machine does not affect what
    // the autopilot decides.
    pilot_->beforeFrame(float(engine::FRAME_SECONDS));
    if (busTap_) busTap_->capturing = false;
}

void BattleSession::answerPanels(GameScene* screen) {
    engine::ControlButton* button = nullptr;
    const engine::Node* panel = nullptr;
    std::function<void()> press;  // the button's own handler
    const Panels& open = panelsOn(screen);
    if (TimeOverPanel* result = open.result) {
        panel = result;
        button = result->getOverButton();
        press = [result, button] { result->onOver(button); };
    } else if (RelivePanel* revive = open.revive) {
        panel = revive;
        button = revive->getReliveButton();
        press = [revive, button] { revive->onRelive(button); };
    } else if (SkillSelect* choice = open.choice) {
        panel = choice;
        for (int i = 0; i < SkillSelect::CHOICES && !button; ++i)
            if (choice->getChoiceButton(i)->isVisible()) button = choice->getChoiceButton(i);
        press = [choice, button] { choice->onSelect(button); };
    }
    if (panel != panelSeen_) {
        panelSeen_ = panel;
        panelFrames_ = 0;
    }
    if (!panel || ++panelFrames_ < PANEL_ANSWER_FRAMES || !button) return;
    engine::Size size = button->getContentSize();
    if (size.width > 0 && size.height > 0) {
        tapNode(button);
    } else {
        // A button without its picture cannot be touched; press it as a touch would.
        if (!warnedUntouchable_)
            engine::log("battle: a panel button has no picture; pressed directly");
        warnedUntouchable_ = true;
        // Recorded as what the button posts.
        if (busTap_) busTap_->capturing = true;
        press();
        if (busTap_) busTap_->capturing = false;
    }
    // Whatever is on top next frame counts as new (a freed panel's address may come back).
    panelSeen_ = nullptr;
}

void BattleSession::printProgress(GameScene* screen) {
    const GameLayer& arena = *screen->getArena();
    // Starting at 5, the first line is due once 300 seconds or fewer remain, the next at 240. At
    // most one line is printed per frame, and after the line for one minute the counter is 0 and
    // printing stops.
    if (!settings_.progress || nextMinute_ < 1 || arena.remainTime > nextMinute_ * 60.0f) return;
    const PlayerBase* leader = arena.leader;
    const PlayerBase* hero = arena.hero;
    int heroPlace = 0;
    for (const BattleReport::Row& row : BattleReport::of(arena).board)
        if (row.hero) heroPlace = row.place;
    std::fprintf(settings_.progress,
                 "brawler: %02d:00 left  leader %s (team %d, weight %d)  hero place %d, weight %d, "
                 "kills %d, assists %d, deaths %d\n",
                 nextMinute_, leader ? leader->getName().c_str() : "-",
                 leader ? leader->getGroup() : 0, leader ? leader->weight : 0, heroPlace,
                 hero->weight, hero->killCnt, hero->assistCnt, hero->deathCnt);
    // Flushed so that the line shows at once even when the output goes to a pipe or file.
    std::fflush(settings_.progress);
    --nextMinute_;
}

void BattleSession::collectResult(GameScene* screen) {
    TimeOverPanel* panel = panelsOn(screen).result;
    result_ = BattleReport::of(*screen->getArena());
    result_.rewarded = settings_.battle == "multi" && panel->getReward().place >= 0;
    result_.exp = panel->getReward().exp;
    result_.fragmentSkill = panel->getReward().fragmentSkill;
    AppCenter* profile = AppCenter::GetInstance();
    result_.profileLevel = profile->getPlayerLvl();
    result_.profileExp = profile->getPlayerExp();
    if (result_.fragmentSkill > 0)
        result_.profileFragments = profile->getSkillPiece(result_.fragmentSkill);
    hasResult_ = true;
    resultFrame_ = frame();
}

uint64_t BattleSession::lastHash() const {
    if (GameScene* screen = runningBattle()) return WorldHash::of(*screen->getArena());
    return lastHash_;
}

// Prefers the result collected when the panel opened, then the arena still running, then the copy
// kept while the battle was being left. If none of these was ever filled, the board is empty. The
// frame count is that of this call, not of the result.
BattleReport BattleSession::report() const {
    BattleReport r;
    if (hasResult_) {
        r = result_;
    } else if (GameScene* screen = runningBattle()) {
        r = BattleReport::of(*screen->getArena());
    } else {
        r = lastSeen_;
    }
    r.battle = settings_.battle;
    r.seed = settings_.seed;
    r.frames = frame();
    return r;
}

// --- input ---------------------------------------------------------------------

void BattleSession::giveTouch(int phase, engine::Vec2 at) {
    engine::TouchDispatcher& touches = engine::Director::instance().touchDispatcher();
    switch (phase) {
        case InputScript::BEGAN:
            touches.touchBegan(at);
            break;
        case InputScript::MOVED:
            touches.touchMoved(at);
            break;
        case InputScript::ENDED:
            touches.touchEnded(at);
            break;
        // Any phase other than the three above is passed on as a cancelled touch.
        default:
            touches.touchCancelled(at);
            break;
    }
}

void BattleSession::touch(int phase, engine::Vec2 at) {
    if (settings_.driver == Driver::REPLAY) return;
    Event e;
    e.frame = frame();
    e.kind = Kind::TOUCH;
    e.phase = phase;
    e.point = at;
    // Recorded before delivery, so the touch stands in the file ahead of anything its handlers
    // cause to be recorded.
    record(e);
    giveTouch(phase, at);
}

// Both halves of the tap happen at the same point in the same frame, through touch(), so a replay
// repeats them without knowing about the panel.
void BattleSession::tapNode(const engine::Node* node) {
    engine::Vec2 at = centreOf(node);
    touch(InputScript::BEGAN, at);
    touch(InputScript::ENDED, at);
}

void BattleSession::padDirection(engine::Vec2 unit) {
    // While a script plays, the person's pad is ignored here as in the other input methods;
    // mixed-in input would make the battle drift from the recorded one.
    if (settings_.driver == Driver::REPLAY) return;
    Event e;
    e.frame = frame();
    e.kind = Kind::PAD_DIR;
    e.point = unit;
    record(e);
    KeyboardPadAdapter::postDirection(unit);
}

void BattleSession::padStop() {
    if (settings_.driver == Driver::REPLAY) return;
    Event e;
    e.frame = frame();
    e.kind = Kind::PAD_STOP;
    record(e);
    KeyboardPadAdapter::postStop();
}

void BattleSession::padButton(engine::PadAction action) {
    if (settings_.driver == Driver::REPLAY) return;
    for (int i = 0; i < 4; ++i) {
        // Finds the action's index for the recording: PAD_SKILL2 is stored as button 2, which
        // applyReplay maps back through the same table.
        if (BUTTON_ACTIONS[i] != action) continue;
        Event e;
        e.frame = frame();
        e.kind = Kind::PAD_BUTTON;
        e.button = i;
        record(e);
    }
    KeyboardPadAdapter::postButton(action);
}
