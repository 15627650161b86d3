#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Background music and sound effects, played through the backend the host
// installs (see AudioBackend). Files are found through FileUtils. The output
// opens on first use; when there is none (no backend, CI, a box without
// sound) one line is logged and every call quietly does nothing, so the game
// runs the same, silently. A file that cannot be loaded is logged once and
// then ignored.
class AudioEngine {
public:
    static AudioEngine& instance();
    ~AudioEngine();

    // Closes the current backend's output first. Null: silent.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& currentMusic() const { return musicFile_; }

    void preloadEffect(const std::string& file);
    // A channel id for stopEffect, or -1 when nothing plays.
    int playEffect(const std::string& file, bool loop = false);
    void stopEffect(int id);
    void stopAllEffects();
    void unloadEffect(const std::string& file);

    // Volumes 0..1.
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);

    // False once opening the device failed (then everything is silent).
    bool hasDevice();
    // Whether a device may be opened at all (yes by default). A run that nobody
    // hears says no: then no audio system is started, nothing is logged and
    // every call is silent; a device already open is closed.
    void setDeviceWanted(bool wanted);
    // Stops everything and closes the device; the next call may open it again.
    void shutdown();

private:
    AudioEngine() = default;
    bool ensureOpen();
    int effectFor(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    bool wanted_ = true;
    bool tried_ = false;
    bool open_ = false;
    bool playing_ = false;  // music started and not stopped (it may be paused)
    std::string musicFile_;
    std::unordered_map<std::string, int> effects_;  // backend handles; -1 = could not load
    float effectsVolume_ = 1;
};

}  // namespace engine
