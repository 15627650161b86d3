#include "host/desktop/BattleHost.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/assets/AtomicFile.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameApplication.h"
#include "game/data/AppCenter.h"
#include "game/ui/battle/GameLoading.h"
#include "host/desktop/BattleSession.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DesktopWindow.h"

namespace {

// Written beside the target and renamed: a failed write leaves nothing cut under the name.
bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    std::string why;
    if (engine::AtomicFile::write(path, text.data(), text.size(), why)) return true;
    error = "cannot write " + path + " (" + why + ")";
    return false;
}

}  // namespace

bool BattleHost::wanted(const CommandLine& options, bool headless) {
    return headless || options.battleGiven || options.buildGiven || !options.record.empty() ||
           !options.replay.empty();
}

BattleHost::BattleHost(const CommandLine& options)
    : battle_(options.battle),
      resultsPath_(options.results),
      recordPath_(options.record),
      replayPath_(options.replay) {
    if (options.buildGiven) build_ = options.build;
}

// Defined where BattleSession is a complete type, which the owning pointer needs to delete it.
BattleHost::~BattleHost() = default;

bool BattleHost::prepare(CommandLine& options, std::string& error) {
    if (!replayPath_.empty()) {
        if (!recordPath_.empty()) {
            error = "--replay and --record cannot be used together";
            return false;
        }
        if (!options.profile.empty() || options.seed || options.battleGiven || build_) {
            error =
                "--replay takes its seed, battle and profile from the file; drop --seed, "
                "--battle, --profile, --hero-skill and --hero-talents";
            return false;
        }
        std::string why;
        if (!InputScript::load(replayPath_, replay_, why)) {
            error = "refusing to replay " + replayPath_ + ": " + why;
            return false;
        }
        // The recorded match read these; a replay must not touch the player's profile.
        options.profile = engine::KeyValueStore::IN_MEMORY;
        options.seed = replay_.seed;
        options.battle = replay_.battle;
    } else if (build_ && !options.profile.empty() &&
               options.profile != engine::KeyValueStore::IN_MEMORY) {
        // A build changes the profile it is put into: never the player's.
        error = "--hero-skill and --hero-talents play on a throwaway profile; drop --profile";
        return false;
    }
    if (build_) options.profile = engine::KeyValueStore::IN_MEMORY;
    // Any battle can be played again: the seed is chosen here and printed.
    if (!options.seed) options.seed = long(std::time(nullptr) % 0x7fffffffL);
    battle_ = options.battle;
    seed_ = *options.seed;
    return true;
}

bool BattleHost::beforeLaunch(GameApplication& app, std::string& error) {
    app.setTitleSceneCreator([] { return GameLoading::scene(); });
    if (!replayPath_.empty() && !BattleSession::seedProfileStore(replay_.profile)) {
        error = "cannot set up the replay's profile";
        return false;
    }
    return true;
}

bool BattleHost::afterLaunch(bool interactive, std::string& error) {
    interactive_ = interactive;
    // Before the arena is made (it reads the profile when the loading screen is done).
    if (build_ && !build_->applyTo(*AppCenter::GetInstance(), error)) return false;
    AppCenter::GetInstance()->setBattleType(battle_ == "multi" ? BATTLE_MULTI : BATTLE_SINGLE);
    BattleSession::Settings settings;
    // An autopilot's recording is replayed by the autopilot itself (it draws
    // random numbers), checked against what it recorded.
    bool pilotReplay = !replayPath_.empty() && replay_.driver == "autopilot";
    settings.driver = pilotReplay            ? BattleSession::Driver::AUTOPILOT
                      : !replayPath_.empty() ? BattleSession::Driver::REPLAY
                      : interactive          ? BattleSession::Driver::PLAYER
                                             : BattleSession::Driver::AUTOPILOT;
    settings.battle = battle_;
    settings.seed = seed_;
    settings.replay = replayPath_.empty() ? nullptr : &replay_;
    settings.progress = stdout;
    session_ = std::make_unique<BattleSession>(settings);
    std::printf("brawler: %s battle, seed %ld%s\n", battle_.c_str(), seed_,
                replayPath_.empty() ? "" : (", replaying " + replayPath_).c_str());
    std::fflush(stdout);
    return recordPath_.empty() || session_->startRecording(recordPath_, error);
}

