#pragma once

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine {

// The desktop's sound: SDL2_mixer on the system's audio device, 44.1 kHz
// stereo, 16 channels for effects. Desktop only.
class SdlMixerBackend : public AudioBackend {
public:
    ~SdlMixerBackend() override;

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
    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::unordered_map<int, Mix_Chunk*> chunks_;
    int nextHandle_ = 0;
};

}  // namespace engine
