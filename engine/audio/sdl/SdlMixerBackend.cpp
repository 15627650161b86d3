#include "engine/audio/sdl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

SdlMixerBackend::~SdlMixerBackend() {
    close();
}

bool SdlMixerBackend::open(std::string& why) {
    if (open_) return true;
    bool subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = SDL_GetError();
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // close() only undoes an open device
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(16);
    open_ = true;
    return true;
}

void SdlMixerBackend::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    stopMusic();
    for (auto& [handle, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop) {
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) return false;
    Mix_PlayMusic(music_, loop ? -1 : 1);
    return true;
}

void SdlMixerBackend::stopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlMixerBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerBackend::musicPlaying() const {
    return music_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(int(volume * MIX_MAX_VOLUME));
}

int SdlMixerBackend::loadEffect(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return -1;
    chunks_[nextHandle_] = chunk;
    return nextHandle_++;
}

void SdlMixerBackend::freeEffect(int handle) {
    auto it = chunks_.find(handle);
    if (it == chunks_.end()) return;
    Mix_HaltChannel(-1);  // a playing chunk must not be freed
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlMixerBackend::setEffectVolume(int handle, float volume) {
    auto it = chunks_.find(handle);
    if (it != chunks_.end()) Mix_VolumeChunk(it->second, int(volume * MIX_MAX_VOLUME));
}

int SdlMixerBackend::playEffect(int handle, bool loop) {
    auto it = chunks_.find(handle);
    return it == chunks_.end() ? -1 : Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
}

void SdlMixerBackend::stopChannel(int channel) {
    Mix_HaltChannel(channel);
}

}  // namespace engine
