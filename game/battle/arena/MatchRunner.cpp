#include "game/battle/arena/MatchRunner.h"

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "game/app/AppEvent.h"
#include "game/app/Listener.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/arena/Standings.h"
#include "game/battle/arena/WorldHash.h"
#include "game/battle/fighters/HeroAutopilot.h"
#include "game/battle/fighters/Player.h"
#include "game/data/AppCenter.h"

// The battle screen's whole-second leaderboard step, without the board: on
// the bus while the runner lives.
class MatchRunner::StandingsTick : public engine::RefCounted {
public:
    explicit StandingsTick(GameLayer& arena)
        : arena_(arena), listener_(this, &StandingsTick::timeUpdateEvt) {
        Standings::update(arena_, leaderIndex);  // as the screen does when it is built
        AppEvent::GetInstance()->AddEventListener(EVT_TIME_UPDATE, &listener_);
    }
    ~StandingsTick() override {
        AppEvent::GetInstance()->RemoveEventListener(EVT_TIME_UPDATE, &listener_);
    }
    void timeUpdateEvt(EventArgs*) { Standings::update(arena_, leaderIndex); }

    int32_t leaderIndex = -1;

private:
    GameLayer& arena_;
    Listener listener_;
};

MatchRunner::MatchRunner(const Setup& setup) {
    AppCenter* profile = AppCenter::GetInstance();  // seeds from the clock when first made
    profile->setBattleType(setup.battle);
    srand48(setup.seed);
    engine::Director& director = engine::Director::instance();
    visitBefore_ = director.isVisitWithoutRenderer();
    director.setVisitWithoutRenderer(false);
    driver_ = std::make_unique<engine::HeadlessDriver>();
    scene_ = engine::Scene::create();
    scene_->retain();
    arena_ = GameLayer::create();
    arena_->retain();
    scene_->addChild(arena_);
    standings_ = std::make_unique<StandingsTick>(*arena_);
    driver_->runScene(scene_);
    autopilot_ = std::make_unique<HeroAutopilot>(arena_->hero);
}

MatchRunner::~MatchRunner() {
    autopilot_.reset();
    standings_.reset();
    arena_->release();
    scene_->release();
    if (engine::Director* director = engine::Director::current())
        director->setVisitWithoutRenderer(visitBefore_);
}

bool MatchRunner::isOver() const {
    // A pause with time left on the clock does not count as the end.
    return arena_->remainTime <= 0 && arena_->isPause();
}

bool MatchRunner::step() {
    if (isOver()) return false;
    float dt = static_cast<float>(engine::FRAME_SECONDS);
    // Presses must precede the frame, since the arena clears its requests at the end of each
    // update.
    autopilot_->beforeFrame(dt);
    driver_->advanceFrames(1);
    ++frame_;
    return true;
}

int MatchRunner::run(int frames) {
    // The limit is tested before step(), so run(0) plays nothing; run(100) with 40 frames left
    // returns 40.
    int done = 0;
    while ((frames < 0 || done < frames) && step()) ++done;
    return done;
}

MatchRunner::Summary MatchRunner::summary() const {
    Summary s;
    s.frames = frame_;
    s.timeUp = isOver();
    for (const PlayerBase* f : arena_->fighters) {
        s.kills += f->killCnt;
        s.assists += f->assistCnt;
        s.deaths += f->deathCnt;
        s.deathsWithoutKiller += f->unclaimedDeathCnt;
    }
    s.heroRevives = autopilot_->revivesRequested();
    return s;
}

int MatchRunner::leaderIndex() const {
    return standings_->leaderIndex;
}

std::uint64_t MatchRunner::hash() const {
    return WorldHash::of(*arena_);
}
