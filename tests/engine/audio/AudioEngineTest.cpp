#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "tests/support/TempDir.h"

using engine::AudioEngine;

namespace {

// A short mono 16-bit PCM WAV of silence; the mixer reads it as music or effect.
std::string writeWav(const std::string& name) {
    static testutil::TempDir dir;  // per process: test cases run in parallel
    std::string path = dir.file(name);
    // A tenth of a second: 2205 samples at 22050 per second, two bytes each, make 4410 data bytes.
    const uint32_t rate = 22050, samples = 2205;
    // Bytes go out in host order, which matches WAV's little-endian fields on a little-endian
    // machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out the 8 bytes up to and including itself: 36 more header bytes plus
    // 4410 of data give 4446.
    u32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, rate);
    u32(out, rate * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, samples * 2);
    std::vector<char> silence(samples * 2, 0);
    out.write(silence.data(), std::streamsize(silence.size()));
    return path;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
        audio.setBackend(std::make_unique<engine::SdlMixerBackend>());
    }
    void TearDown() override {
        AudioEngine::instance().setBackend(nullptr);
        AudioEngine::instance().setDeviceWanted(true);
        engine::setLogSink(nullptr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    AudioEngine& audio = AudioEngine::instance();
    std::vector<std::string> lines;
};

TEST_F(AudioEngineTest, MusicLoopsPausesAndResumes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.hasDevice());
    // Looping keeps the 0.1 s clip from ending by itself between the checks.
    audio.playBackgroundMusic(writeWav("music.wav"), true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");
}

TEST_F(AudioEngineTest, PreloadedEffectsPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string hit = writeWav("hit.wav");
    audio.preloadEffect(hit);
    int channel = audio.playEffect(hit);
    EXPECT_GE(channel, 0);
    audio.stopEffect(channel);
    audio.unloadEffect(hit);
    EXPECT_GE(audio.playEffect(hit), 0);  // loads again on demand
}

TEST_F(AudioEngineTest, MissingFilesAreLoggedOnceAndIgnored) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Three rounds with two missing files would log six lines if each failure were reported; two
    // lines mean one per file.
    for (int i = 0; i < 3; ++i) {
        audio.playBackgroundMusic("sound/no-such-music.mp3", true);
        EXPECT_EQ(audio.playEffect("sound/no-such-effect.mp3"), -1);
    }
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(AudioEngineTest, WithoutADeviceEverythingIsSilentAfterOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string hit = writeWav("hit2.wav");
    audio.playBackgroundMusic(hit, true);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.preloadEffect(hit);
    EXPECT_EQ(audio.playEffect(hit), -1);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.hasDevice());
    // All the calls above share this one line; the assertion also guards the index below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("running silently"), std::string::npos);
}

// A run nobody hears starts no audio system, even where a device would open, and
// says nothing about it; asking again later opens the device.
TEST_F(AudioEngineTest, NoDeviceWantedStartsNoAudioAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.hasDevice());
    audio.setDeviceWanted(false);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the open device is closed";
    std::string hit = writeWav("hit3.wav");
    audio.playBackgroundMusic(hit, true);
    audio.preloadEffect(hit);
    audio.setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(audio.playEffect(hit), -1);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(lines.empty()) << lines.front();
    audio.setDeviceWanted(true);
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_GE(audio.playEffect(hit), 0);
}

}  // namespace
