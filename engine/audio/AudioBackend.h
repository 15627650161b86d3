#pragma once

#include <string>

namespace engine {

// What AudioEngine plays through: a sound system (SDL_mixer on the desktop)
// or a mixer that hands its PCM to the host (the Android library). Paths are
// full file paths. The engine calls open() before anything else and close()
// last; between the two it may call the rest in any order, with handles and
// channels it got from this backend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the output; false, with `why`, when there is none.
    virtual bool open(std::string& why) = 0;
    // Stops everything and frees every loaded sound.
    virtual void close() = 0;

    // False when the file cannot be loaded (nothing plays then).
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Playing and not paused.
    virtual bool musicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1

    // A handle (>= 0) of the loaded effect; -1 when it cannot be loaded.
    virtual int loadEffect(const std::string& path) = 0;
    // Stops the effect where it plays, then frees it.
    virtual void freeEffect(int handle) = 0;
    virtual void setEffectVolume(int handle, float volume) = 0;  // 0..1
    // A channel id, or -1 when nothing plays.
    virtual int playEffect(int handle, bool loop) = 0;
    // -1 stops every channel.
    virtual void stopChannel(int channel) = 0;
};

}  // namespace engine
