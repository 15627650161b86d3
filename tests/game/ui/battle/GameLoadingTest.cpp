#include "game/ui/battle/GameLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "game/ui/battle/GameScene.h"
#include "tests/game/ui/battle/BattleScreenFixture.h"

namespace {

using Kind = GameLoading::LoadKind;

class GameLoadingTest : public BattleUiTest {
protected:
    // True once the running scene's first child is a GameScene. No running scene, or one without
    // children, counts as not in battle.
    bool battleRunning() const {
        engine::Scene* running = engine::Director::instance().getRunningScene();
        return running && !running->getChildren().empty() &&
               dynamic_cast<GameScene*>(running->getChildren().front()) != nullptr;
    }
};

TEST_F(GameLoadingTest, PlanHoldsEverySheetArmatureAndSoundOnceInLoadingOrder) {
    std::vector<std::string> files;
    std::set<std::string> unique;
    for (const auto& item : GameLoading::loadPlan()) {
        files.push_back(item.file);
        unique.insert(item.file);
        if (item.kind == Kind::SHEET || item.kind == Kind::ARMATURE_SHEET) {
            // A sheet and its picture share the name.
            EXPECT_EQ(item.file.substr(0, item.file.size() - 6),
                      item.image.substr(0, item.image.size() - 4));
        }
    }
    EXPECT_EQ(unique.size(), files.size());
    EXPECT_EQ(files.size(), 2u + 3 + 4 + 2 + 2 + 9 + 8 + 2 + 4);
    EXPECT_EQ(files.front(), "game/daoju.plist");
    EXPECT_EQ(files.back(), "sound/gedang.mp3");
    auto at = [&](const std::string& f) { return std::find(files.begin(), files.end(), f); };
    // Each armature's sheets come before its definition.
    EXPECT_LT(at("animate/man/man7.plist"), at("animate/man/man.ExportJson"));
    EXPECT_LT(at("animate/man_all/man_all6.plist"), at("animate/man_all/man_all.ExportJson"));
    EXPECT_LT(at("animate/UI_effect/huodexingxing.plist"),
              at("animate/UI_effect/UI_effect.ExportJson"));
}

// Plays nothing, but keeps the music's state as a sound system would.
class MusicStateBackend : public engine::AudioBackend {
public:
    bool open(std::string&) override { return true; }
    void close() override { playing_ = paused_ = false; }
    bool playMusic(const std::string& path, bool) override {
        music = path;
        playing_ = true;
        paused_ = false;
        return true;
    }
    void stopMusic() override { playing_ = false; }
    void pauseMusic() override { paused_ = true; }
    void resumeMusic() override { paused_ = false; }
    bool musicPlaying() const override { return playing_ && !paused_; }
    void setMusicVolume(float) override {}
    int loadEffect(const std::string&) override { return 0; }
    void freeEffect(int) override {}
    void setEffectVolume(int, float) override {}
    int playEffect(int, bool) override { return -1; }
    void stopChannel(int) override {}

    std::string music;

private:
    bool playing_ = false, paused_ = false;
};

TEST_F(GameLoadingTest, LobbyMusicIsPausedWhileTheScreenIsShown) {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    auto owned = std::make_unique<MusicStateBackend>();
    MusicStateBackend* backend = owned.get();
    audio.setBackend(std::move(owned));
    audio.playBackgroundMusic("sound/bg.mp3", true);
    ASSERT_TRUE(audio.isBackgroundMusicPlaying()) << "no lobby music in " << BRAWLER_RES_DIR;
    run<GameLoading>(GameLoading::scene());
    // Silent until the battle screen starts its own music.
    for (int frame = 0; frame < 30 && !battleRunning(); ++frame) {
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "frame " << frame;
        EXPECT_NE(backend->music.find("/bg.mp3"), std::string::npos) << "frame " << frame;
        driver->advanceFrames(1);
    }
    EXPECT_TRUE(battleRunning());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(backend->music.find("/bg.mp3"), std::string::npos) << backend->music;
    audio.setBackend(nullptr);
}

TEST_F(GameLoadingTest, ShowsOnlyItsPicture) {
    GameLoading* loading = run<GameLoading>(GameLoading::scene());
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getChildren().size(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(loading->getChildren().front());
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->getTexture(), nullptr);
    EXPECT_EQ(picture->getTexture()->name(), "ui/loading.jpg");
}

// Shown, then 0.16 s later everything loads in one frame and the 0.3 s fade to
// the battle starts in that same frame.
TEST_F(GameLoadingTest, EverythingLoadsInOneFrameThenTheBattleFadesIn) {
    GameLoading* loading = run<GameLoading>(GameLoading::scene());
    ASSERT_NE(loading, nullptr);
    loading->retain();
    engine::Director& director = engine::Director::instance();
    int frames = 0;
    while (!loading->isFinished() && frames < 100) {
        EXPECT_FALSE(director.isInTransition()) << "frame " << frames;
        driver->advanceFrames(1);
        ++frames;
    }
    EXPECT_TRUE(loading->isFinished());
    // 0.16 s of 1/30 s frames.
    EXPECT_EQ(frames, 5);
    EXPECT_FALSE(battleRunning());
    driver->advanceFrames(1);
    EXPECT_TRUE(director.isInTransition());
    driver->advanceSeconds(GameLoading::FADE_SECONDS + 0.1);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_TRUE(battleRunning());
    loading->release();
}

TEST_F(GameLoadingTest, GeneratedArtIsInTheCachesBeforeTheBattleStarts) {
    if (!engine::FileUtils::instance().isFileExist("animate/man/man.ExportJson"))
        GTEST_SKIP() << "the generated art is not in " << BRAWLER_RES_DIR;
    GameLoading* loading = run<GameLoading>(GameLoading::scene());
    ASSERT_NE(loading, nullptr);
    driver->advanceSeconds(1.5);
    for (const auto& item : GameLoading::loadPlan()) {
        if (item.kind == Kind::SHEET) {
            EXPECT_TRUE(engine::SpriteFrameCache::instance().isSheetLoaded(item.file)) << item.file;
        }
        if (item.kind == Kind::ARMATURE_FILE) {
            EXPECT_GT(engine::ArmatureLibrary::instance().registrationCount(item.file), 0)
                << item.file;
        }
    }
}

}  // namespace
