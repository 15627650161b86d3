#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// An AudioBackend that owns no device: MP3 files are decoded with libmpg123
// into 44.1 kHz stereo 16-bit samples, music and effects are mixed in
// memory, and each stretch of mixed PCM goes to a sink (the Android host's
// audio track, through the Java bridge). Portable; the game's thread calls
// everything, pump() included.
class PcmMixer : public AudioBackend {
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;
    static constexpr int VOICES = 16;  // effects playing at once
    // Interleaved samples (left, right), `frames` of them.
    using Sink = std::function<void(const int16_t* samples, int frames)>;

    explicit PcmMixer(Sink sink) : sink_(std::move(sink)) {}

    // Mixes the next `seconds` of sound and hands it to the sink; nothing
    // when nothing plays (paused music included). Parts of a sample carry
    // over to the next call, so that no time is lost over a long run.
    void pump(double seconds);
    // A whole MP3 as RATE Hz stereo samples; false with `why` when the file
    // cannot be read or decoded.
    static bool decode(const std::string& path, std::vector<int16_t>& out, std::string& why);

    bool open(std::string& why) override;
    void close() override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool musicPlaying() const override;
    void setMusicVolume(float volume) override;
    int loadEffect(const std::string& path) override;
    void freeEffect(int handle) override;
    void setEffectVolume(int handle, float volume) override;
    int playEffect(int handle, bool loop) override;
    void stopChannel(int channel) override;

private:
    struct Sound {
        std::vector<int16_t> pcm;
        float volume = 1;
    };
    struct Voice {
        int sound = -1;  // effect handle; -1 when free
        std::size_t at = 0;
        bool loop = false;
    };
    // Adds `frames` frames of `sound` from `at` into `mix`; false when it ended.
    static bool addInto(std::vector<int32_t>& mix, int frames, const std::vector<int16_t>& pcm,
                        float volume, std::size_t& at, bool loop);

    Sink sink_;
    Sound music_;
    std::size_t musicAt_ = 0;
    bool musicOn_ = false, musicLoop_ = false, musicPaused_ = false;
    std::unordered_map<int, Sound> effects_;
    int nextEffect_ = 0;
    std::array<Voice, VOICES> voices_;
    double owed_ = 0;  // frames due but not yet mixed (below one)
    std::vector<int32_t> mix_;
    std::vector<int16_t> out_;
};

}  // namespace engine
