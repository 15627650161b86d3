#pragma once

#include <string>
#include <unordered_map>

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine {

// Background music and sound effects on SDL2_mixer. Files are found through
// FileUtils. The device opens on first use; when there is none (CI, a box
// without sound) one line is logged and every call quietly does nothing, so
// the game runs the same, silently. A file that cannot be loaded is logged
// once and then ignored.
class AudioEngine {
public:
    static AudioEngine& instance();
    ~AudioEngine();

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
    Mix_Chunk* chunkFor(const std::string& file);

    bool wanted_ = true;
    bool tried_ = false;
    bool open_ = false;
    bool paused_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    std::unordered_map<std::string, Mix_Chunk*> effects_;  // null = could not load
    float effectsVolume_ = 1;
};

}  // namespace engine
