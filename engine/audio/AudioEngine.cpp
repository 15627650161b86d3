#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

AudioEngine& AudioEngine::instance() {
    static AudioEngine audio;
    return audio;
}

AudioEngine::~AudioEngine() {
    shutdown();
}

bool AudioEngine::ensureOpen() {
    if (!wanted_) return false;
    if (tried_) return open_;
    tried_ = true;
    bool subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: no sound device (%s); running silently", SDL_GetError());
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // shutdown() only undoes an open device
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(16);
    open_ = true;
    return true;
}

bool AudioEngine::hasDevice() {
    return ensureOpen();
}

void AudioEngine::setDeviceWanted(bool wanted) {
    if (!wanted) shutdown();
    wanted_ = wanted;
}

void AudioEngine::shutdown() {
    if (!open_) {
        tried_ = false;
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFile_.clear();
    for (auto& [file, chunk] : effects_)
        if (chunk) Mix_FreeChunk(chunk);
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    tried_ = false;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ensureOpen()) return;
    stopBackgroundMusic();
    std::string path = FileUtils::instance().fullPathForFilename(file);
    music_ = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!music_) {
        FileUtils::instance().reportMissing("audio", file);
        return;
    }
    musicFile_ = file;
    paused_ = false;
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void AudioEngine::stopBackgroundMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicFile_.clear();
    paused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    if (!open_ || !music_) return;
    Mix_PauseMusic();
    paused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    if (!open_ || !music_) return;
    Mix_ResumeMusic();
    paused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return open_ && music_ && !paused_ && Mix_PlayingMusic() != 0;
}

Mix_Chunk* AudioEngine::chunkFor(const std::string& file) {
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    std::string path = FileUtils::instance().fullPathForFilename(file);
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!chunk)
        FileUtils::instance().reportMissing("audio", file);
    else
        Mix_VolumeChunk(chunk, int(effectsVolume_ * MIX_MAX_VOLUME));
    effects_[file] = chunk;
    return chunk;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (ensureOpen()) chunkFor(file);
}

int AudioEngine::playEffect(const std::string& file, bool loop) {
    if (!ensureOpen()) return -1;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return -1;
    return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

void AudioEngine::stopEffect(int id) {
    if (open_ && id >= 0) Mix_HaltChannel(id);
}

void AudioEngine::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void AudioEngine::unloadEffect(const std::string& file) {
    auto it = effects_.find(file);
    if (it == effects_.end()) return;
    if (it->second) {
        Mix_HaltChannel(-1);  // a playing chunk must not be freed
        Mix_FreeChunk(it->second);
    }
    effects_.erase(it);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (ensureOpen()) Mix_VolumeMusic(int(SDL_clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = SDL_clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (auto& [file, chunk] : effects_)
        if (chunk) Mix_VolumeChunk(chunk, int(effectsVolume_ * MIX_MAX_VOLUME));
}

}  // namespace engine
