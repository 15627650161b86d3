#include "engine/audio/AudioEngine.h"

#include <algorithm>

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

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    shutdown();
    backend_ = std::move(backend);
}

bool AudioEngine::ensureOpen() {
    if (!wanted_) return false;
    if (tried_) return open_;
    tried_ = true;
    std::string why = "no sound output";
    if (!backend_ || !backend_->open(why)) {
        log("audio: no sound device (%s); running silently", why.c_str());
        return false;
    }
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
    backend_->close();
    musicFile_.clear();
    effects_.clear();
    playing_ = false;
    open_ = false;
    tried_ = false;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ensureOpen()) return;
    stopBackgroundMusic();
    std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty() || !backend_->playMusic(path, loop)) {
        FileUtils::instance().reportMissing("audio", file);
        return;
    }
    musicFile_ = file;
    playing_ = true;
}

void AudioEngine::stopBackgroundMusic() {
    if (!open_) return;
    backend_->stopMusic();
    musicFile_.clear();
    playing_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    if (open_ && playing_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (open_ && playing_) backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return open_ && playing_ && backend_->musicPlaying();
}

int AudioEngine::effectFor(const std::string& file) {
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    std::string path = FileUtils::instance().fullPathForFilename(file);
    int handle = path.empty() ? -1 : backend_->loadEffect(path);
    if (handle < 0)
        FileUtils::instance().reportMissing("audio", file);
    else
        backend_->setEffectVolume(handle, effectsVolume_);
    effects_[file] = handle;
    return handle;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (ensureOpen()) effectFor(file);
}

int AudioEngine::playEffect(const std::string& file, bool loop) {
    if (!ensureOpen()) return -1;
    int handle = effectFor(file);
    return handle < 0 ? -1 : backend_->playEffect(handle, loop);
}

void AudioEngine::stopEffect(int id) {
    if (open_ && id >= 0) backend_->stopChannel(id);
}

void AudioEngine::stopAllEffects() {
    if (open_) backend_->stopChannel(-1);
}

void AudioEngine::unloadEffect(const std::string& file) {
    auto it = effects_.find(file);
    if (it == effects_.end()) return;
    if (open_ && it->second >= 0) backend_->freeEffect(it->second);
    effects_.erase(it);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (ensureOpen()) backend_->setMusicVolume(std::clamp(volume, 0.0f, 1.0f));
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (auto& [file, handle] : effects_)
        if (handle >= 0) backend_->setEffectVolume(handle, effectsVolume_);
}

}  // namespace engine
