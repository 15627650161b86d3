/*
 * Tests the loading screen that comes before a battle: the order of its load plan, the pause of
 * the lobby music, its progress and the moment the battle appears. The inherited run() puts the
 * screen into a headless director, and the tests then step frames or seconds by hand. Results are
 * read from the screen itself, from the running scene and from the engine's caches.
 */
#include "game/ui/battle/GameLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/armature/ArmatureLibrary.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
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
    for (const auto& group : GameLoading::loadPlan()) {
        for (const auto& item : group) {
            files.push_back(item.file);
            unique.insert(item.file);
            // Cutting 6 characters drops ".plist" and cutting 4 drops ".png", so game/daoju.plist
            // is compared as game/daoju.
            if (item.kind == Kind::SHEET || item.kind == Kind::ARMATURE_SHEET) {
                // A sheet and its picture share the name.
                EXPECT_EQ(item.file.substr(0, item.file.size() - 6),
                          item.image.substr(0, item.image.size() - 4));
            }
        }
    }
    // The set drops repeats, so equal sizes mean that no file is planned twice.
    EXPECT_EQ(unique.size(), files.size());
    // The terms add up to 36, so adding or removing a planned file means changing this sum.
    EXPECT_EQ(files.size(), 2u + 3 + 4 + 2 + 2 + 9 + 8 + 2 + 4);
    EXPECT_EQ(files.front(), "game/daoju.plist");
    EXPECT_EQ(files.back(), "sound/gedang.mp3");
    // A name that is not in the plan gives end(), which lies behind each entry, so a missing sheet
    // fails the comparisons below.
    auto at = [&](const std::string& f) { return std::find(files.begin(), files.end(), f); };
    // Each armature's sheets come before its definition.
    EXPECT_LT(at("animate/man/man7.plist"), at("animate/man/man.ExportJson"));
    EXPECT_LT(at("animate/man_all/man_all6.plist"), at("animate/man_all/man_all.ExportJson"));
    EXPECT_LT(at("animate/UI_effect/huodexingxing.plist"),
              at("animate/UI_effect/UI_effect.ExportJson"));
}

TEST_F(GameLoadingTest, LobbyMusicIsPausedWhileTheScreenIsShown) {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    audio.playBackgroundMusic("sound/bg.mp3", true);
    // Without music playing beforehand, the checks below would hold even if the screen paused
    // nothing.
    if (!audio.isBackgroundMusicPlaying()) GTEST_SKIP() << "no sound device or no lobby music";
    run<GameLoading>(GameLoading::scene());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    driver->advanceFrames(10);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
}

TEST_F(GameLoadingTest, BattleIsBuiltOnlyAfterTheWholePass) {
    GameLoading* loading = run<GameLoading>(GameLoading::scene());
    ASSERT_NE(loading, nullptr);
    // The battle takes this screen's place during the test. The extra reference keeps it readable
    // until the matching release() at the end.
    loading->retain();
    float last = 0;
    int frames = 0;
    // The limit of 100 frames turns a load that never finishes into a failure instead of an
    // endless loop.
    while (!loading->isFinished() && frames < 100) {
        EXPECT_FALSE(battleRunning()) << "frame " << frames;
        driver->advanceFrames(1);
        ++frames;
        EXPECT_GE(loading->getProgress(), last);
        last = loading->getProgress();
    }
    EXPECT_TRUE(loading->isFinished());
    EXPECT_FLOAT_EQ(loading->getProgress(), 1.0f);
    // The first group waits 0.16 s; then one group a frame.
    EXPECT_GE(frames, 5 + int(GameLoading::loadPlan().size()) - 1);
    driver->advanceSeconds(0.5);
    EXPECT_TRUE(battleRunning());
    loading->release();
}

TEST_F(GameLoadingTest, GeneratedArtIsInTheCachesBeforeTheBattleStarts) {
    if (!engine::FileUtils::instance().isFileExist("animate/man/man.ExportJson"))
        GTEST_SKIP() << "the generated art is not in " << BRAWLER_RES_DIR;
    GameLoading* loading = run<GameLoading>(GameLoading::scene());
    ASSERT_NE(loading, nullptr);
    driver->advanceSeconds(1.5);
    for (const auto& group : GameLoading::loadPlan()) {
        for (const auto& item : group) {
            if (item.kind == Kind::SHEET) {
                EXPECT_TRUE(engine::SpriteFrameCache::instance().isSheetLoaded(item.file))
                    << item.file;
            }
            if (item.kind == Kind::ARMATURE_FILE) {
                EXPECT_GT(engine::ArmatureLibrary::instance().registrationCount(item.file), 0)
                    << item.file;
            }
        }
    }
}

}  // namespace
