#include "engine/audio/PcmMixer.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

bool PcmMixer::decode(const std::string& path, std::vector<int16_t>& out, std::string& why) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        why = "cannot read the file";
        return false;
    }
    int error = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) {
        why = mpg123_plain_strerror(error);
        return false;
    }
    // Whatever the file's rate and channels, out comes RATE Hz stereo.
    mpg123_param(mh, MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET | MPG123_GAPLESS, 0);
    mpg123_param(mh, MPG123_FORCE_RATE, RATE, 0);
    mpg123_format_none(mh);
    mpg123_format(mh, RATE, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    out.clear();
    bool ok = mpg123_open_feed(mh) == MPG123_OK &&
              mpg123_feed(mh, bytes.data(), bytes.size()) == MPG123_OK;
    unsigned char buffer[16384];
    while (ok) {
        size_t done = 0;
        int status = mpg123_read(mh, buffer, sizeof buffer, &done);
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        out.insert(out.end(), samples, samples + done / sizeof(int16_t));
        if (status == MPG123_NEED_MORE || status == MPG123_DONE) break;  // all of it fed
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
            why = mpg123_strerror(mh);
            ok = false;
        }
    }
    mpg123_delete(mh);
    if (ok && out.empty()) {
        why = "no sound in the file";
        ok = false;
    }
    out.resize(out.size() / CHANNELS * CHANNELS);
    return ok;
}

bool PcmMixer::open(std::string&) {
    return true;  // the sink is the output; nothing to start
}

void PcmMixer::close() {
    stopMusic();
    stopChannel(-1);
    effects_.clear();
    owed_ = 0;
}

bool PcmMixer::playMusic(const std::string& path, bool loop) {
    stopMusic();
    std::string why;
    if (!decode(path, music_.pcm, why)) return false;
    musicOn_ = true;
    musicLoop_ = loop;
    return true;
}

void PcmMixer::stopMusic() {
    music_.pcm.clear();
    musicAt_ = 0;
    musicOn_ = musicPaused_ = false;
}

void PcmMixer::pauseMusic() {
    musicPaused_ = true;
}

void PcmMixer::resumeMusic() {
    musicPaused_ = false;
}

bool PcmMixer::musicPlaying() const {
    return musicOn_ && !musicPaused_;
}

void PcmMixer::setMusicVolume(float volume) {
    music_.volume = volume;
}

int PcmMixer::loadEffect(const std::string& path) {
    Sound sound;
    std::string why;
    if (!decode(path, sound.pcm, why)) return -1;
    effects_[nextEffect_] = std::move(sound);
    return nextEffect_++;
}

void PcmMixer::freeEffect(int handle) {
    for (Voice& v : voices_)
        if (v.sound == handle) v = Voice{};
    effects_.erase(handle);
}

void PcmMixer::setEffectVolume(int handle, float volume) {
    auto it = effects_.find(handle);
    if (it != effects_.end()) it->second.volume = volume;
}

int PcmMixer::playEffect(int handle, bool loop) {
    if (!effects_.count(handle)) return -1;
    for (int i = 0; i < VOICES; ++i) {
        if (voices_[size_t(i)].sound >= 0) continue;
        voices_[size_t(i)] = Voice{handle, 0, loop};
        return i;
    }
    return -1;  // every voice busy: this one is not heard
}

void PcmMixer::stopChannel(int channel) {
    if (channel < 0) {
        voices_.fill(Voice{});
    } else if (channel < VOICES) {
        voices_[size_t(channel)] = Voice{};
    }
}

bool PcmMixer::addInto(std::vector<int32_t>& mix, int frames, const std::vector<int16_t>& pcm,
                       float volume, std::size_t& at, bool loop) {
    const std::size_t length = pcm.size() / CHANNELS;
    const int32_t gain = int32_t(std::lround(volume * 256));
    for (int f = 0; f < frames; ++f) {
        if (at >= length) {
            if (!loop || length == 0) return false;
            at = 0;
        }
        for (int c = 0; c < CHANNELS; ++c)
            mix[size_t(f * CHANNELS + c)] += pcm[at * CHANNELS + size_t(c)] * gain / 256;
        ++at;
    }
    return at < length || loop;
}

void PcmMixer::pump(double seconds) {
    owed_ += seconds * RATE;
    const int frames = int(owed_);
    owed_ -= frames;
    const bool music = musicOn_ && !musicPaused_;
    const bool effects =
        std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound >= 0; });
    if (frames <= 0 || (!music && !effects)) return;
    mix_.assign(size_t(frames) * CHANNELS, 0);
    if (music && !addInto(mix_, frames, music_.pcm, music_.volume, musicAt_, musicLoop_))
        stopMusic();  // a tune played once has ended
    for (Voice& v : voices_) {
        if (v.sound < 0) continue;
        const Sound& sound = effects_.at(v.sound);
        if (!addInto(mix_, frames, sound.pcm, sound.volume, v.at, v.loop)) v = Voice{};
    }
    out_.resize(mix_.size());
    for (size_t i = 0; i < mix_.size(); ++i)
        out_[i] = int16_t(std::clamp<int32_t>(mix_[i], INT16_MIN, INT16_MAX));
    if (sink_) sink_(out_.data(), frames);
}

}  // namespace engine
