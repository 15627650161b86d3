#include "engine/audio/PcmMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

using engine::PcmMixer;

namespace {

const std::string MUSIC = std::string(BRAWLER_RES_DIR) + "/sound/bg.mp3";
const std::string HIT = std::string(BRAWLER_RES_DIR) + "/sound/gedang.mp3";
constexpr double FRAME = 1.0 / 30;

// Everything the sink was handed, in order.
struct Recorder {
    std::vector<int16_t> samples;
    int calls = 0;
    PcmMixer::Sink sink() {
        return [this](const int16_t* s, int frames) {
            samples.insert(samples.end(), s, s + frames * PcmMixer::CHANNELS);
            ++calls;
        };
    }
    std::size_t frames() const { return samples.size() / PcmMixer::CHANNELS; }
};

std::vector<int16_t> decoded(const std::string& path) {
    std::vector<int16_t> pcm;
    std::string why;
    EXPECT_TRUE(PcmMixer::decode(path, pcm, why)) << path << ": " << why;
    return pcm;
}

bool silent(const std::vector<int16_t>& pcm) {
    for (int16_t s : pcm)
        if (s != 0) return false;
    return true;
}

TEST(PcmMixerTest, DecodesTheGamesMp3sToStereoAtTheMixRate) {
    for (const std::string& path : {MUSIC, HIT}) {
        std::vector<int16_t> pcm = decoded(path);
        EXPECT_EQ(pcm.size() % PcmMixer::CHANNELS, 0u) << path;
        EXPECT_GT(pcm.size(), std::size_t(PcmMixer::RATE / 10)) << path;
        EXPECT_FALSE(silent(pcm)) << path;
    }
}

// A tune played once reaches the sink whole and unchanged, one game frame at a
// time, paused stretches left out; then nothing more comes.
TEST(PcmMixerTest, MusicPlayedOnceArrivesWholeAcrossPauses) {
    const std::vector<int16_t> tune = decoded(MUSIC);
    Recorder got;
    PcmMixer mixer(got.sink());
    ASSERT_TRUE(mixer.playMusic(MUSIC, false));
    int frame = 0;
    for (; mixer.musicPlaying() || frame < 40; ++frame) {
        if (frame == 20) mixer.pauseMusic();
        if (frame == 30) mixer.resumeMusic();
        const int callsBefore = got.calls;
        mixer.pump(FRAME);
        if (frame >= 20 && frame < 30) {
            EXPECT_EQ(got.calls, callsBefore) << "paused " << frame;
        }
        ASSERT_LT(frame, 30 * 600) << "the tune never ends";
    }
    EXPECT_EQ(got.samples, tune);
    mixer.pump(FRAME);
    EXPECT_EQ(got.samples.size(), tune.size()) << "nothing plays after the end";
}

// A looping tune fills every frame, and parts of samples carry over: a
// minute of frames is exactly a minute of sound, also where a frame is not a
// whole number of samples (1/48 s is 918.75).
TEST(PcmMixerTest, LoopingMusicFillsEveryFrameWithoutDrift) {
    Recorder got;
    PcmMixer mixer(got.sink());
    ASSERT_TRUE(mixer.playMusic(HIT, true));
    for (int frame = 0; frame < 48 * 60; ++frame) mixer.pump(1.0 / 48);
    EXPECT_EQ(got.frames(), std::size_t(60 * PcmMixer::RATE));
    EXPECT_EQ(got.calls, 48 * 60);
    EXPECT_TRUE(mixer.musicPlaying());
}

TEST(PcmMixerTest, EffectsAddUpClippedAndVoicesRunOut) {
    const std::vector<int16_t> hit = decoded(HIT);
    Recorder got;
    PcmMixer mixer(got.sink());
    const int handle = mixer.loadEffect(HIT);
    ASSERT_GE(handle, 0);
    std::vector<int> channels;
    for (int i = 0; i < PcmMixer::VOICES; ++i) channels.push_back(mixer.playEffect(handle, false));
    EXPECT_EQ(mixer.playEffect(handle, false), -1) << "all voices busy";
    for (int c : channels) EXPECT_GE(c, 0);
    mixer.pump(double(hit.size() / PcmMixer::CHANNELS) / PcmMixer::RATE);
    ASSERT_EQ(got.samples.size(), hit.size());
    for (std::size_t i = 0; i < hit.size(); ++i) {
        const int32_t sum = int32_t(hit[i]) * PcmMixer::VOICES;
        ASSERT_EQ(got.samples[i], std::clamp<int32_t>(sum, INT16_MIN, INT16_MAX)) << i;
    }
    // Every voice has ended; a stopped channel frees its voice at once.
    EXPECT_GE(mixer.playEffect(handle, true), 0);
    mixer.stopChannel(-1);
    const std::size_t before = got.samples.size();
    mixer.pump(FRAME);
    EXPECT_EQ(got.samples.size(), before) << "nothing plays, nothing is sent";
}

TEST(PcmMixerTest, VolumesScaleWhatIsMixed) {
    const std::vector<int16_t> hit = decoded(HIT);
    Recorder got;
    PcmMixer mixer(got.sink());
    const int handle = mixer.loadEffect(HIT);
    mixer.setEffectVolume(handle, 0.5f);
    mixer.playEffect(handle, false);
    mixer.pump(FRAME);
    ASSERT_FALSE(got.samples.empty());
    for (std::size_t i = 0; i < got.samples.size(); ++i)
        ASSERT_EQ(got.samples[i], int16_t(hit[i] * 128 / 256)) << i;
}

TEST(PcmMixerTest, FilesThatAreNotMp3sAreRefused) {
    testutil::TempDir dir;
    std::ofstream(dir.file("noise.mp3")) << "not an mp3 at all";
    Recorder got;
    PcmMixer mixer(got.sink());
    for (const std::string& path : {dir.file("noise.mp3"), dir.file("missing.mp3")}) {
        EXPECT_FALSE(mixer.playMusic(path, true)) << path;
        EXPECT_EQ(mixer.loadEffect(path), -1) << path;
    }
    mixer.pump(FRAME);
    EXPECT_EQ(got.calls, 0);
}

}  // namespace