bool BattleHost::beforeFrame() {
    return session_->beforeFrame();
}

void BattleHost::afterFrame() {
    session_->afterFrame();
}

int BattleHost::runHeadless(long frameLimit) {
    engine::Director& director = engine::Director::instance();
    // Nothing is drawn: the frames need no draw list.
    director.setVisitWithoutRenderer(false);
    // A negative limit runs until the session ends; a limit of 0 draws no frame and goes straight
    // to the report.
    for (long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (!session_->beforeFrame()) break;
        director.drawFrame();
        session_->afterFrame();
    }
    return finish();
}

void BattleHost::attach(DesktopWindow& window) {
    // Attached before the launch makes the session: every hook looks it up when called.
    window.setFrameHooks(
        [this] {
            // Until afterLaunch has made the session, frames simply go on.
            if (!session_ || session_->beforeFrame()) return true;
            // Reached again on each later frame if the window stays open; finish does its work the
            // first time and then just returns the stored status.
            finish();
            return interactive_ && replayPath_.empty();  // a person goes on in the lobby
        },
        [this] {
            if (session_) session_->afterFrame();
        });
    // Touch phases reach the session as plain ints, so both enums must number them alike;
    // renumbering this one on one side stops the build.
    static_assert(int(DesktopWindow::TOUCH_CANCELLED) == int(InputScript::CANCELLED));
    window.setTouchSink([this](DesktopWindow::TouchPhase phase, engine::Vec2 at) {
        if (session_) session_->touch(int(phase), at);
    });
    window.pad().setOnDirection([this](engine::Vec2 unit) {
        if (session_) session_->padDirection(unit);
    });
    window.pad().setOnStop([this] {
        if (session_) session_->padStop();
    });
    window.pad().setOnButton([this](engine::PadAction action) {
        if (session_) session_->padButton(action);
    });
}

int BattleHost::finish(bool frameLimitReached) {
    if (finished_) return status_;
    finished_ = true;
    int status = 0;
    std::string error;
    if (!session_->hasStarted()) {
        // An empty board and a zero hash would read as a result. A screenshot
        // taken at its frame is what was asked for, so it still succeeds.
        std::fprintf(
            stderr, "brawler: the battle had not started yet after %" PRIu64 " frames; no result\n",
            session_->frame());
        if (!frameLimitReached) status = 1;
    } else {
        BattleReport report = session_->report();
        if (reportSink_) reportSink_(report);
        std::fputs(report.text().c_str(), stdout);
        std::fflush(stdout);
        if (!resultsPath_.empty() && !writeFile(resultsPath_, report.json(), error)) {
            std::fprintf(stderr, "brawler: %s\n", error.c_str());
            status = 1;
        }
    }
    if (!session_->finishRecording(error)) {
        std::fprintf(stderr, "brawler: %s\n", error.c_str());
        status = 1;
    } else if (!recordPath_.empty()) {
        std::printf("brawler: recorded %" PRIu64 " frames to %s\n", session_->frame(),
                    recordPath_.c_str());
    }
    if (!replayPath_.empty()) {
        const uint64_t hash = session_->lastHash();
        if (frameLimitReached && session_->frame() < replay_.endFrame) {
            std::printf("brawler: replay stopped at frame %" PRIu64 " of %" PRIu64
                        " as asked; its end was not checked\n",
                        session_->frame(), replay_.endFrame);
        } else if (session_->frame() < replay_.endFrame) {
            std::fprintf(stderr,
                         "brawler: the replay stopped at frame %" PRIu64 " of %" PRIu64 "\n",
                         session_->frame(), replay_.endFrame);
            status = 1;
        } else if (std::string why;
                   replay_.driver == "autopilot" && !session_->matchesRecording(why)) {
            std::fprintf(stderr, "brawler: the replay differs from %s at %s\n", replayPath_.c_str(),
                         why.c_str());
            status = 1;
        } else if (hash != replay_.endHash) {
            std::fprintf(stderr,
                         "brawler: the replay ends with world hash %016" PRIx64
                         ", the recording with %016" PRIx64 "\n",
                         hash, replay_.endHash);
            status = 1;
        } else {
            std::printf("brawler: replay matches the recording (world hash %016" PRIx64 ")\n",
                        hash);
        }
    }
    status_ = status;
    return status;
}
